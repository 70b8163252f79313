/*
 * Defines the game's shared enumerations and converts some of them to and from text at compile
 * time or at run time. Each name table is a specialisation of EnumNames in which the position is
 * the value, so Name indexes the table and FromName searches it and turns the position back into a
 * value. EnumCount gives the bound for numeric input, and ToTypeItemBuy chains both conversions to
 * cross between two lists that order the same names differently.
 */
#pragma once
// The enumerations every part of the game shares. Values are fixed: they index
// catalogue lists and are stored as numbers, so never reorder them.
//
// Enumerations that are converted "by name" also have a name table:
//   Name(TypeTask::RunRhino) == "RunRhino";  FromName<TypeItemBuy>("Reborn") == TypeItemBuy::Reborn.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// None is the last value here, not 0 as in several enumerations below, so a zeroed ItemType means
// Skateboard.
enum class ItemType : int32_t {
    Skateboard = 0, FlyingCarpet = 1, Rhino = 2, Bird = 3, Apple = 4, Magnet = 5, Revival = 6,
    Protect = 7, Banana = 8, BananaBunch = 9, Key = 10, BOX = 11, X2Banana = 12, None = 13,
};

enum class ObstacleType : int32_t {
    Forceground = 0, Springs = 1, Vines = 2, WoodBox = 3, Bush = 4, Rock = 5, StoneColumn = 6,
    River = 7, Cliff = 8, BridgeCollapsed = 9, Fire = 10, Spiderweb = 11, Switch = 12, Door = 13,
};

enum class EnemyType : int32_t {
    Spider = 0, Native = 1, Wave = 2, Mole = 3, Gorilla = 4, RollingStone = 5, GorillaBack = 6,
};

enum class PlayerStates : int32_t {
    Idle = 0, Run = 1, Jump = 2, Parachute = 3, Fall = 4, Down = 5, Surf = 6, Dead = 7,
};

enum class Direction : int32_t { NONE = 0, UP = 1, DOWN = 2, LEFT = 3, RIGHT = 4 };

// The first three values agree with TypeItemUpgrade, but 3 is Reborn here and Rhino there, so a
// number from one list must not be used in the other.
enum class TypeItemBuy : int32_t { Magnet = 0, X2Banana = 1, Protect = 2, Reborn = 3, Banana = 4 };

enum class TypeItemUpgrade : int32_t {
    Magnet = 0, X2Banana = 1, Protect = 2, Rhino = 3, Carpet = 4, Skateboard = 5,
};

enum class TypeNormalPack : int32_t {
    Mini = 0, Small = 1, Medium = 2, Large = 3, ExtraLarge = 4, Huge = 5, ExtraHuge = 6,
};

// The same six names stand in ModificationType one value higher, because Normal takes 0 there:
// MegaSale is 3 here and 4 there. Convert by name or allow for the shift.
enum class TypeSpecialPack : int32_t {
    LuckyCharm = 0, GoldenBanana = 1, RemoveAds = 2, MegaSale = 3, WaterBounce = 4, AirBounce = 5,
};

// Not in TypeItemBuy's order (Protect is 1 here): convert with ToTypeItemBuy, never by value.
enum class TypeRewardLevel : int32_t { Magnet = 0, Protect = 1, X2Banana = 2, Reborn = 3, Banana = 4 };

enum class TypeTask : int32_t {
    CollectStar = 0, PassLevel = 1, CollectMagnet = 2, CollectProtect = 3, Collect2XBanana = 4,
    RunMarathon = 5, CollectFlying = 6, RunFlying = 7, CollectSkateboard = 8, RunSkateboard = 9,
    CollectRhino = 10, RunRhino = 11, CollectStupidBird = 12, RunStupidBird = 13,
};

enum class TypeTaskLevel : int32_t {
    CollectBanana = 0, Teeter = 1, KillNative = 2, BreakCobweb = 3, BreakBarrel = 4,
    JumpMushrooms = 5, Surfing = 6, PassQuagmire = 7, GetProtect = 8, GetMagnet = 9,
};

// Has no name table, so Name, FromName and EnumCount do not compile for it; the same holds for the
// other enumerations without an EnumNames specialisation.
enum class type_RewardAds : int32_t { None = 0, Reborn = 1, Goldx200 = 2, spinMenu = 3, spinMainGame = 4 };

// The revive box stores Lose for a campaign level and RunEnless for an endless run when the player
// gives up or the time runs out.
enum class GAME_FINISH : int32_t { None = 0, Lose = 1, Victory = 2, RunEnless = 3 };

enum class SCENE_TYPE : int32_t { Boot = 0, Menu = 1, Play = 2, Shop = 3, Achivement = 4, Chapter = 5, Loading = 6 };

enum class PAGE_SHOP : int32_t { Item = 0, Upgrade = 1, Pack = 2, Special = 3 };

// From Day_1 on the value is the day's number, so 0 is left free for no day.
enum class DAILY_REWARD : int32_t {
    None = 0, Day_1 = 1, Day_2 = 2, Day_3 = 3, Day_4 = 4, Day_5 = 5, Day_6 = 6, Day_7 = 7,
};

enum class ModificationType : int32_t {
    Normal = 0, LuckyCharm = 1, GoldenBanana = 2, RemoveAds = 3, MegaSale = 4, WaterBounce = 5, AirBounce = 6,
};

enum class Languages : int32_t { en = 0, vn = 1 };

// Name tables, entry i = the name of value i.
template <class E>
struct EnumNames;

// Only specialisations like this one have a body. An enumeration becomes convertible by adding its
// own, with one entry for each value and no gaps in the numbering.
template <>
struct EnumNames<ItemType> {
    // The declared length is what EnumCount reports. List exactly that many names: too many do not
    // compile, and too few leave empty entries at the end that still count.
    static constexpr std::array<std::string_view, 14> names{
        "Skateboard", "FlyingCarpet", "Rhino", "Bird", "Apple",  "Magnet",   "Revival",
        "Protect",    "Banana",       "BananaBunch", "Key", "BOX", "X2Banana", "None"};
};
template <>
struct EnumNames<ObstacleType> {
    static constexpr std::array<std::string_view, 14> names{
        "Forceground", "Springs", "Vines", "WoodBox", "Bush",      "Rock",   "StoneColumn",
        "River",       "Cliff",   "BridgeCollapsed", "Fire", "Spiderweb", "Switch", "Door"};
};
template <>
struct EnumNames<EnemyType> {
    static constexpr std::array<std::string_view, 7> names{"Spider", "Native",       "Wave",       "Mole",
                                                           "Gorilla", "RollingStone", "GorillaBack"};
};
template <>
struct EnumNames<TypeItemBuy> {
    // Shares all its names with the TypeRewardLevel table, which ToTypeItemBuy depends on; a name
    // changed in one must be changed in the other.
    static constexpr std::array<std::string_view, 5> names{"Magnet", "X2Banana", "Protect", "Reborn", "Banana"};
};
template <>
struct EnumNames<TypeItemUpgrade> {
    static constexpr std::array<std::string_view, 6> names{"Magnet", "X2Banana", "Protect",
                                                           "Rhino",  "Carpet",   "Skateboard"};
};
template <>
struct EnumNames<TypeNormalPack> {
    static constexpr std::array<std::string_view, 7> names{"Mini", "Small", "Medium",   "Large",
                                                           "ExtraLarge", "Huge", "ExtraHuge"};
};
template <>
struct EnumNames<TypeSpecialPack> {
    static constexpr std::array<std::string_view, 6> names{"LuckyCharm", "GoldenBanana", "RemoveAds",
                                                           "MegaSale",   "WaterBounce",  "AirBounce"};
};
template <>
struct EnumNames<TypeRewardLevel> {
    // Follows its own enumeration's order, with Protect before X2Banana, so it cannot be copied
    // from the TypeItemBuy table.
    static constexpr std::array<std::string_view, 5> names{"Magnet", "Protect", "X2Banana", "Reborn", "Banana"};
};
template <>
struct EnumNames<TypeTaskLevel> {
    static constexpr std::array<std::string_view, 10> names{
        "CollectBanana",  "Teeter",  "KillNative",   "BreakCobweb", "BreakBarrel",
        "JumpMushrooms",  "Surfing", "PassQuagmire", "GetProtect",  "GetMagnet"};
};
template <>
struct EnumNames<TypeTask> {
    static constexpr std::array<std::string_view, 14> names{
        "CollectStar",   "PassLevel",     "CollectMagnet", "CollectProtect",    "Collect2XBanana",
        "RunMarathon",   "CollectFlying", "RunFlying",     "CollectSkateboard", "RunSkateboard",
        "CollectRhino",  "RunRhino",      "CollectStupidBird", "RunStupidBird"};
};
template <>
struct EnumNames<Languages> {
    static constexpr std::array<std::string_view, 2> names{"en", "vn"};  // keyed-table file names
};
template <>
struct EnumNames<SCENE_TYPE> {
    // Lookup compares the exact spelling, so "Achivement" must be written just so wherever a scene
    // is named in text.
    static constexpr std::array<std::string_view, 7> names{"Boot",       "Menu",    "Play",   "Shop",
                                                           "Achivement", "Chapter", "Loading"};
};

template <>
struct EnumNames<ModificationType> {
    // Normal fills entry 0, which keeps the pack names in step with values that start at 1.
    static constexpr std::array<std::string_view, 7> names{"Normal",   "LuckyCharm",  "GoldenBanana", "RemoveAds",
                                                           "MegaSale", "WaterBounce", "AirBounce"};
};
template <>
struct EnumNames<PAGE_SHOP> {
    static constexpr std::array<std::string_view, 4> names{"Item", "Upgrade", "Pack", "Special"};
};

template <class E>
constexpr size_t EnumCount() { return EnumNames<E>::names.size(); }

// "" for a value outside the enumeration.
template <class E>
constexpr std::string_view Name(E value) {
    // A negative value turns into a very large size_t, so the single comparison below rejects it
    // as well as a value past the end.
    const auto i = static_cast<size_t>(static_cast<int32_t>(value));
    return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : std::string_view{};
}

// Compares whole names with case, from the first entry on: "Reborn" is found at position 3 of
// TypeItemBuy, while "reborn" gives no value.
template <class E>
constexpr std::optional<E> FromName(std::string_view name) {
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i)
        if (EnumNames<E>::names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

// The shop item of the same name as a player-level reward; none for a value outside the enumeration.
constexpr std::optional<TypeItemBuy> ToTypeItemBuy(TypeRewardLevel reward) {
    // Protect is 1 as a reward; its name is found at position 2 of the shop items, giving
    // TypeItemBuy::Protect. An outside value such as 9 becomes an empty name, which matches no
    // entry.
    return FromName<TypeItemBuy>(Name(reward));
}

// Ties the table's length to the last enumerator, here 13 + 1 = 14. When a value is added at the
// end, lengthen the table and name the new last value here.
static_assert(EnumCount<ItemType>() == static_cast<size_t>(ItemType::None) + 1);
static_assert(EnumCount<ObstacleType>() == static_cast<size_t>(ObstacleType::Door) + 1);
static_assert(EnumCount<EnemyType>() == static_cast<size_t>(EnemyType::GorillaBack) + 1);

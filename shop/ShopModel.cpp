/*
 * Builds the shop catalogue in two layers. BuiltIn fills the four lists, one entry per value of
 * each enumeration, and FromJson then reads the asset over them, so a field that is absent or of
 * the wrong kind keeps what was there. Load takes the text from the resource and falls back to
 * BuiltIn when there is none. EntryReader reads single fields and carries the path of its entry
 * for the error lines. The length of the four lists is set by BuiltIn alone, which code indexing
 * them by type depends on.
 */
#include "shop/ShopModel.h"

#include <nlohmann/json.hpp>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"

using nlohmann::json;

namespace {
// Upgrade prices and shown effects by level, the same as the duration tables play uses.
const Level_Upgrade kPowerUpLevels[] = {{0, 10}, {500, 12}, {1000, 14}, {2000, 16}, {5000, 18}, {10000, 20}};
// Both tables need a row for each level from 0 to kMaxUpgradeLevel. Going from level 1 to 2 costs
// 3000 here against 1000 above, for the same shown effect of 14.
const Level_Upgrade kMountLevels[] = {{0, 10}, {1000, 12}, {3000, 14}, {7000, 16}, {12000, 18}, {18000, 20}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// Reads fields of one JSON object over an entry that already holds built-in values.
// Every problem is one error line naming the source, the entry and the field.
class EntryReader {
public:
    // A key of the entry that nothing reads is a warning naming the nearest key that was read.
    EntryReader(const json& obj, std::string where) : obj_(obj), where_(std::move(where)), keys_(obj, where_) {}

    template <class T>
    void operator()(const char* key, T& out) {
        // Noted before the lookup, so an absent key counts as well: a misspelt key in the asset
        // can then be matched to the one meant.
        Fields::Note(obj_, key);
        auto it = obj_.find(key);
        if (it == obj_.end()) return Keep(key, "is missing");
        Read(*it, key, out);
    }

    // Runs after the field is read and works on whatever is there: -5 becomes 0, not the built-in
    // value.
    void NonNegative(const char* key, int& value) {
        if (value < 0) {
            Problem(key, "is negative; using 0");
            value = 0;
        }
    }

    void Problem(const std::string& key, const std::string& what) const {
        Log::Error(where_ + "." + key + " " + what);
    }
    void Keep(const std::string& key, const std::string& why) const { Problem(key, why + "; keeping the built-in value"); }
    const std::string& Where() const { return where_; }

private:
    void Read(const json& v, const char* key, std::string& out) {
        if (v.is_string()) out = v.get<std::string>();
        else Keep(key, "must be a text");
    }
    void Read(const json& v, const char* key, int& out) {
        // A number written with a decimal point is refused even if whole: 200 is taken, 200.0
        // keeps the built-in value.
        if (v.is_number_integer()) out = v.get<int>();
        else Keep(key, "must be a whole number");
    }
    void Read(const json& v, const char* key, float& out) {
        if (v.is_number()) out = v.get<float>();
        else Keep(key, "must be a number");
    }
    template <class E>
        requires std::is_enum_v<E>
    void Read(const json& v, const char* key, E& out) {
        // Enumerations are given by name; a number or an unknown name leaves the value alone, and
        // the error lists the names allowed.
        std::optional<E> e = v.is_string() ? FromName<E>(v.get<std::string>()) : std::nullopt;
        if (e) {
            out = *e;
            return;
        }
        std::string names;
        for (auto n : EnumNames<E>::names) names += (names.empty() ? "" : ", ") + std::string(n);
        Keep(key, "must be one of " + names);
    }
    void Read(const json& v, const char* key, std::vector<Level_Upgrade>& out) {
        if (!v.is_array()) return Keep(key, "must be a list");
        constexpr size_t kLevels = ShopModel::kMaxUpgradeLevel + 1;
        // Existing levels survive the resize and are then read over one by one. A list of four
        // changes levels 0 to 3 and leaves the built-in 4 and 5; a seventh level is not read.
        out.resize(kLevels);
        if (v.size() != kLevels)
            Problem(key, "has " + std::to_string(v.size()) + " levels, expected " + std::to_string(kLevels) +
                             "; missing levels use the built-in ones and extra ones are ignored");
        for (size_t i = 0; i < kLevels && i < v.size(); ++i) {
            // The nested reader extends the path, so an error begins like Data/shop.json:
            // shop_Upgrades[2].level_upgrade[3].costItem is missing.
            EntryReader level(v[i], where_ + "." + key + "[" + std::to_string(i) + "]");
            if (!v[i].is_object()) {
                Log::Error(level.Where() + " must be an object; keeping the built-in level");
                continue;
            }
            level("costItem", out[i].costItem);
            level("effectItem", out[i].effectItem);
        }
    }
    void Read(const json& v, const char* key, std::vector<BonusItem>& out) {
        if (!v.is_array()) return Keep(key, "must be a list");
        // Unlike the levels, a bonus list replaces the built-in one as a whole, since its length
        // is free: an empty list removes the bonuses. Skipped entries close up, and an unreadable
        // field of a bonus keeps its default, Magnet or 0.
        std::vector<BonusItem> items;
        for (size_t i = 0; i < v.size(); ++i) {
            EntryReader bonus(v[i], where_ + "." + key + "[" + std::to_string(i) + "]");
            if (!v[i].is_object()) {
                Log::Error(bonus.Where() + " must be an object; skipped");
                continue;
            }
            BonusItem b;
            bonus("type", b.type);
            bonus("number", b.number);
            items.push_back(b);
        }
        out = std::move(items);
    }

    const json& obj_;
    // Stands before keys_ because members are initialised in this order and keys_ is built from
    // it.
    std::string where_;
    Fields::Scope keys_;
};

void ReadEntry(EntryReader& r, Shop_Item& e) {
    r("name", e.name);
    r("image", e.image);
    r("type", e.type);
    r("Desc", e.Desc);
    r("price", e.price);
    r("having", e.having);
    r.NonNegative("price", e.price);
    r.NonNegative("having", e.having);
}

void ReadEntry(EntryReader& r, Shop_Upgrade& e) {
    r("name", e.name);
    r("sprItem", e.sprItem);
    r("type", e.type);
    r("Desc", e.Desc);
    r("levelCurent", e.levelCurent);
    r("level_upgrade", e.level_upgrade);
    // The level is an index into level_upgrade, which holds 0 to kMaxUpgradeLevel, so a value
    // outside that range falls to 0 here.
    if (e.levelCurent < 0 || e.levelCurent > ShopModel::kMaxUpgradeLevel) {
        r.Problem("levelCurent", "must be 0 to " + std::to_string(ShopModel::kMaxUpgradeLevel) + "; using 0");
        e.levelCurent = 0;
    }
}

void ReadEntry(EntryReader& r, Shop_Pack& e) {
    r("name", e.name);
    r("sprPack", e.sprPack);
    r("type", e.type);
    r("pricePack", e.pricePack);
    r("ValueClaim", e.ValueClaim);
    r("List_bonusItem", e.List_bonusItem);
}

void ReadEntry(EntryReader& r, Shop_Special& e) {
    r("name", e.name);
    r("type", e.type);
    r("Desc", e.Desc);
    r("priceSpecial", e.priceSpecial);
}

// Reads one list over its built-in entries, which stay where the asset has nothing usable.
template <class Entry>
void ReadList(const json& root, const std::string& source, const char* listName, std::vector<Entry>& list) {
    const std::string where = source + ": " + listName;
    auto it = root.find(listName);
    if (it == root.end() || !it->is_array()) {
        Log::Error(where + " is missing or not a list; using the built-in " + listName);
        return;
    }
    const json& arr = *it;
    // A wrong length is reported but does not stop the reading. Three entries against five
    // built-in ones are read over indexes 0 to 2, and 3 and 4 stay.
    if (arr.size() != list.size())
        Log::Error(where + " has " + std::to_string(arr.size()) + " entries, expected " + std::to_string(list.size()) +
                   " (one per type, in type order); missing entries use the built-in ones and extra ones are ignored");
    for (size_t i = 0; i < list.size() && i < arr.size(); ++i) {
        EntryReader r(arr[i], where + "[" + std::to_string(i) + "]");
        if (!arr[i].is_object()) {
            Log::Error(r.Where() + " must be an object; using the built-in entry");
            continue;
        }
        ReadEntry(r, list[i]);
    }
}
}  // namespace

ShopModel ShopModel::BuiltIn() {
    ShopModel m;
    // Indexed by the enumeration's value, so each item type needs its price here, in the same
    // order; the specials' prices below follow the same rule.
    const int itemPrices[] = {200, 200, 200, 500, 0};
    for (size_t i = 0; i < EnumCount<TypeItemBuy>(); ++i) {
        const auto type = static_cast<TypeItemBuy>(i);
        const std::string key = "item_" + Lower(Name(type));
        m.shop_Items.push_back({key + "_name", "Shop/" + key, type, key + "_desc", itemPrices[i], 0});
    }
    for (size_t i = 0; i < EnumCount<TypeItemUpgrade>(); ++i) {
        const auto type = static_cast<TypeItemUpgrade>(i);
        const std::string key = "upgrade_" + Lower(Name(type));
        // Relies on the mounts being declared from Rhino onwards. The tables must also be equally
        // long: otherwise the choice would decay to a pointer and std::begin would not compile.
        const auto& levels = type >= TypeItemUpgrade::Rhino ? kMountLevels : kPowerUpLevels;
        m.shop_Upgrades.push_back({key + "_name", "Shop/" + key, type, key + "_desc", 0,
                                   std::vector<Level_Upgrade>(std::begin(levels), std::end(levels))});
    }
    // What each pack shows matches what its purchase grants.
    struct PackContents { float price, bananas; int magnets, doubles, shields, revivals; };
    const PackContents packs[] = {
        {0.99f, 1000, 0, 0, 0, 0},     {1.99f, 2000, 1, 0, 0, 0},      {4.99f, 5000, 5, 5, 0, 0},
        {9.99f, 10000, 5, 5, 5, 0},    {19.99f, 20000, 10, 10, 10, 4}, {49.99f, 57000, 20, 20, 20, 8},
        {99.99f, 110000, 40, 40, 40, 16},
    };
    for (size_t i = 0; i < EnumCount<TypeNormalPack>(); ++i) {
        const auto type = static_cast<TypeNormalPack>(i);
        const PackContents& p = packs[i];
        const std::string key = "pack_" + Lower(Name(type));
        std::vector<BonusItem> bonus;
        const std::pair<TypeItemBuy, int> counts[] = {{TypeItemBuy::Magnet, p.magnets},
                                                      {TypeItemBuy::X2Banana, p.doubles},
                                                      {TypeItemBuy::Protect, p.shields},
                                                      {TypeItemBuy::Reborn, p.revivals}};
        // Zero counts are left out, so the first pack has no bonus and the third has two, five
        // Magnet and five X2Banana.
        for (auto [item, n] : counts)
            if (n > 0) bonus.push_back({item, n});
        m.shop_Packs.push_back({key + "_name", "Shop/" + key, type, p.price, p.bananas, bonus});
    }
    const float specialPrices[] = {4.99f, 9.99f, 0.99f, 9.99f, 4.99f, 4.99f};
    for (size_t i = 0; i < EnumCount<TypeSpecialPack>(); ++i) {
        const auto type = static_cast<TypeSpecialPack>(i);
        const std::string key = "special_" + Lower(Name(type));
        m.shop_Specials.push_back({key + "_name", type, key + "_desc", specialPrices[i]});
    }
    return m;
}

ShopModel ShopModel::FromJson(const std::string& text, const std::string& source) {
    ShopModel m = BuiltIn();
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception; the check below turns that, and JSON that is not an object, into the built-in
    // catalogue.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(source + ": not a JSON object; using the built-in shop catalogue");
        return m;
    }
    // Each list is read on its own, so a bad one keeps its built-in entries without holding up the
    // others.
    ReadList(root, source, "shop_Items", m.shop_Items);
    ReadList(root, source, "shop_Upgrades", m.shop_Upgrades);
    ReadList(root, source, "shop_Packs", m.shop_Packs);
    ReadList(root, source, "shop_Specials", m.shop_Specials);
    return m;
}

ShopModel ShopModel::Load(const std::string& resourceName) {
    std::optional<std::string> text = Resources::ReadText(resourceName);
    if (!text) {
        Log::Error(resourceName + ": cannot be read; using the built-in shop catalogue");
        return BuiltIn();
    }
    return FromJson(*text, resourceName);
}

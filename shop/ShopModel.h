#pragma once
// The shop catalogue: every good the game sells, and two live counters per good,
// `having` (items owned) and `levelCurent` (upgrade level). Each list is indexed by
// the value of its type enumeration; the `type` fields are never searched.
//
// Loading never fails: a missing or malformed asset logs what and where, and the
// built-in catalogue fills whatever could not be read, so every list always has
// its expected length.
#include <string>
#include <vector>

#include "core/Enums.h"

struct Shop_Item {
    std::string name;   // language key of the title
    std::string image;  // sprite name
    TypeItemBuy type = TypeItemBuy::Magnet;
    std::string Desc;   // language key of the description
    int price = 0;      // bananas
    int having = 0;
};

struct Level_Upgrade {
    int costItem = 0;    // bananas to reach this level from the one below
    int effectItem = 0;  // the effect shown for this level
};

struct Shop_Upgrade {
    std::string name;
    std::string sprItem;
    TypeItemUpgrade type = TypeItemUpgrade::Magnet;
    std::string Desc;
    int levelCurent = 0;
    std::vector<Level_Upgrade> level_upgrade;  // index = level, 0 to kMaxUpgradeLevel
};

struct BonusItem {
    TypeItemBuy type = TypeItemBuy::Magnet;
    int number = 0;
};

struct Shop_Pack {
    std::string name;
    std::string sprPack;
    TypeNormalPack type = TypeNormalPack::Mini;
    float pricePack = 0;   // display only; the store's own price is what is charged
    float ValueClaim = 0;  // bananas shown on the box
    std::vector<BonusItem> List_bonusItem;
};

struct Shop_Special {
    std::string name;
    TypeSpecialPack type = TypeSpecialPack::LuckyCharm;
    std::string Desc;
    float priceSpecial = 0;  // display only
};

class ShopModel {
public:
    static constexpr int kMaxUpgradeLevel = 5;
    static constexpr const char* kAsset = "Data/shop.json";

    std::vector<Shop_Item> shop_Items;        // by TypeItemBuy
    std::vector<Shop_Upgrade> shop_Upgrades;  // by TypeItemUpgrade
    std::vector<Shop_Pack> shop_Packs;        // by TypeNormalPack
    std::vector<Shop_Special> shop_Specials;  // by TypeSpecialPack

    // The catalogue the game ships with, used where the asset cannot be read.
    static ShopModel BuiltIn();
    // Reads the named resource; see the header comment for what happens on bad data.
    static ShopModel Load(const std::string& resourceName = kAsset);
    // The same from JSON text; `source` names it in error lines.
    static ShopModel FromJson(const std::string& text, const std::string& source);
};

#include "persistence/DataManager.h"

#include <string>

#include "platform/Log.h"

namespace {
// The catalogue entry at `type`'s value, or null (with an error line) when the list is shorter.
template <class List, class E>
auto* EntryAt(List& list, E type, const char* listName) {
    const auto i = static_cast<int>(type);
    if (i >= 0 && i < static_cast<int>(list.size())) return &list[i];
    Log::Error(std::string("shop catalogue: ") + listName + " has no entry " + std::to_string(i));
    return static_cast<decltype(&list[0])>(nullptr);
}
}  // namespace

DataManager::~DataManager() {
    if (Instance == this) Instance = nullptr;
}

void DataManager::Awake() {
    if (!Instance) Instance = this;
}

int DataManager::LoadData_TotalShopItem(TypeItemBuy type) const {
    const auto* e = EntryAt(shopModel.shop_Items, type, "shop_Items");
    return e ? e->having : 0;
}

void DataManager::Setdata_TotalShopItem(TypeItemBuy type, int number) {
    if (auto* e = EntryAt(shopModel.shop_Items, type, "shop_Items")) e->having = number;
}

int DataManager::LoadData_LevelItemUpgrade(TypeItemUpgrade type) const {
    const auto* e = EntryAt(shopModel.shop_Upgrades, type, "shop_Upgrades");
    return e ? e->levelCurent : 0;
}

void DataManager::Setdata_LevelItemUpgrade(TypeItemUpgrade type, int number) {
    if (auto* e = EntryAt(shopModel.shop_Upgrades, type, "shop_Upgrades")) e->levelCurent = number;
}

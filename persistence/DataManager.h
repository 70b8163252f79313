#pragma once
// The persistent manager: created with the first scene, it outlives every scene and
// holds the shop catalogue whose counters are the player's stock. The first one
// created is `Instance`; later copies leave it in charge.
//
// Only the catalogue and its access by index live here for now; the start-up load,
// the new-day bonus and the interstitial throttle join it later.
#include "core/Enums.h"
#include "platform/Object.h"
#include "shop/ShopModel.h"

class DataManager : public ComponentT<DataManager> {
public:
    static inline DataManager* Instance = nullptr;

    ShopModel shopModel = ShopModel::Load();

    DataManager() = default;
    DataManager(const DataManager&) = default;
    ~DataManager() override;

    void Awake() override;

    // `having` of the catalogue item at index `type`. An index outside the list is an
    // error line: reads give 0 and writes are ignored.
    int LoadData_TotalShopItem(TypeItemBuy type) const;
    void Setdata_TotalShopItem(TypeItemBuy type, int number);
    // `levelCurent` of the catalogue upgrade at index `type`, with the same rule.
    int LoadData_LevelItemUpgrade(TypeItemUpgrade type) const;
    void Setdata_LevelItemUpgrade(TypeItemUpgrade type, int number);
};

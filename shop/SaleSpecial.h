#pragma once
// The special-sale popup of the menu: one pack on offer with a countdown. Buying it
// through the store sets DataManager::Special, which makes the 5000-banana pack bring
// the lucky charm too. When the countdown runs out the stored day flag "SpecialSale"
// becomes "false".
//
// Widgets by child path: Panel/btnX, Panel/btnBuy (child "Price"), Panel/txtTimeCD.
// Data: {"type": "SaleSpecial", "pack": "Medium"}
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Enums.h"
#include "platform/engine/Object.h"

class UIText;

class SaleSpecial : public ComponentT<SaleSpecial> {
public:
    static constexpr float kSaleSeconds = 7200;

    Handle<GameObject> btnFirt;  // the menu's button that opened the popup
    TypeNormalPack type = TypeNormalPack::Medium;
    std::string productID;
    float timeScpecialCountdown = 0;

    void Start() override;
    void OnEnable() override;
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(btnFirt); }

    void Buy();
    void Close();
    void CheckCountDown();
    void CountDownTimeSpecialtStart(float time);
    // Hours, minutes and seconds of `seconds`, each with at least two digits: 01:59:59.
    static std::string TimeText(float seconds);

private:
    void LoadPrice();
    void Tick();
    Transient<TimerHandle> retry_, countdown_;
};

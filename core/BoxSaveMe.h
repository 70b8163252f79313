#pragma once
// The revive box, shown by the play screen at time scale 0 when the hero has died.
// For `timeCooldown` real seconds the player may revive with an owned revival, with
// `coinSave` bananas or with a rewarded video; when the count runs out or the box is
// closed, the run is over and the box opens the lucky wheel (one time in three) or the
// result screen with an interstitial. The count stands still while pauseTimeSave is
// set (the banana-shortage box is open over it) and ends with the box when hidden.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct BoxSaveMeDefaults {
    static constexpr int coinSave = 500;
    static constexpr float timeCooldown = 15;
    static constexpr float step = 0.03f;  // real seconds between two counts
    static constexpr const char* process = "Panel/Countdown/process";
    static constexpr const char* textTime = "Panel/Countdown/textTime";
    static constexpr const char* btnBuyCoins = "Panel/Offers/btnBuyCoins";
    static constexpr const char* btnReporn = "Panel/Offers/btnReporn";
    static constexpr const char* textReporn = "Panel/Offers/btnReporn/Text";
    static constexpr const char* btnWacthAds = "Panel/Offers/btnWacthAds";
    static constexpr const char* btnExit = "Panel/btnExit";
};

class BoxSaveMe : public ComponentT<BoxSaveMe> {
public:
    // Child paths.
    std::string process = BoxSaveMeDefaults::process;    // the ring, a fill image
    std::string textTime = BoxSaveMeDefaults::textTime;  // whole seconds left
    std::string btnBuyCoins = BoxSaveMeDefaults::btnBuyCoins;
    std::string btnReporn = BoxSaveMeDefaults::btnReporn;
    std::string textReporn = BoxSaveMeDefaults::textReporn;  // "x" + revivals owned
    std::string btnWacthAds = BoxSaveMeDefaults::btnWacthAds;
    std::string btnExit = BoxSaveMeDefaults::btnExit;
    std::string myImageBut = BoxSaveMeDefaults::btnWacthAds;  // the video button's picture
    std::string imgEnable, imgDisable;  // its sprites; only imgDisable is ever shown

    int coinSave = BoxSaveMeDefaults::coinSave;
    float timeCooldown = BoxSaveMeDefaults::timeCooldown;
    float countTime = 0;       // seconds counted so far
    bool playTimeCool = false; // the countdown is running

    Handle<GameObject> boxBuyCoin;  // the play screen's banana-shortage box

    // Right after the play screen shows the box.
    void CallStart();
    void ActionReporn();  // revive with an owned revival
    void ButSaveCoin();   // revive for bananas
    void ButSaveAd();     // revive for a video
    void ButCloseClick();
    // Ends the run; also when the count runs out.
    void GameOver();

    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(boxBuyCoin); }

    // Seconds shown for `seconds` left: to the nearest whole number, halves to even.
    static int WholeSeconds(float seconds);

private:
    void CountStep();
    void ShowTime();

    Transient<TimerHandle> countdown_;
    Transient<TimerHandle> fakeUpdate_;
};

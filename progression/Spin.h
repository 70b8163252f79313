#pragma once
// The lucky wheel. One component serves the menu's wheel (mainMenu true) and the play
// scene's (false). A spin draws a slice (the last one of the angle list never comes
// up), grants its prize, turns the wheel four times round onto it and shows the prize.
//
// Menu wheel: a free spin a day and again an hour after the last one, the countdown
// kept in "TimeSpinCD" and "TimeQuitSpin" (so it runs on while the wheel is closed);
// paid spins at 100, 200, then 300 bananas ("NumberSpin", back to 100 with each free
// spin); a rewarded video for another free spin. Play wheel: one free spin, then a
// video for another; the game stays at a tiny time scale and the wheel scales its
// durations by it; closing it opens the run's result screen.
//
// Kill-safety: a spin's cost, its free-spin flag and countdown, and its prize are one
// save. A banana prize is paid into the balance 5 s (scaled) later, as the wheel
// turns; until then it is kept in "SpinPendingCoins", which the next start pays out
// if the game was killed in between.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

struct SpinDefaults {
    static constexpr const char* SpinObject = "Panel/SpinObject";
    static constexpr const char* btnSpin = "Panel/Buttons/btnSpin";
    static constexpr const char* btnSpinByBanana = "Panel/Buttons/btnSpinByBanana";
    static constexpr const char* btnWatchAds = "Panel/Buttons/btnWatchAds";
    static constexpr const char* btnExit = "Panel/btnExit";
    static constexpr const char* PopupShowItem = "PopupShowItem";
    static constexpr const char* objectCountDown = "Panel/Buttons/objectCountDown";
    static constexpr const char* imgItemBonus = "PopupShowItem/Panel/imgItemBonus";
    static constexpr const char* txtDescItemBonus = "PopupShowItem/Panel/txtDescItemBonus";
    static constexpr int kPrizeSlices = 8;         // the prize table knows slices 0 to 7
    static constexpr int kFreeSpinSeconds = 3600;
    static constexpr int kFirstPrice = 100, kPriceStep = 100, kTopPrice = 300;
    static constexpr float kTurnSeconds = 4.7f, kButtonsSeconds = 6, kCoinsSeconds = 5;
    static constexpr float kSpinTimeScale = 0.0001f;  // the play wheel while it turns
    static constexpr const char* kPendingCoins = "SpinPendingCoins";
    static constexpr const char* kNothingSprite = "Sprites/UI/icon_nothing.svg";  // the prize box of an empty slice
};

class Spin : public ComponentT<Spin> {
public:
    // Child paths.
    std::string SpinObject = SpinDefaults::SpinObject;
    std::string btnSpin = SpinDefaults::btnSpin;
    std::string btnSpinByBanana = SpinDefaults::btnSpinByBanana;
    std::string btnWatchAds = SpinDefaults::btnWatchAds;
    std::string btnExit = SpinDefaults::btnExit;
    std::string PopupShowItem = SpinDefaults::PopupShowItem;
    std::string objectCountDown = SpinDefaults::objectCountDown;
    std::string imgItemBonus = SpinDefaults::imgItemBonus;
    std::string txtDescItemBonus = SpinDefaults::txtDescItemBonus;
    std::string audioSpin, audioShowItem;  // sound resources; empty: silent
    // Per slice: the wheel angle that puts it under the pointer, and its prize picture.
    std::vector<float> listSpin{0, 45, 90, 135, 180, 225, 270, 315};
    std::vector<std::string> listSprite;

    std::string txtDesc = "x1";
    bool mainMenu = false;
    bool bSpining = false;
    float timeSpinCountdown = 0;

    // The price of the next paid spin, straight from the store; a stored price that is
    // not one of the wheel's reads as the first (with an error line).
    static int NumberSpin();
    static void SetNumberSpin(int price);

    void SpinFree();
    void SpinOnMenu();
    void ActionWatchAds();
    void ActionExit();
    void SetButtonAdsReward();
    void CheckCountDown();
    int timespinCD() const;
    // The same count, read from the store alone and without error lines, for the menu's
    // label while the wheel is closed.
    static int SecondsToFreeSpin(bool report = false);
    void CountDowntStart(float time);
    void GoSpin();
    // Grants slice i's prize (bananas through the pending entry) and sets txtDesc.
    void ItemBonus(int i);
    void SetItemBonus(const std::string& spr, const std::string& textDesc);
    void SetTextButtonSpinWithBanana();
    void UpdateLevelTimer_Ms(float totalSeconds);
    static std::string TimerText(float totalSeconds);  // 3599 -> "59m59s"

    // Bananas won but not yet in the balance (a spin cut short, or a killed game).
    static void PayPendingCoins();
    // The slices a spin can come up on: all but the last of listSpin.
    int DrawableSlices() const { return static_cast<int>(listSpin.size()) - 1; }
    // One uniform draw among them (-1 when there are none).
    int DrawSlice() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    void CountdownStep();
    void ShowSlices();
    void ShowPrice();
    void Show(const std::string& path, bool on) const;
    bool Shown(const std::string& path) const;

    Transient<TimerHandle> fakeCd_;
    Transient<TimerHandle> coins_;
    Transient<TimerHandle> buttons_;
    Transient<TweenHandle> turn_;
};

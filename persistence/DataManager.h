#pragma once
// The persistent manager: created with the first scene, it outlives every scene and
// holds the shop catalogue whose counters are the player's stock. The first one
// created is `Instance`; every creation (the first or a later copy) reloads the save
// game, applies the new-day rule and marks the opening. Only `Instance` totals the
// play time at quit, so a second copy cannot count the same seconds twice.
//
// It also carries the flags that screens pass to each other and paces interstitial
// requests: at most one per 40 s of real time, and only with a network.
#include <string>

#include "core/Enums.h"
#include "persistence/Clock.h"
#include "platform/engine/Object.h"
#include "shop/ShopModel.h"

struct DataManagerDefaults {
    float interstitialSpacing = 40;  // real seconds between two requests through ShowAdsInter
};

class DataManager : public ComponentT<DataManager> {
public:
    static inline DataManager* Instance = nullptr;

    ShopModel shopModel = ShopModel::Load();
    std::string fontMain, fontSub;     // font resource names (scene-set, unused by the rules)
    bool BonusAchivement = false;      // a level gift waits on the achievement page
    bool pageShop = false;             // the shop panel is active
    bool Rate = false;                 // the chapter screen should ask for a rating
    std::string LinkAppAndroid;        // the store identifier of the game (scene-set)
    int numberTutorial = 0;            // tutorial hints shown so far
    bool OnShowTutorial = false;       // a tutorial hint may be shown
    bool Special = false;              // special-sale flag of the shop
    GAME_FINISH game_Finish = GAME_FINISH::None;
    std::string sprAdsOn, sprAdsOff;   // sprite names of the watch-video button (scene-set)
    PAGE_SHOP pageShopStart = PAGE_SHOP::Item;
    bool canShowAds = true;            // an interstitial may be requested now

    DataManager() = default;
    DataManager(const DataManager&) = default;
    ~DataManager() override;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void ReadFields(const nlohmann::json& fields) override;

    // New day (by day of the month): the day flags, the day's play totals and the
    // wheel's closing time start over.
    void SetBonusNewDay();
    void SetDataWhenGameStart();  // "TimeOpenGame" = now
    Clock::TimePoint timeNow() const;
    int LastDay() const;          // "LastdayReward"; 0 when absent or not a day (with an error line)
    // Seconds since "TimeOpenGame". An absent or unreadable mark, or a clock set back
    // before it, counts as no time (with a log line for the last two).
    double timePlayOneGame() const;
    int TimeOnDay() const;        // stored "TimeOnDay" + whole seconds of this opening
    void EventSesiontimeOnday();  // ReturnTimeOnDay, then ReturnNumberOpenGameOnday
    void ReturnTimeOnDay();
    void ReturnNumberOpenGameOnday();

    // `having` of the catalogue item at index `type`. An index outside the list is an
    // error line: reads give 0 and writes are ignored.
    int LoadData_TotalShopItem(TypeItemBuy type) const;
    void Setdata_TotalShopItem(TypeItemBuy type, int number);
    // `levelCurent` of the catalogue upgrade at index `type`, with the same rule.
    int LoadData_LevelItemUpgrade(TypeItemUpgrade type) const;
    void Setdata_LevelItemUpgrade(TypeItemUpgrade type, int number);

    // An interstitial now, unless there is no network or one was requested less than
    // 40 s of real time ago (the wait runs on while the game is paused).
    void ShowAdsInter();

private:
    Transient<TimerHandle> adsCooldown_;
};

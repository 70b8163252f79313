/*
 * Applies the daily reset, totals the day's play time, gives access to shop counters by index and
 * spaces out interstitial requests. Awake loads the save game, applies the reset, writes the
 * opening mark and flushes once. Quitting measures play time from that mark, adds it to the day's
 * total and flushes durably. Dates and daily totals live in the key-value store, while stock and
 * upgrade levels are changed only in memory, in shopModel.
 */
#include "persistence/DataManager.h"

#include <chrono>
#include <string>

#include "platform/engine/Math.h"
#include "core/Modules.h"
#include "core/Persistent.h"
#include "persistence/DateText.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Fields.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "progression/Spin.h"
#include "services/AdsManager.h"

REGISTER_COMPONENT(DataManager);

namespace {
// The catalogue entry at `type`'s value, or null (with an error line) when the list is shorter.
template <class List, class E>
auto* EntryAt(List& list, E type, const char* listName) {
    const auto i = static_cast<int>(type);
    // Both bounds are needed: the index is signed, so -1 would pass the size comparison alone and
    // read before the list.
    if (i >= 0 && i < static_cast<int>(list.size())) return &list[i];
    Log::Error(std::string("shop catalogue: ") + listName + " has no entry " + std::to_string(i));
    // The cast gives null the same pointer type as the return above, const or not, so that auto
    // deduces a single type.
    return static_cast<decltype(&list[0])>(nullptr);
}
}  // namespace

DataManager::~DataManager() {
    // A later copy that is destroyed leaves Instance pointing at the first manager.
    if (Instance == this) Instance = nullptr;
}

void DataManager::Awake() {
    if (!Instance) {
        Instance = this;
        KeepAcrossScenes(gameObject());
    }
    Modules::GetSaveData();
    Spin::PayPendingCoins();  // a wheel's banana prize the last run was killed before paying
    Modules::myFBController = gameObject();
    Modules::myAdController = gameObject();
    SetBonusNewDay();
    SetDataWhenGameStart();
    // The day's bonus and its day number reach the disk together.
    Store::Get().Flush();
}

void DataManager::Start() { canShowAds = true; }

void DataManager::OnApplicationPause(bool paused) {
    // A phone may end a paused app without any quit call, so pending entries go to disk here;
    // resuming needs nothing.
    if (paused) Store::Get().FlushDurable();
}

void DataManager::OnApplicationQuit() {
    if (Instance != this) return;
    SaveLoad::SaveDate(SaveID::TimeQuitGame, timeNow());
    EventSesiontimeOnday();
    // Comes last so that the quit date and the totals just written are included.
    Store::Get().FlushDurable();
}

void DataManager::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "fontMain", fontMain);
    Fields::Read(fields, "fontSub", fontSub);
    Fields::Read(fields, "LinkAppAndroid", LinkAppAndroid);
    Fields::Read(fields, "sprAdsOn", sprAdsOn);
    Fields::Read(fields, "sprAdsOff", sprAdsOff);
}

void DataManager::SetBonusNewDay() {
    const Clock::TimePoint now = timeNow();
    const int day = Clock::Local(now).tm_mday;
    // On a first start LastDay gives 0, which is no day of a month, so the reset runs. With 14
    // stored, it runs on the 15th and not again that day.
    if (day == LastDay()) return;
    // A device date set back (by hand, or a stored date from a clock that ran ahead)
    // would otherwise make every change of the date a new day, each with its rewards.
    if (const auto last = SaveLoad::LoadDate(SaveID::LastDayRewardTime); last && Clock::DaysBetween(*last, now) < 0) {
        Log::Error("new day: the date now (" + DateText::Format(now) + ") is before the last new day (" +
                   DateText::Format(*last) + "); nothing is granted until the clock passes that day");
        // Nothing is written here, so the later date stays the reference: with 10 March stored and
        // 8 March now the difference is -2, and grants resume on the 11th.
        return;
    }
    // The day number and both dates come from the single `now` read above, so midnight passing in
    // between cannot make them disagree. These writes rely on the caller to flush.
    KeyValueStore& store = Store::Get();
    SaveLoad::SaveDayFlag(SaveID::FirstOpenAppOnDay, true);
    SaveLoad::SaveDayFlag(SaveID::FreeSpin, true);
    SaveLoad::SaveDayFlag(SaveID::Reward, true);
    SaveLoad::SaveDayFlag(SaveID::SpecialSaled, true);
    store.SetInt(SaveID::LastDayReward, day);
    store.SetInt(SaveID::TimeOnDay, 0);
    store.SetInt(SaveID::NumberTimeUserPlayOnDay, 1);
    SaveLoad::SaveDate(SaveID::TimeQuitSpin, now);
    SaveLoad::SaveDate(SaveID::LastDayRewardTime, now);
}

void DataManager::SetDataWhenGameStart() { SaveLoad::SaveDate(SaveID::TimeOpenGame, timeNow()); }

Clock::TimePoint DataManager::timeNow() const { return Clock::Now(); }

int DataManager::LastDay() const { return SaveLoad::LoadDirectInt(SaveID::LastDayReward, 0, 0, 31); }

double DataManager::timePlayOneGame() const {
    const auto opened = SaveLoad::LoadDate(SaveID::TimeOpenGame);  // logs an unreadable date
    if (!opened) return 0;
    // The mark is stored in whole seconds, so the result can be almost a second too long.
    const double seconds = std::chrono::duration<double>(timeNow() - *opened).count();
    if (seconds < 0) {
        Log::Error("play time: the clock is now before the opening mark (" +
                   Store::Get().GetString(SaveID::TimeOpenGame) + "); counting no time");
        return 0;
    }
    return seconds;
}

int DataManager::TimeOnDay() const {
    // The fraction is dropped before adding: 600 stored and 90.7 s played give 690.
    return Mathf::AddSaturated(Store::Get().GetInt(SaveID::TimeOnDay, 0), static_cast<long long>(timePlayOneGame()));
}

void DataManager::EventSesiontimeOnday() {
    ReturnTimeOnDay();
    ReturnNumberOpenGameOnday();
}

// Writes the sum back without moving the opening mark, so it must run once per opening: a second
// call would add the same seconds again.
void DataManager::ReturnTimeOnDay() { Store::Get().SetInt(SaveID::TimeOnDay, TimeOnDay()); }

void DataManager::ReturnNumberOpenGameOnday() {
    KeyValueStore& store = Store::Get();
    store.SetInt(SaveID::NumberTimeUserPlayOnDay, Mathf::AddSaturated(store.GetInt(SaveID::NumberTimeUserPlayOnDay, 0), 1));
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

// Changes memory only. SaveLoad::SaveLevelItemUpgrade reads the level back from here, so set it
// first and save afterwards.
void DataManager::Setdata_LevelItemUpgrade(TypeItemUpgrade type, int number) {
    if (auto* e = EntryAt(shopModel.shop_Upgrades, type, "shop_Upgrades")) e->levelCurent = number;
}

void DataManager::ShowAdsInter() {
    // Being offline returns before the cooldown is touched, so the next call with a network can go
    // through at once.
    if (!Modules::HaveInternet() || !canShowAds) return;
    if (AdsManager::_instance) AdsManager::_instance->display();
    else Log::Error("ShowAdsInter: no AdsManager exists; no interstitial");
    // The wait starts even when no AdsManager was there to take the request.
    canShowAds = false;
    // A timer left from an earlier request would set canShowAds back to true before the new wait
    // is over.
    adsCooldown_->Cancel();
    *adsCooldown_ = DelayAction(DataManagerDefaults{}.interstitialSpacing, [this] { canShowAds = true; },
                                TimeKind::Real);
}

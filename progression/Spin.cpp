/*
 * Runs the prize wheel on the main menu and at the end of a run, with mainMenu choosing between
 * them. A press leads to GoSpin, which draws a slice, books its prize and only then turns the
 * wheel; the end of the turn opens the prize popup. Bananas wait as a pending count in the store
 * until a delayed call, or the wheel's closing or next opening, pays them. On the menu a free spin
 * starts a countdown, stored with the closing time so that time away counts, and further spins
 * cost bananas at a rising price.
 */
#include "progression/Spin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "audio/CameraSound.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "localization/LabelLine.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "persistence/Clock.h"
#include "persistence/DataManager.h"
#include "persistence/DateText.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenTransform.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "progression/MenuCalls.h"
#include "progression/Prizes.h"
#include "services/AdsManager.h"

REGISTER_COMPONENT(Spin);

namespace {
// An empty slice has any set to false, and its kind and counts are then not used. Otherwise
// menuCount applies on the main menu and playCount in play: slice 2 gives 300 bananas on the menu
// and 200 in play.
struct Prize {
    bool any;
    TypeRewardLevel kind;
    int menuCount, playCount;
};
// By slice index.
constexpr Prize kPrizes[SpinDefaults::kPrizeSlices] = {
    {true, TypeRewardLevel::X2Banana, 1, 1}, {true, TypeRewardLevel::Magnet, 1, 1},
    {true, TypeRewardLevel::Banana, 300, 200}, {false, TypeRewardLevel::Banana, 0, 0},
    {true, TypeRewardLevel::Protect, 1, 1},  {true, TypeRewardLevel::Reborn, 1, 1},
    {true, TypeRewardLevel::Banana, 1000, 500}, {false, TypeRewardLevel::Banana, 0, 0},
};
// Upper bound passed when the pending bananas are read back from the store.
constexpr int kMostPendingCoins = 1000000;
}  // namespace

int Spin::NumberSpin() {
    return SaveLoad::LoadDirectInt(SaveID::NumberSpin, SpinDefaults::kFirstPrice, SpinDefaults::kFirstPrice,
                                   SpinDefaults::kTopPrice);
}

void Spin::SetNumberSpin(int price) { Store::Get().SetInt(SaveID::NumberSpin, price); }

void Spin::Awake() {
    PopupActions::Bind(gameObject(), btnSpin, [this] { SpinFree(); });
    // This button is optional: it is bound only where the scene has one.
    if (gameObject()->FindChild(btnSpinByBanana)) PopupActions::Bind(gameObject(), btnSpinByBanana, [this] { SpinOnMenu(); });
    PopupActions::Bind(gameObject(), btnWatchAds, [this] { ActionWatchAds(); });
    PopupActions::Bind(gameObject(), btnExit, [this] { ActionExit(); });
    PopupActions::Bind(gameObject(), PopupShowItem + "/Panel/btnOk", [this] {
        PopupActions::Click();
        Show(PopupShowItem, false);
    });
    // Only the missing tail is filled, so pictures the scene supplies stay. With 3 pictures for 8
    // angles, entries 3 to 7 are added, of which 3 and 7 stay empty because those slices hold no
    // prize.
    if (listSprite.size() < listSpin.size()) {
        const size_t from = listSprite.size();
        listSprite.resize(listSpin.size());
        for (size_t i = from; i < listSprite.size() && i < std::size(kPrizes); ++i)
            if (kPrizes[i].any) listSprite[i] = Prizes::Sprite(kPrizes[i].kind);
    }
}

void Spin::OnEnable() {
    // A spin cut short by closing the wheel still pays what it won.
    PayPendingCoins();
    // Delayed calls and the turn left from the last opening are stopped before the state is reset,
    // or an old one could end a new spin early. The delayed banana payment may go too, as it has
    // just been made above.
    CancelAllActions();
    turn_->Kill();
    bSpining = false;
    Show(PopupShowItem, false);
    ShowSlices();
    if (mainMenu) {
        // The buttons are set first, then the count starts from the seconds still left. Zero or
        // less starts no count.
        CheckCountDown();
        CountDowntStart(static_cast<float>(timespinCD()));
    } else {
        Show(btnSpin, true);
        Show(btnWatchAds, false);
    }
}

void Spin::OnDisable() {
    PayPendingCoins();
    SaveLoad::SaveDate(SaveID::TimeQuitSpin, Clock::Now());
    // The seconds left and the closing time above form a pair: SecondsToFreeSpin subtracts the
    // time since closing from this number. Saving one without the other would make the wait wrong.
    Store::Get().SetInt(SaveID::TimeSpinCD, std::max(0, static_cast<int>(timeSpinCountdown)));
    Store::Get().Flush();
}

void Spin::Show(const std::string& path, bool on) const {
    if (GameObject* g = gameObject()->FindChild(path)) g->SetActive(on);
}

bool Spin::Shown(const std::string& path) const {
    const GameObject* g = gameObject()->FindChild(path);
    return g && g->activeSelf();
}

// The prize on each slice of the wheel, from the same table the draw grants.
void Spin::ShowSlices() {
    const GameObject* wheel = gameObject()->FindChild(SpinObject);
    if (!wheel) return;
    for (int i = 0; i < SpinDefaults::kPrizeSlices; ++i) {
        const std::string slice = "Slice" + std::to_string(i);
        const Prize& p = kPrizes[i];
        if (auto* icon = UI::Find<UIImage>(wheel, slice + "/Icon")) {
            icon->SetSprite(i < static_cast<int>(listSprite.size()) ? listSprite[i] : std::string());
            icon->gameObject()->SetActive(p.any);
        }
        if (auto* count = UI::Find<UIText>(wheel, slice + "/Count"))
            count->SetText(p.any ? "x" + std::to_string(mainMenu ? p.menuCount : p.playCount) : std::string());
    }
}

void Spin::SpinFree() {
    PopupActions::Click();
    // The free spin is tied to its button: while that is hidden, a press that still arrives is
    // turned away.
    if (bSpining || !Shown(btnSpin)) return;
    // Gone at once, so the free spin cannot be pressed again before the others show.
    Show(btnSpin, false);
    {
        // Covers the used free spin, the countdown and, through GoSpin, the prize, so that they
        // are saved together.
        SaveLoadData::Batch spin;
        if (mainMenu) {
            SaveLoad::SaveDayFlag(SaveID::FreeSpin, false);
            SetNumberSpin(SpinDefaults::kFirstPrice);
            // A count already running is left alone. A new one loses its first second at once in
            // CountdownStep, so the number stored below is one less than kFreeSpinSeconds.
            if (timeSpinCountdown <= 0) CountDowntStart(SpinDefaults::kFreeSpinSeconds);
            // The hour is stored with the spin: a game killed while the wheel is open
            // finds it counting instead of a second free spin.
            Store::Get().SetInt(SaveID::TimeSpinCD, static_cast<int>(timeSpinCountdown));
            SaveLoad::SaveDate(SaveID::TimeQuitSpin, Clock::Now());
        } else {
            // Set before GoSpin, which multiplies its turn time and banana delay by the scale in
            // force.
            Time::timeScale = SpinDefaults::kSpinTimeScale;
        }
        GoSpin();
    }
    if (mainMenu) ShowPrice();
    // Drops the call left by an earlier spin, so only the latest one brings the buttons back.
    buttons_->Cancel();
    *buttons_ = DelayAction(SpinDefaults::kButtonsSeconds * Time::timeScale, [this] {
        Show(btnSpin, false);
        if (mainMenu) {
            Show(objectCountDown, true);
            Show(btnSpinByBanana, true);
            Show(btnWatchAds, true);
        } else {
            Show(btnWatchAds, true);
        }
    }, TimeKind::Real);
}

void Spin::SpinOnMenu() {
    PopupActions::Click();
    if (bSpining) return;
    const int price = NumberSpin();
    if (Modules::totalCoin < price) {
        MenuCalls::ShowPopup_buyCoin();
        return;
    }
    {
        // Holds the payment, the prize and the raised price together.
        SaveLoadData::Batch spin;
        Modules::totalCoin -= price;
        SaveLoad::SaveTotalCoin();
        GoSpin();
        // Raised only after this spin is paid for, so the player pays the price that was on the
        // button.
        SetTextButtonSpinWithBanana();
    }
}

int Spin::DrawSlice() const {
    // Limits the draw to slices that kPrizes covers, whatever DrawableSlices returns. The -1 below
    // tells GoSpin that there is nothing to draw from.
    const int slices = std::min(DrawableSlices(), SpinDefaults::kPrizeSlices);
    return slices > 0 ? Random::Range(slices) : -1;
}

void Spin::GoSpin() {
    const int i = DrawSlice();
    if (i < 0) {
        Log::Error("Spin: listSpin holds " + std::to_string(listSpin.size()) + " angles; a spin needs two or more");
        return;
    }
    // Turns away further spins and videos until SetItemBonus clears it.
    bSpining = true;
    // The prize is booked before the wheel moves. The turn only shows a result already settled, so
    // closing the wheel halfway does not lose it.
    ItemBonus(i);
    const std::string picture = i < static_cast<int>(listSprite.size()) ? listSprite[i] : std::string();
    GameObject* wheelObject = gameObject()->FindChild(SpinObject);
    // Without a wheel to turn, the popup opens at once; this also clears bSpining, which would
    // otherwise block the next spin.
    if (!wheelObject) {
        SetItemBonus(picture, txtDesc);
        return;
    }
    Transform* wheel = &wheelObject->transform();
    // Starting from 0 gives each spin the same length of turn: four full turns backwards, ending
    // on the slice's own angle. For an angle of 45 the target is 45 - 1440 = -1395, which points
    // the same way as 45.
    wheel->SetLocalRotation(0);
    if (!audioSpin.empty()) CameraSound::Play(audioSpin);
    *turn_ = DOLocalRotate(*wheel, listSpin[i] - 1440, SpinDefaults::kTurnSeconds * Time::timeScale)
                 .OnComplete([this, picture] { SetItemBonus(picture, txtDesc); });
}

void Spin::ItemBonus(int i) {
    if (i < 0 || i >= SpinDefaults::kPrizeSlices) return;
    const Prize& p = kPrizes[i];
    if (!p.any) {
        // An empty text is the sign for no prize that SetItemBonus tests.
        txtDesc.clear();
        return;
    }
    const int count = mainMenu ? p.menuCount : p.playCount;
    txtDesc = "x" + std::to_string(count);
    if (p.kind != TypeRewardLevel::Banana) {
        Prizes::Grant(p.kind, count);
        return;
    }
    KeyValueStore& store = Store::Get();
    // Added to what is already pending, not written over it. With 300 waiting and 1000 won the
    // store holds 1300, and one delayed call pays both, since the earlier call is cancelled below.
    store.SetInt(SpinDefaults::kPendingCoins, store.GetInt(SpinDefaults::kPendingCoins, 0) + count);
    coins_->Cancel();
    *coins_ = DelayAction(SpinDefaults::kCoinsSeconds * Time::timeScale, [] { PayPendingCoins(); }, TimeKind::Real);
    // Inside a batch the writing is left to the batch.
    if (!SaveLoadData::Batch::Open()) store.Flush();
}

void Spin::PayPendingCoins() {
    const int coins = SaveLoad::LoadDirectInt(SpinDefaults::kPendingCoins, 0, 0, kMostPendingCoins);
    // No key means nothing is owed. The delayed call, the closing and the next opening can all
    // arrive here, and the first of them removes the key, so the bananas are paid once.
    if (!Store::Get().HasKey(SpinDefaults::kPendingCoins)) return;
    // Keeps the added bananas and the removal of the key in one save. Saved apart, a stop between
    // them could pay the same win twice.
    SaveLoadData::Batch pay;
    Modules::totalCoin += coins;
    SaveLoad::SaveTotalCoin();
    Store::Get().DeleteKey(SpinDefaults::kPendingCoins);
}

void Spin::SetItemBonus(const std::string& spr, const std::string& textDesc) {
    bSpining = false;
    const bool nothing = textDesc.empty();
    // An empty slice shows its own mark, not a bare frame where the prize would be.
    const std::string picture = nothing ? std::string(SpinDefaults::kNothingSprite) : spr;
    if (auto* image = UI::Find<UIImage>(gameObject(), imgItemBonus)) {
        image->SetSprite(picture);
        image->gameObject()->SetActive(!picture.empty());
    }
    if (auto* label = UI::Find<UIText>(gameObject(), txtDescItemBonus)) {
        label->SetText(textDesc);
        // The English text is set only when the line table could not draw its own; without it the
        // label would stay empty.
        if (nothing && !LineTable::Draw(label, Lines::NoPrize)) label->SetText("Nothing this time");
    }
    // An empty slice must not read "YOU WON" over an empty glow.
    if (auto* title = UI::Find<LabelLine>(gameObject(), PopupShowItem + "/Panel/Banner/Title")) {
        // The line is chosen before SetText, which puts it on the label.
        title->line = nothing ? Lines::SpinTitle : Lines::YouWon;
        title->SetText();
    }
    Show(PopupShowItem + "/Panel/Glow", !nothing);
    Show(PopupShowItem, true);
    if (!audioShowItem.empty()) CameraSound::Play(audioShowItem);
}

void Spin::SetTextButtonSpinWithBanana() {
    // Goes up by one step and stays at kTopPrice once there, until a free spin or a finished
    // countdown puts it back to kFirstPrice.
    SetNumberSpin(std::min(NumberSpin() + SpinDefaults::kPriceStep, SpinDefaults::kTopPrice));
    ShowPrice();
}

void Spin::ShowPrice() {
    if (auto* label = UI::Find<UIText>(gameObject(), btnSpinByBanana + "/Price")) label->SetText(std::to_string(NumberSpin()));
}

void Spin::ActionWatchAds() {
    if (bSpining) return;
    // Set before the video is requested, so the kind of reward is already known when the video
    // runs.
    Modules::typeRewardVideo = mainMenu ? type_RewardAds::spinMenu : type_RewardAds::spinMainGame;
    if (AdsManager::_instance) AdsManager::_instance->ShowRewarded(mainMenu ? 3 : 2);
    else Log::Error("Spin: no AdsManager exists; no video");
    PopupActions::Click();
}

void Spin::SetButtonAdsReward() {
    // Showing this button is what permits another free spin, since SpinFree turns away a press
    // while it is hidden.
    Show(btnSpin, true);
    Show(btnWatchAds, false);
}

int Spin::timespinCD() const { return SecondsToFreeSpin(true); }

// Gives the seconds until the next free spin, with zero or less meaning ready. With 600 stored and
// 250 seconds away it gives 350; after 900 seconds away it gives -300. Once the FreeSpin flag is
// set the stored times no longer matter.
int Spin::SecondsToFreeSpin(bool report) {
    if (SaveLoad::LoadDayFlag(SaveID::FreeSpin)) return 0;
    const Clock::TimePoint now = Clock::Now();
    // Without a stored closing time the present moment stands in, so no time away is counted.
    const Clock::TimePoint closed = SaveLoad::LoadDate(SaveID::TimeQuitSpin).value_or(now);
    long long away = std::chrono::duration_cast<std::chrono::seconds>(now - closed).count();
    if (away < 0) {
        // The clock was set back: count no time away rather than add to the wait.
        if (report)
            Log::Error("Spin: the clock is before the wheel's closing time (" + DateText::Format(closed) +
                       "); counting no time away");
        away = 0;
    }
    const int left = SaveLoad::LoadDirectInt(SaveID::TimeSpinCD, 0, 0, SpinDefaults::kFreeSpinSeconds);
    // The lower bound keeps a very long absence within the range of int.
    return static_cast<int>(std::max<long long>(left - away, -SpinDefaults::kFreeSpinSeconds));
}

// Shows either the free button or the countdown with the paid button and the video, never both
// sets. It works from the stored values, so these must be saved before the call.
void Spin::CheckCountDown() {
    const bool free = timespinCD() <= 0;
    Show(btnSpin, free);
    Show(objectCountDown, !free);
    Show(btnSpinByBanana, !free);
    Show(btnWatchAds, !free);
    if (free) SetNumberSpin(SpinDefaults::kFirstPrice);
    ShowPrice();
}

void Spin::CountDowntStart(float time) {
    if (!mainMenu) return;
    timeSpinCountdown = time;
    // Stops the step already waiting. Two chains running together would take two seconds off for
    // each one that passes.
    fakeCd_->Cancel();
    CountdownStep();
}

void Spin::CountdownStep() {
    if (timeSpinCountdown <= 0) return;
    Show(objectCountDown, true);
    // Taken off before it is shown: a start of 3 shows 2, 1 and 0, and the delay after the 0 ends
    // the wait. The early return above then stops the chain.
    timeSpinCountdown -= 1;
    UpdateLevelTimer_Ms(timeSpinCountdown);
    *fakeCd_ = DelayAction(Time::timeScale, [this] {
        if (timeSpinCountdown <= 0) {
            // Must come before CheckCountDown, which reads the wait from the store. Without the
            // flag it would still find the seconds saved earlier and could keep the free button
            // hidden.
            SaveLoad::SaveDayFlag(SaveID::FreeSpin, true);
            Store::Get().Flush();
            SetNumberSpin(SpinDefaults::kFirstPrice);
            CheckCountDown();
        }
        CountdownStep();
    });
}

std::string Spin::TimerText(float totalSeconds) {
    // Rounding can lift the seconds to 60, which the test below carries into the minutes: 119.7
    // gives 1 minute and 60 seconds, shown as 02m00s. A total of 75 gives 01m15s.
    int s = static_cast<int>(std::nearbyint(std::fmod(totalSeconds, 60.0f)));
    int m = static_cast<int>(std::floor(totalSeconds / 60));
    if (s == 60) {
        m += 1;
        s = 0;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02dm%02ds", m, s);
    return buf;
}

void Spin::UpdateLevelTimer_Ms(float totalSeconds) {
    const std::string text = TimerText(totalSeconds);
    if (UIText* menu = MenuCalls::TimeCountdownLabel()) menu->SetText(text);
    if (auto* own = UI::Find<UIText>(gameObject(), objectCountDown + "/Time")) own->SetText(text);
}

void Spin::ActionExit() {
    PopupActions::Click();
    gameObject()->SetActive(false);
    // On the menu, closing the wheel is all there is to do. In play, closing it leads on to the
    // result screen that fits how the run ended, or to none for GAME_FINISH::None.
    if (mainMenu) return;
    PagePlay* page = PagePlay::Instance;
    const DataManager* dm = DataManager::Instance;
    if (!page || !dm) {
        Log::Error("Spin: no play screen or persistent manager; no result screen to open");
        return;
    }
    switch (dm->game_Finish) {
        case GAME_FINISH::Lose: page->ShowFailedLevel(); break;
        case GAME_FINISH::Victory: page->ShowCompleteLevel(); break;
        case GAME_FINISH::RunEnless: page->ShowCompleteEndless(); break;
        case GAME_FINISH::None: break;
    }
}

void Spin::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"SpinObject", &SpinObject}, {"btnSpin", &btnSpin},
                                     {"btnSpinByBanana", &btnSpinByBanana}, {"btnWatchAds", &btnWatchAds},
                                     {"btnExit", &btnExit}, {"PopupShowItem", &PopupShowItem},
                                     {"objectCountDown", &objectCountDown}, {"imgItemBonus", &imgItemBonus},
                                     {"txtDescItemBonus", &txtDescItemBonus}, {"audioSpin", &audioSpin},
                                     {"audioShowItem", &audioShowItem}});
    Fields::Read(fields, "mainMenu", mainMenu);
    Fields::Read(fields, "listSprite", listSprite);
    Fields::Note(fields, "listSpin");
    if (fields.is_object() && fields.contains("listSpin")) {
        const auto& angles = fields["listSpin"];
        std::vector<float> read;
        bool ok = angles.is_array();
        // A value that is not a list is replaced by an empty one, so the loop does nothing and ok
        // stays false. After the first entry that is not a number no more are read, and the whole
        // list is refused.
        for (const auto& a : ok ? angles : nlohmann::json::array()) {
            ok = ok && a.is_number();
            if (ok) read.push_back(a.get<float>());
        }
        if (!ok) Log::Error("Spin: listSpin must be a list of angles in degrees; keeping the default eight");
        else if (read.size() < 2 || read.size() > SpinDefaults::kPrizeSlices)
            Log::Error("Spin: listSpin has " + std::to_string(read.size()) + " angles; the prize table has slices 0 to " +
                       std::to_string(SpinDefaults::kPrizeSlices - 1) + " and a spin needs two or more; keeping the default eight");
        else listSpin = std::move(read);
    }
    // Checked last, so the pictures are compared with the angles that will be used, whether read
    // or default.
    if (!listSprite.empty() && listSprite.size() != listSpin.size())
        Log::Error("Spin: listSprite has " + std::to_string(listSprite.size()) + " pictures for " +
                   std::to_string(listSpin.size()) + " slices; the missing ones show their prize's icon");
}

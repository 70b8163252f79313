/*
 * Runs the main menu while it is loaded. Start attaches the button actions, sets the looping
 * animations going and draws both badges. From then on Update compares what was last drawn
 * (language, spin seconds, coins) with the current values in Modules and Spin, and rewrites a
 * label only when they differ. A tap ends in a popup being shown, a scene change through
 * LoadingSceneManager, or a call to the ads or games service. Empty handles are skipped nearly
 * everywhere, so a layout may lack a button or a label.
 */
#include "ui/PageMenu.h"

#include <algorithm>

#include "core/Modules.h"
#include "core/NumberFormat.h"
#include "core/PopupActions.h"
#include "localization/LabelLine.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Device.h"
#include "platform/engine/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenTransform.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "progression/Achievements.h"
#include "progression/Spin.h"
#include "services/AdsManager.h"
#include "services/GoogleSeviceManager.h"
#include "ui/LoadingSceneManager.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(PageMenu);

namespace {
// The same key as Rate::kHasRatedKey, under which RateStore stores 1. The two must stay equal, or
// the rating button comes back the next time the menu starts.
constexpr const char* kHasRated = "hasRated";

void Show(const Handle<GameObject>& g, bool shown) {
    if (GameObject* o = g.Get()) o->SetActive(shown);
}

// The action replaces the one the button had, so wiring a button twice still runs one action per
// tap. Most actions wired below capture the menu itself, so it has to be alive when they run.
void Wire(const Handle<UIButton>& button, std::function<void()> action) {
    if (UIButton* b = button.Get()) b->SetUpEvent(std::move(action));
}

// A popup opens by showing its root; its own component does the rest as it is shown.
void Open(const Handle<GameObject>& popup) { Show(popup, true); }
}  // namespace

void PageMenu::Awake() {
    // The first menu to wake keeps Instance; a second one does not take it over, and OnDestroy
    // clears it only for the menu that holds it.
    if (!Instance) Instance = this;
}

void PageMenu::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PageMenu::Start() {
    WireButtons();
    if (Store::Get().GetInt(kHasRated, 0) == 1) Show(btnRate, false);
    StartButtonAnimations();
    CheckDailyReward();
    CheckAchivement();
    Show(PanelMask, false);
    // Recorded before the first draw, so that Update does not see a language change in its first
    // frame and draw everything again.
    shownLanguage_ = Modules::codeLanguage;
    UpdateLanguage();
}

void PageMenu::Update() {
    // The settings popup's language box changed the language: redraw the words behind it.
    if (shownLanguage_ != Modules::codeLanguage) {
        shownLanguage_ = Modules::codeLanguage;
        for (LabelLine* label : gameObject()->GetComponentsInChildren<LabelLine>(false)) label->SetText();
        UpdateLanguage();
    }
    UpdateSpinCountdown();
    // This return ends Update, so the coin check has to stay last. shownCoin_ starts at -1, which
    // makes the first frame draw a balance of 0 too.
    if (shownCoin_ == Modules::totalCoin) return;
    shownCoin_ = Modules::totalCoin;
    if (UIText* coin = txtCoin.Get()) coin->SetText(FormatThousands(Modules::totalCoin));
}

// The open wheel counts its hour down itself; while it is closed the menu's label follows
// the stored countdown, which is what the wheel shows when it opens again, instead of
// standing still at the value it had when the wheel closed.
void PageMenu::UpdateSpinCountdown() {
    UIText* label = txtTimeCountdownSpin.Get();
    if (!label || (Popup_LuckySpin && Popup_LuckySpin->activeSelf())) {
        // Forgetting the drawn value forces a redraw once the wheel closes. The clamp below keeps
        // the seconds at 0 or more, so they can never equal -1.
        shownSpinSeconds_ = -1;
        return;
    }
    // A countdown that has run out, say -5, becomes 0: the label is emptied once and then left
    // alone until a new countdown starts.
    const int left = std::max(0, Spin::SecondsToFreeSpin());
    if (left == shownSpinSeconds_) return;
    shownSpinSeconds_ = left;
    label->SetText(left > 0 ? Spin::TimerText(static_cast<float>(left)) : std::string());
}

void PageMenu::WireButtons() {
    Wire(btnPlaySellectChapter, [this] { ButPlayClick(); });
    Wire(btnPlayRunEnless, [this] { ButEndlessClick(); });
    Wire(btnShop, [this] { ButShopClick(); });
    Wire(btnAchivement, [this] { ButAchievementClick(); });
    Wire(btnSetting, [this] { ButSettingClick(); });
    Wire(btnDailyreward, [this] { ButDailyreward(); });
    Wire(btnLuckySpin, [this] { ButLuckyAction(); });
    Wire(btnSpecial, [this] { ButSpeial(); });
    Wire(btnShowPopupFirstRechrage, [this] { ButShowFirstRechage(); });
    Wire(btnWatchAds, [this] { ShowAds(); });
    Wire(btnGoogleLeader, [this] { ButGoogleLeader(); });
    // The shop shortcuts play no click.
    Wire(btnGoogleSv, [] { LoadingSceneManager::LoadingShopFromAddCoin(PAGE_SHOP::Upgrade); });
    Wire(btnPurchase, [] { LoadingSceneManager::LoadingShopFromAddCoin(PAGE_SHOP::Pack); });
    Wire(btnInvite, [] { LoadingSceneManager::LoadingShopFromAddCoin(PAGE_SHOP::Pack); });
    // btnRate holds a plain object and not a UIButton, since Start and the rating popup show and
    // hide it as a whole, so its button component is looked up here.
    if (GameObject* rateButton = btnRate.Get())
        if (auto* b = rateButton->GetComponent<UIButton>()) b->SetUpEvent([this] { BtnRate(); });
}

void PageMenu::StartButtonAnimations() {
    if (UIButton* special = btnSpecial.Get()) {
        if (Modules::luckyCharm) special->gameObject()->SetActive(false);
        DOPunchScale(special->transform(), {0.05f, 0.05f}, 3, 10, 1).SetLoops(-1);
    }
    // The picture that spins is the button's first child, so the child count is checked before
    // GetChild(0).
    if (UIButton* spin = btnLuckySpin.Get(); spin && spin->gameObject()->childCount() > 0) {
        Transform& wheel = spin->gameObject()->GetChild(0)->transform();
        // Each loop adds a full turn of 360 degrees in 2 seconds. The linear easing keeps the
        // speed even where one loop meets the next, so no jerk shows.
        DOLocalRotate(wheel, -360, 2).SetRelative().SetEase(Ease::Linear).SetLoops(-1).SetDelay(3);
    }
}

void PageMenu::CheckDailyReward() {
    UIButton* daily = btnDailyreward.Get();
    if (!daily) return;
    Transform& t = daily->transform();
    DOKill(t, true);  // a redraw starts the wobble afresh from rest rather than stacking a second one
    DOPunchRotation(t, 6, 1, 5, 1).SetLoops(-1);
    GameObject* badge = daily->gameObject()->childCount() > 0 ? daily->gameObject()->GetChild(0) : nullptr;
    // The reward flag is stored as text and counts as waiting only when it equals SaveID::True; a
    // missing or different value hides the badge.
    const bool waiting = Store::Get().GetString(SaveID::Reward) == SaveID::True;
    if (badge) badge->SetActive(waiting);
    // The wobble is created in both cases and paused here when nothing waits, so the button rests
    // until a later call starts it afresh.
    if (!waiting) DOPause(t);
}

// Can be called again at any time: it first puts the button back to its plain look, then lights it
// if some task is done.
void PageMenu::CheckAchivement() {
    UIImage* back = bgButtonAchive.Get();
    UIImage* badge = notifAchivement.Get();
    if (back) back->gameObject()->SetActive(false);
    if (badge) {
        // The old shake is ended before the badge is hidden, otherwise a second call would add
        // another endless shake to the same transform.
        DOKill(badge->transform(), true);
        badge->gameObject()->SetActive(false);
    }
    for (const TaskDetail& task : Achievements::listTask) {
        if (task.stateTask != TaskDetail::kDone) continue;
        if (back) back->gameObject()->SetActive(true);
        if (badge) {
            badge->gameObject()->SetActive(true);
            DOShakeScale(badge->transform(), 2, {0.1f, 0.5f}, 10, 90, true).SetLoops(-1);
        }
        // One finished task is enough. Going on through the list would start one more endless
        // shake for each further finished task.
        return;
    }
}

void PageMenu::ShowMask() {
    GameObject* mask = PanelMask.Get();
    auto* anim = mask ? mask->GetComponent<UIAnimation>() : nullptr;
    if (mask) mask->SetActive(true);
    // The cover closes first, then the loading screen takes over.
    if (!anim || !anim->Play("Close", [] { LoadingSceneManager::LoadingScene(SCENE_TYPE::Loading); }))
        LoadingSceneManager::LoadingScene(SCENE_TYPE::Loading);
}

void PageMenu::ButPlayClick() {
    PopupActions::Click();
    AdsManager::LogEvent("play_btn_click");
    LoadingSceneManager::LoadingScene(SCENE_TYPE::Chapter);
}

void PageMenu::ButEndlessClick() {
    PopupActions::Click();
    AdsManager::LogEvent("play_endless");
    // Set before ShowMask, because ShowMask may ask for the loading scene within the same call.
    Modules::runEndless = true;
    ShowMask();
}

void PageMenu::ButShopClick() {
    PopupActions::Click();
    AdsManager::LogEvent("btn_shop_click");
    LoadingSceneManager::LoadingScene(SCENE_TYPE::Shop);
}

void PageMenu::ButAchievementClick() {
    PopupActions::Click();
    AdsManager::LogEvent("btn_achievement_click");
    Open(Popup_Achivement);
}

void PageMenu::ButSettingClick() {
    PopupActions::Click();
    Open(Popup_Setting);
}

void PageMenu::ButDailyreward() {
    PopupActions::Click();
    AdsManager::LogEvent("btn_daily_reward");
    Open(Popup_Dailyreward);
}

void PageMenu::ButLuckyAction() {
    PopupActions::Click();
    Open(Popup_LuckySpin);
}

void PageMenu::ButSpeial() {
    PopupActions::Click();
    Open(Popup_LuckyCharm);
}

void PageMenu::ButShowFirstRechage() {
    // The gift popup does its opening work (CallStart) as it is shown.
    Open(Popup_FirstRecharge);
    PopupActions::Click();
}

void PageMenu::ShowAds() {
    PopupActions::Click();
    // Without a network the tap ends here, before the reward type is touched.
    if (!Device::HasNetwork()) return;
    // Tells which reward the video is for, so it is set before the video is requested.
    Modules::typeRewardVideo = type_RewardAds::Goldx200;
    if (AdsManager::_instance) AdsManager::_instance->RewardClick200Banana();
}

void PageMenu::BtnRate() {
    PopupActions::Click();
    Open(rate);
}

void PageMenu::ButInviteClick() { PopupActions::Click(); }

void PageMenu::ButGoogleLeader() {
    if (GoogleSeviceManager::Instance) GoogleSeviceManager::Instance->ShowAchivementUI();
    PopupActions::Click();
}

void PageMenu::ShowPopup_buyCoin() { Open(Popup_buyCoins); }

void PageMenu::UpdateLanguage() {
    const auto& lines = Modules::listTextFont;
    if (lines.empty()) return;
    // Draws one entry of the list on a label. An entry beyond the end of the list leaves the label
    // as it was.
    auto draw = [&](UIText* label, size_t entry) {
        if (!label || entry >= lines.size()) return;
        label->SetText(lines[entry].textValue);
        const int font = lines[entry].indexFont;
        // The sign is tested before the cast, since a negative index would turn into a huge
        // size_t. With two fonts loaded, an indexFont of 2 changes the text but keeps the label's
        // present font.
        if (font >= 0 && static_cast<size_t>(font) < Modules::listFont.size()) label->SetFont(Modules::listFont[font]);
    };
    // The positions in the list are fixed: entry 0 is the play button's text and entry 1 the
    // endless button's.
    draw(textButPlay.Get(), 0);
    draw(textButEndless.Get(), 1);
}

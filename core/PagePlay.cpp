/*
 * Runs the play screen's display and popups: counters, goal stars, the item timer, the tutorial
 * and the boxes that freeze the run. Start wires the buttons, resets the display and then picks
 * the mode: an endless run begins at once, while a campaign level waits on its information panel
 * for the start button. CheckGoal turns reported events into met goals through a table of member
 * pointers, and a met goal lights the next star. Popups are logged in `opened` as they appear, but
 * the back key and the app's pause event go by what is active on screen.
 */
#include "core/PagePlay.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/CameraSound.h"
#include "audio/SoundsInGame.h"
#include "core/BoxLevelInfo.h"
#include "core/Modules.h"
#include "core/NumberFormat.h"
#include "core/PopupActions.h"
#include "core/PopupCalls.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tween/TweenTransform.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "shop/ButtonUseItem.h"
#include "shop/MiniShopItem.h"
#include "player/PlayerController.h"
#include "ui/BackKeyButton.h"
#include "ui/UIButton.h"

namespace {
// The counter, met flag and search start of each goal kind, in TypeTaskLevel order.
struct GoalFields {
    int PagePlay::*num;
    bool PagePlay::*done;
    // Place in the level's goal list where the search begins; it moves past a met goal when
    // another of the same kind follows.
    int PagePlay::*startIndex;
};
// CheckGoal indexes this table with the enum's value. The assertion below catches a missing row,
// but not two rows in the wrong order.
constexpr GoalFields kGoals[] = {
    {&PagePlay::numCollectBanana, &PagePlay::doneCollectBanana, &PagePlay::startIndexCollectBanana},
    {&PagePlay::numTeeter, &PagePlay::doneTeeter, &PagePlay::startIndexTeeter},
    {&PagePlay::numKillNative, &PagePlay::doneKillNative, &PagePlay::startIndexKillNative},
    {&PagePlay::numBreakCobweb, &PagePlay::doneBreakCobweb, &PagePlay::startIndexBreakCobweb},
    {&PagePlay::numBreakBarrel, &PagePlay::doneBreakBarrel, &PagePlay::startIndexBreakBarrel},
    {&PagePlay::numJumpMushrooms, &PagePlay::doneJumpMushrooms, &PagePlay::startIndexJumpMushrooms},
    {&PagePlay::numSurfing, &PagePlay::doneSurfing, &PagePlay::startIndexSurfing},
    {&PagePlay::numPassQuagmire, &PagePlay::donePassQuagmire, &PagePlay::startIndexPassQuagmire},
    {&PagePlay::numGetProtect, &PagePlay::doneGetProtect, &PagePlay::startIndexGetProtect},
    {&PagePlay::numGetMagnet, &PagePlay::doneGetMagnet, &PagePlay::startIndexGetMagnet},
};
static_assert(std::size(kGoals) == EnumCount<TypeTaskLevel>());

// Asks for activity in the hierarchy, so a popup under a hidden parent counts as not shown.
bool Shown(const Handle<GameObject>& g) { return g && g->activeInHierarchy(); }

// A handle without an object is passed over, so callers need not check whether the scene has the
// panel.
void Show(const Handle<GameObject>& g, bool shown) {
    if (GameObject* o = g.Get()) o->SetActive(shown);
}

void SetLabel(const Handle<UIText>& label, const std::string& text) {
    if (UIText* t = label.Get()) t->SetText(text);
}

// The countdown display pops in and shrinks away on the same curve.
void ScaleTimer(GameObject* timer, float to) {
    if (!timer) return;
    // Ends a scale tween still under way; otherwise opening and shrinking could both drive the
    // scale at once.
    DOKill(timer->transform());
    DOScale(timer->transform(), to, PagePlayDefaults{}.timerPopSeconds).SetEase(Ease::InOutSine);
}

// Kinds for which StockOf has no property count as 0.
int OwnedCount(TypeItemBuy type) {
    const StockProperty* stock = Modules::StockOf(type);
    return stock ? static_cast<int>(*stock) : 0;
}

void SetHeroRunning() {
    if (PlayerController* hero = PlayerController::Instance) hero->playerStates = PlayerStates::Run;
}
}  // namespace

// Gives up Instance only if this page holds it, so destroying a second page leaves the first one
// registered.
PagePlay::~PagePlay() {
    if (Instance == this) Instance = nullptr;
}

void PagePlay::Awake() {
    // The first page to wake takes Instance. Start, Update and OnApplicationPause do nothing on
    // any other page.
    if (!Instance) Instance = this;
    // Hidden by scale rather than by deactivation, because UpdateTimer brings it in by tweening
    // the scale up to 1.
    if (GameObject* timer = containTimer.Get()) timer->transform().SetLocalScale(0);
    UpdateSuft(0);  // the meter starts empty, its full mark off
}

void PagePlay::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PagePlay::Start() {
    if (Instance != this) return;
    Show(Mask, true);  // the cover opens by its own animation
    BindButtons();
    CallStart();
    // Runs last because the campaign branch may stop time and lay the level panel over the display
    // that CallStart has just reset.
    SetModePlay();
}

// The callbacks hold a plain `this`, so the page must still exist whenever one of these buttons
// fires.
void PagePlay::BindButtons() {
    if (UIButton* b = btnPause.Get()) b->SetUpEvent([this] { ButPauseClick(); });
    if (UIButton* b = btnSkipTutorial.Get()) b->SetUpEvent([this] { ActionSkipTutorial(); });
    if (UIButton* b = btnNextImg.Get()) b->SetUpEvent([this] { ActionNextTutorial(); });
    if (UIButton* b = BtnStartGame.Get()) b->SetUpEvent([this] { ButStartGame(); });
    if (UIButton* b = btnClosePopupLevel60.Get()) b->SetUpEvent([this] { ClosePopupLevel60(); });
}

void PagePlay::Update() {
    if (Instance == this && Input::BackKeyDown()) BackKey();
}

void PagePlay::BackKey() {
    // The coin box over the revive box, or the shop opened over the run, closes first.
    if (BackKeyButton::TakesKey() || Modules::additiveIAP) return;
    // Only the first match acts, so with several popups active a result form goes before the
    // revive box, and that before the pause box. With none shown, the key pauses the run.
    if (Shown(formCompleteEndless)) PopupCalls::HomeFromEndless(formCompleteEndless.Get());
    else if (Shown(formCompleteLevel)) PopupCalls::ChapterFromComplete(formCompleteLevel.Get());
    else if (Shown(formFailedLevel)) PopupCalls::ChapterFromFailed(formFailedLevel.Get());
    else if (Shown(boxSaveMe)) PopupCalls::GiveUp(boxSaveMe.Get());
    else if (Shown(boxPause)) PopupCalls::Resume(boxPause.Get());
    else ButPauseClick();
}

bool PagePlay::AnyRunPopupShown() const {
    return Shown(formCompleteEndless) || Shown(formCompleteLevel) || Shown(formFailedLevel) || Shown(boxSaveMe) ||
           Shown(boxPause);
}

void PagePlay::OnApplicationPause(bool /*paused*/) {
    // Leaving the app and coming back both land on the pause box, unless a popup of the run is up.
    if (Instance == this && !AnyRunPopupShown()) ButPauseClick();
}

void PagePlay::CallStart() {
    if (DataManager* dm = DataManager::Instance) {
        dm->numberTutorial = 0;
        dm->OnShowTutorial = true;
    }
    Modules::pauseTimeSave = false;
    Show(boxPause, false);
    Show(formCompleteLevel, false);
    Show(formFailedLevel, false);
    Show(formCompleteEndless, false);
    timePlay = 0;
    // UpdateCoin adds its argument, so 0 keeps the count and only rewrites the label.
    UpdateCoin(0);
    UpdateItem();
    numReborn = 0;
}

void PagePlay::SetModePlay() {
    if (Modules::runEndless) {
        // An endless run has no goals to present, so the hero starts here; in the campaign
        // ButStartGame does this.
        StartPlay();
        Show(containStar, false);
        Show(containProcess, false);
        Show(containMetter, true);
        UpdateMetter(0);
        speedBonusAni = 0;
        return;
    }
    // The tutorial belongs to level 1 and appears only while firstTutorial is unset and the scene
    // has a panel for it.
    if (Modules::levelRun == 1 && !Modules::firstTutorial && PanelTutorial) {
        numberImg = 0;
        ShowTutorialPage();
        Show(PanelTutorial, true);
    }
    ShowInforMap();
    Show(containStar, true);
    Show(containProcess, true);
    Show(containMetter, false);
    UpdateProcess(0);
    // A slot's first child is its lit star. The first three are switched off here so that
    // UpdateStar can light them one by one.
    if (GameObject* stars = containStar.Get())
        for (size_t i = 0; i < std::min<size_t>(3, stars->childCount()); ++i)
            if (GameObject* slot = stars->GetChild(i); slot->childCount() > 0) slot->GetChild(0)->SetActive(false);
    // Grows by 0.05 a level, so level 10 gives 0.5, while the endless branch sets 0.
    speedBonusAni = static_cast<float>(Modules::levelRun) * 0.05f;
}

void PagePlay::ShowInforMap() {
    GameObject* info = InfoMap.Get();
    // Without a panel nothing could press start, so the game is not frozen for one.
    if (info) {
        // Time stands still until StartPlay sets the scale back to 1.
        Time::timeScale = 0;
        info->SetActive(true);
    }
    // The level's goals count even when there is no line table to write them with.
    const auto& tasks = Modules::listTask;
    // Finds the entry by its level number, not by its position in the list. With no match the
    // index becomes -1, on which CheckGoal returns at once.
    auto entry = std::find_if(tasks.begin(), tasks.end(), [](const TaskLevel& t) { return t.level == Modules::levelRun; });
    Modules::indexTaskLevel = entry == tasks.end() ? -1 : static_cast<int>(entry - tasks.begin());

    auto* box = info ? info->GetComponent<BoxLevelInfo>() : nullptr;
    if (!box) return;
    box->SetLevel(Modules::levelRun);
    if (Modules::listTextFont.empty()) return;  // no words to show the goals in
    GameObject* contain = box->containText.Get();
    if (!contain || contain->childCount() == 0) return;
    // The first child is the template for the goal rows: it stays hidden, and a visible copy is
    // made for each goal.
    GameObject* row = contain->GetChild(0);
    row->SetActive(false);
    // Removes the rows of an earlier showing from the back and spares the template: with four
    // children it destroys 3, 2 and 1, then stops before 0.
    for (size_t i = contain->childCount(); i-- > 1;) GameObject::Destroy(contain->GetChild(i));
    if (Modules::indexTaskLevel < 0) return;
    const UIRect* place = row->GetComponent<UIRect>();
    int n = 0;
    for (const TaskLevelDetail& goal : tasks[Modules::indexTaskLevel].taskDetail) {
        GameObject* copy = GameObject::Instantiate(row, contain);
        if (auto* r = copy->GetComponent<UIRect>(); r && place)  // rows stack down from the template's place
            r->anchoredPosition.y = place->anchoredPosition.y - place->sizeDelta.y * static_cast<float>(n);
        copy->SetActive(true);
        Modules::SetTextTaskLevel(goal.typeTask, copy->GetComponentInChildren<UIText>(true), goal.nunberNeed);
        ++n;
    }
    row->SetActive(false);
}

void PagePlay::StartPlay() {
    Show(InfoMap, false);
    Time::timeScale = 1;
    SetHeroRunning();
}

void PagePlay::ButStartGame() {
    PopupActions::Click();
    Time::timeScale = 1;
    StartPlay();
}

void PagePlay::ButPauseClick() {
    GameObject* box = boxPause.Get();
    if (!box) return;  // nothing to resume from
    Time::timeScale = 0;
    box->SetActive(true);
    PopupCalls::StartPause(box);
    opened.push_back(PlayPopup::Pause);
    PopupActions::Click();
}

void PagePlay::CloseMask() {
    if (GameObject* mask = Mask.Get())
        if (auto* anim = mask->GetComponent<UIAnimation>()) anim->Play("Open");
}

// Takes a change, which may also be negative, and keeps the running total in numCoin.
void PagePlay::UpdateCoin(int coinAdd) {
    numCoin += coinAdd;
    textCoin = "x" + std::to_string(numCoin);
    SetLabel(labelCoin, textCoin);
}

// Despite its name, metAdd is the new total and replaces the old one: 1234 is shown as "1,234m".
void PagePlay::UpdateMetter(int metAdd) {
    numMetter = metAdd;
    textMetter = FormatThousands(numMetter) + "m";
    SetLabel(labelMetter, textMetter);
}

void PagePlay::UpdateProcess(float proAdd) {
    numProcess = std::min(proAdd, 100.0f);
    const float whole = std::floor(numProcess);
    textProcess = std::to_string(static_cast<long long>(whole));
    textProcessDecimal = ProcessDecimals(numProcess - whole);
    SetLabel(labelProcess, textProcess);
    SetLabel(labelProcessDecimal, textProcessDecimal);
    if (UIImage* bar = processFill.Get()) bar->SetFillAmount(numProcess / 100);
}

std::string PagePlay::ProcessDecimals(float fraction) {
    // The shortest plain decimal text that reads back as the same float: 0.5 -> "0.5".
    char buf[64];
    // The fixed format matters for tiny fractions: in exponent form "1e-05" would be cut down to
    // "-0" by the steps below.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, fraction, std::chars_format::fixed);
    std::string text = ec == std::errc() ? std::string(buf, end) : "0";
    // Drops the leading "0." and then cuts to two digits without rounding, so 0.129 gives ".12". A
    // zero fraction arrives as "0", too short to strip, and is padded to ".00".
    if (text.size() > 2) text.erase(0, 2);
    if (text.size() > 2) text.resize(2);
    while (text.size() < 2) text += '0';
    return "." + text;
}

void PagePlay::UpdateStar() {
    // numStarNow is both the number of stars earned and the index of the next slot, so 3 means
    // that all three are lit.
    if (numStarNow > 2) return;
    if (GameObject* stars = containStar.Get(); stars && static_cast<size_t>(numStarNow) < stars->childCount()) {
        GameObject* slot = stars->GetChild(numStarNow);
        if (slot->childCount() > 0) {
            GameObject* lit = slot->GetChild(0);
            lit->SetActive(true);
            if (auto* anim = lit->GetComponent<UIAnimation>()) anim->Play("StarPlay");
        }
    }
    // Counts even if the slot or its star is absent, so the tally does not depend on the scene's
    // objects.
    numStarNow += 1;
}

// The full mark comes on from 1 upwards and goes off again as soon as a lower value is passed.
void PagePlay::UpdateSuft(float process) {
    suftFill = process;
    suftFull = process >= 1;
    if (UIImage* fill = suftFillImage.Get()) fill->SetFillAmount(process);
    if (UIImage* full = suftFullImage.Get()) full->SetEnabled(suftFull);
}

void PagePlay::UpdateTimer(float totalTime, ItemType itemType) {
    // A pending step means the display is already up, so the old countdown is cancelled and the
    // new one takes over without a second pop-in. A total of 0 cancels it too, and TimerStep then
    // shrinks the display away.
    if (timerRoutine_->IsPending()) timerRoutine_->Cancel();
    else if (totalTime > 0) ScaleTimer(containTimer.Get(), 1);

    int icon = -1;
    switch (itemType) {
    case ItemType::Rhino: icon = 0; break;
    case ItemType::Skateboard: icon = 1; break;
    case ItemType::FlyingCarpet: icon = 2; break;
    case ItemType::Apple: icon = 3; break;
    case ItemType::Bird: icon = 4; break;
    default: break;  // other kinds keep the icon shown
    }
    if (icon >= 0) {
        timerItem = itemType;
        // Without a sprite at this index the old picture stays, although timerItem already names
        // the new kind.
        if (UIImage* image = timerIcon.Get(); image && static_cast<size_t>(icon) < transformSprites.size())
            image->SetSprite(transformSprites[icon]);
    }
    timerTotal = totalTime;
    Show(timerThird, false);
    if (UIImage* fill = timerFill.Get()) fill->SetFillAmount(1);
    TimerStep(totalTime, totalTime);
}

// Draws the share of time left, then schedules itself one step later with that step taken off. The
// duration is handed on unchanged so that the share stays relative to the full time: 4 seconds
// left of 10 fill 0.4. At zero or below the display shrinks and the handle is emptied, which lets
// the next UpdateTimer pop it in again.
void PagePlay::TimerStep(float remaining, float duration) {
    if (remaining > 0) {
        if (UIImage* fill = timerFill.Get()) fill->SetFillAmount(remaining / duration);
        remaining -= PagePlayDefaults{}.timerStep;
        *timerRoutine_ = DelayAction(PagePlayDefaults{}.timerStep, [this, remaining, duration] {
            TimerStep(remaining, duration);
        });
        return;
    }
    ScaleTimer(containTimer.Get(), 0);
    *timerRoutine_ = TimerHandle{};
}

void PagePlay::UpdateItem() {
    if (!DataManager::Instance) return;  // the counts live in the persistent manager's catalogue
    for (const Handle<UIButton>& handle : useItems) {
        UIButton* button = handle.Get();
        ButtonUseItem* item = button ? button->GetComponent<ButtonUseItem>() : nullptr;
        // Relies on the enum's order: kinds numbered after Reborn are not handled by these
        // buttons.
        if (!item || static_cast<int>(item->itemType) > static_cast<int>(TypeItemBuy::Reborn)) continue;
        const int count = OwnedCount(item->itemType);
        // The add button appears only when none of the item is left.
        if (GameObject* badge = item->btnAdd.Get()) badge->SetActive(count == 0);
        SetLabel(item->label, "x" + FormatThousands(count));
        // Refreshing a button also saves its count, so this method changes the store as well as
        // the display.
        SaveLoad::SaveTotalItem(item->itemType);
    }
}

// Adds `number` to the counter of this kind and meets the first goal of that kind at or after its
// search start once the need is reached. Endless runs and levels without an entry in the task list
// count nothing.
void PagePlay::CheckGoal(TypeTaskLevel kind, int number) {
    const int k = static_cast<int>(kind);
    const int index = Modules::indexTaskLevel;
    if (Modules::runEndless || index < 0 || index >= static_cast<int>(Modules::listTask.size())) return;
    if (k < 0 || k >= static_cast<int>(std::size(kGoals))) return;
    const GoalFields& f = kGoals[k];
    // Stays set only when no later goal of this kind is left, so further events of the kind are
    // ignored from then on.
    if (this->*f.done) return;
    const auto& goals = Modules::listTask[index].taskDetail;
    const auto isKind = [kind](const TaskLevelDetail& g) { return g.typeTask == kind; };
    // The offset is held between 0 and the list's size, so the search cannot begin outside the
    // list; beginning at its end simply finds nothing.
    const auto from = goals.begin() + std::min<size_t>(std::max(this->*f.startIndex, 0), goals.size());
    const auto goal = std::find_if(from, goals.end(), isKind);
    if (goal == goals.end()) return;
    // Counting starts only after a matching goal is found, so kinds the level does not ask for
    // keep their counter.
    this->*f.num += number;
    if (this->*f.num < goal->nunberNeed) return;
    this->*f.done = true;
    UpdateStar();
    // A later goal of the same kind counts from nothing; what met this one is not carried over.
    if (std::find_if(goal + 1, goals.end(), isKind) != goals.end()) {
        // Say goals 0 and 2 share a kind and need 10 and 20. A count of 12 meets goal 0, the
        // counter returns to 0 and the search start becomes 1, so goal 2 still needs its full 20.
        this->*f.done = false;
        this->*f.num = 0;
        this->*f.startIndex = static_cast<int>(goal - goals.begin()) + 1;
    }
}

void PagePlay::ShowMiniShopItem(TypeItemBuy type) {
    // A scene without the in-play shop keeps running.
    GameObject* shop = Minishop.Get();
    if (!shop) return;
    Time::timeScale = 0;
    shop->SetActive(true);
    if (auto* mini = shop->GetComponent<MiniShopItem>()) mini->CallStart(type);
    opened.push_back(PlayPopup::MiniShop);
}

void PagePlay::RebornPlayer() {
    if (PlayerController* hero = PlayerController::Instance) hero->UsingRevival();
}

void PagePlay::PlayHeroSound(bool complete) {
    const PlayerController* hero = PlayerController::Instance;
    if (!hero) return;
    CameraSound::Play(complete ? hero->soundComplete : hero->soundFail);
}

// The common opening of the revive box and the three result forms: stop time, show the popup, run
// its own start function, log it. The time scale is not restored here, so that falls to whatever
// ends the popup.
void PagePlay::OpenFrozen(const Handle<GameObject>& popup, void (*start)(GameObject*), PlayPopup which) {
    Time::timeScale = 0;
    Show(popup, true);
    start(popup.Get());
    opened.push_back(which);
}

void PagePlay::ShowSaveLevel() { OpenFrozen(boxSaveMe, PopupCalls::StartSaveMe, PlayPopup::SaveMe); }

void PagePlay::ShowCompleteLevel() {
    PlayHeroSound(true);
    OpenFrozen(formCompleteLevel, PopupCalls::StartCompleteLevel, PlayPopup::CompleteLevel);
}

void PagePlay::ShowFailedLevel() {
    PlayHeroSound(false);
    OpenFrozen(formFailedLevel, PopupCalls::StartFailedLevel, PlayPopup::FailedLevel);
}

void PagePlay::ShowCompleteEndless() {
    PlayHeroSound(true);
    OpenFrozen(formCompleteEndless, PopupCalls::StartCompleteEndless, PlayPopup::CompleteEndless);
}

void PagePlay::ShowPopupLuckySpin() {
    // Takes its time scale from the defaults, where the other freezing popups set a fixed 0.
    Time::timeScale = PagePlayDefaults{}.luckySpinTimeScale;
    if (SoundsInGame* music = SoundsInGame::Instance) music->SoundChangeSpinShow();
    if (GameObject* spin = PopupSpin.Get()) {
        spin->SetActive(true);
        // The clip is looked up first, so a popup without it still appears, only without the
        // animation.
        if (auto* anim = spin->GetComponent<UIAnimation>(); anim && anim->Has("ShowSpinlucky")) anim->Play("ShowSpinlucky");
    }
    opened.push_back(PlayPopup::LuckySpin);
    PlayHeroSound(true);
}

// The congratulation for level 72 is shown in the PopupLevel60 object. The time scale is left as
// it was.
void PagePlay::ShowCongrateLevel72() {
    Show(PopupLevel60, true);
    opened.push_back(PlayPopup::CongrateLevel72);
}

void PagePlay::ClosePopupLevel60() {
    PopupActions::Click();
    PopupActions::LoadScene("Menu");
}

// Answers from the log of openings, so it does not tell whether the popup is still on screen.
bool PagePlay::WasOpened(PlayPopup popup) const {
    return std::find(opened.begin(), opened.end(), popup) != opened.end();
}

void PagePlay::ActionNextTutorial() {
    numberImg += 1;
    if (numberImg >= static_cast<int>(listTutorial.size())) {
        // After the last picture the panel closes and the index returns to 0. The page is drawn
        // even then, so the hidden panel already holds the first picture if it is shown again.
        numberImg = 0;
        Show(PanelTutorial, false);
    }
    ShowTutorialPage();
}

void PagePlay::ShowTutorialPage() {
    const int pages = static_cast<int>(listTutorial.size());
    // With an empty list no index is valid, so the picture and both labels keep what they show.
    if (numberImg < 0 || numberImg >= pages) return;
    if (UIImage* page = imgTutorial.Get()) page->SetSprite(listTutorial[static_cast<size_t>(numberImg)]);
    // Lines of the line table, one a page, in the pictures' order.
    if (UIText* words = txtTutorial.Get()) LineTable::Draw(words, Lines::TutorialFirst + numberImg);
    // Pages are counted from 1 for the player, so index 0 of four pictures reads "1 / 4". The bare
    // counter is written only when the line table cannot draw its own wording.
    const std::string counter = std::to_string(numberImg + 1) + " / " + std::to_string(pages);
    if (UIText* count = txtTutorialPage.Get(); count && !LineTable::Draw(count, Lines::TutorialPage, counter))
        count->SetText(counter);
}

// Leaves numberImg where it is; SetModePlay sets it back to 0 before it shows the panel.
void PagePlay::ActionSkipTutorial() { Show(PanelTutorial, false); }

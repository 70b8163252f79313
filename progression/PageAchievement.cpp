/*
 * Draws the task rows, scrolls them and pays out task rewards and level gifts. Enabling the page
 * notes the current level, draws the level bar and rebuilds the list from Achievements::listTask.
 * A press on a finished row sends its bananas and experience through the page, moves the task on
 * and rebuilds the list. When experience lifts the level, CheckGift shows the gift button and
 * fills the popup, whose animation ends in ClosePageGift and has the page grant the prize. Rows
 * and popup reach the page through PageAchievement::Instance, which Awake sets.
 */
#include "progression/PageAchievement.h"

#include <algorithm>
#include <cmath>

#include "audio/CameraSound.h"
#include "core/ListIconTask.h"
#include "core/Modules.h"
#include "core/PopupActions.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "progression/Achievements.h"
#include "progression/MenuCalls.h"
#include "progression/Prizes.h"
#include "ui/LoadingSceneManager.h"

REGISTER_COMPONENT(TaskControll);
REGISTER_COMPONENT(TaskListControll);
REGISTER_COMPONENT(PageGift);
REGISTER_COMPONENT(PageAchievement);

namespace {
void SetText(const GameObject* root, const std::string& path, const std::string& text) {
    if (auto* label = UI::Find<UIText>(root, path)) label->SetText(text);
}
// The task's icon: by its kind, from the installed list or the default one.
std::string TaskIcon(TypeTask kind) {
    // A kind past the end of the installed list falls back to the defaults, and one past those too
    // gives an empty path. The default list is built once, on the first call that needs it.
    const auto k = static_cast<size_t>(kind);
    if (k < Achievements::listIcon.size()) return Achievements::listIcon[k];
    static const std::vector<std::string> fallback = ListIconTaskDefaults{}.listIcon;
    return k < fallback.size() ? fallback[k] : std::string();
}
// Gives null for an index outside the list, including the -1 a row holds before its idTask is set,
// so callers must test the result.
const TaskDetail* TaskAt(int index) {
    if (index < 0 || index >= static_cast<int>(Achievements::listTask.size())) return nullptr;
    return &Achievements::listTask[index];
}
// How far the kind's counter has come towards the task.
int Progress(const TaskDetail& t) {
    // A done task reads as complete whatever its counter holds now.
    if (t.stateTask == TaskDetail::kDone) return t.numberNeed;
    const Achievements::CounterFields c = Achievements::Counter(t.typeTask);
    // Capped at the need: a counter of 130 for a task of 100 shows 100/100. A kind without a
    // counter shows 0.
    return c.num ? std::min(*c.num, t.numberNeed) : 0;
}
}  // namespace

// --- one row -------------------------------------------------------------------------

void TaskControll::Awake() {
    PopupActions::Bind(gameObject(), imageButton, [this] { ButRewardClick(); });
}

// Needs idTask set first; with no such task the row keeps the look it was copied with.
void TaskControll::Fill() {
    const TaskDetail* t = TaskAt(idTask);
    if (!t) return;
    if (auto* caption = UI::Find<UIText>(gameObject(), textButReward)) LineTable::Draw(caption, Lines::TaskReward);
    // Only the picture changes here. A grey button still receives the press, and ButRewardClick
    // turns it away.
    if (auto* button = UI::Find<UIImage>(gameObject(), imageButton))
        button->SetSprite(t->stateTask == TaskDetail::kDone ? imageEnable : imageDisable);
    SetText(gameObject(), coinReward, std::to_string(t->bananasReward));
    SetText(gameObject(), expReward, std::to_string(t->expReward));
    SetText(gameObject(), textProgress, std::to_string(Progress(*t)) + "/" + std::to_string(t->numberNeed));
    if (auto* icon = UI::Find<UIImage>(gameObject(), iconTask)) icon->SetSprite(TaskIcon(t->typeTask));
    if (auto* title = UI::Find<UIText>(gameObject(), textTitle)) LineTable::Draw(title, Lines::TaskTitle(t->typeTask), t->numberLevel);
    if (auto* note = UI::Find<UIText>(gameObject(), textNote)) LineTable::Draw(note, Lines::TaskNote(t->typeTask), t->numberNeed);
}

void TaskControll::ButRewardClick() {
    const TaskDetail* t = TaskAt(idTask);
    if (!t || t->stateTask != TaskDetail::kDone) return;
    PageAchievement* page = PageAchievement::Instance;
    if (!page) {
        Log::Error("TaskControll: no achievement page to take the reward of task " + std::to_string(idTask));
        return;
    }
    {
        SaveLoadData::Batch claim;
        // The amounts are read through t before GetRewardTask moves the task on, because t points
        // into the list and could show other values afterwards. Both calls share the batch, so a
        // reward is not saved apart from the task's new state.
        page->GetRewardValue(t->bananasReward, t->expReward);
        Achievements::GetRewardTask(idTask);
    }
    PopupActions::Click();
    TaskListControll* list = page->List();
    MenuCalls::CheckAchivement();
    if (list) list->UpdateList();  // destroys this row: nothing after it
}

void TaskControll::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"textButReward", &textButReward}, {"textTitle", &textTitle},
                                     {"textNote", &textNote}, {"coinReward", &coinReward},
                                     {"expReward", &expReward}, {"textProgress", &textProgress},
                                     {"iconTask", &iconTask}, {"imageButton", &imageButton},
                                     {"imageEnable", &imageEnable}, {"imageDisable", &imageDisable}});
}

// --- the list ------------------------------------------------------------------------

void TaskListControll::Awake() {
    if (auto* target = gameObject()->GetComponent<UIPointerTarget>())
        target->onDrag.AddListener([this](const PointerEventData& e) { Drag(e); });
    // The arrows are looked up from the list's parent, not from the list, whose children are rows.
    // Stepping past either end does no harm, since ScrollTo clamps the position.
    if (GameObject* around = gameObject()->parent()) {
        PopupActions::Bind(around, btnUp, [this] { ScrollTo(first_ - 1); });
        PopupActions::Bind(around, btnDown, [this] { ScrollTo(first_ + 1); });
    }
}

GameObject* TaskListControll::Row(int i) const {
    return i >= 0 && i < RowCount() ? rows_[i].Get() : nullptr;
}

// Rebuilds the rows from scratch: child 0 is the template, the children after it are old rows, and
// each active or done task gets a fresh copy. With no tasks or no template it returns early and
// leaves the rows as they are.
void TaskListControll::UpdateList() {
    if (Achievements::listTask.empty() || gameObject()->childCount() == 0) return;
    GameObject* templ = gameObject()->GetChild(0);
    // The template stays hidden between calls, so it is switched on for the copying and hidden
    // again after the loop.
    templ->SetActive(true);
    for (size_t i = 1; i < gameObject()->childCount(); ++i) {
        GameObject* old = gameObject()->GetChild(i);
        // Hidden as well as destroyed, so an old row does not show while its object lasts. The
        // loop steps i forward each time and so counts on Destroy leaving the child in place for
        // now.
        old->SetActive(false);
        GameObject::Destroy(old);
    }
    rows_.clear();
    for (int i = 0; i < static_cast<int>(Achievements::listTask.size()); ++i) {
        const int state = Achievements::listTask[i].stateTask;
        // Tasks in other states get no row, so row numbers and task indices can differ: if task 1
        // is skipped, row 1 holds idTask 2.
        if (state != TaskDetail::kActive && state != TaskDetail::kDone) continue;
        GameObject* row = GameObject::Instantiate(templ, gameObject());
        row->name = "Task" + std::to_string(i);
        if (auto* c = row->GetComponent<TaskControll>()) {
            c->idTask = i;
            c->Fill();
        }
        rows_.emplace_back(row);
    }
    templ->SetActive(false);
    // Keeps the scroll position where it still fits. With 4 visible rows and first_ at 3, a list
    // that shrinks from 7 rows to 6 moves to 2.
    ScrollTo(first_);
}

void TaskListControll::ScrollTo(int first) {
    // The last start allowed still fills the window: 10 rows with 4 visible give 0 to 6. With
    // fewer rows than fit, the inner max holds the upper bound at 0, because std::clamp needs its
    // bounds in order.
    first_ = std::clamp(first, 0, std::max(0, RowCount() - visibleRows));
    Layout();
}

// Redraws everything that depends on first_: which rows show and where, the list's sideways place,
// the arrows and the thumb. Without a parent only the rows are placed.
void TaskListControll::Layout() {
    for (int i = 0; i < RowCount(); ++i) {
        GameObject* row = rows_[i].Get();
        if (!row) continue;
        const bool shown = i >= first_ && i < first_ + visibleRows;
        row->SetActive(shown);
        // Later rows lie at lower y. With first_ at 2 and a rowHeight of 160, row 2 sits at 0 and
        // row 3 at -160.
        if (auto* r = row->GetComponent<UIRect>()) r->anchoredPosition.y = -rowHeight * static_cast<float>(i - first_);
    }
    GameObject* around = gameObject()->parent();
    if (!around) return;
    const bool scrolls = RowCount() > visibleRows;
    // With nothing to scroll the arrows' column stands empty: the list moves over by half of it,
    // so the rows stand in the middle of the panel.
    if (auto* list = GetComponent<UIRect>()) {
        // Remembered on the first layout only. The x is overwritten below, so reading it afresh
        // each time would add the shift again and again.
        if (!listX_) listX_ = list->anchoredPosition.x;
        const auto* area = around->GetComponent<UIRect>();
        // A parent 900 wide and a list 800 wide leave 100, so the list moves by 50. A list wider
        // than its parent gives 0 and stays put.
        const float spare = area ? std::max(0.0f, area->sizeDelta.x - list->sizeDelta.x) : 0;
        list->anchoredPosition.x = *listX_ + (scrolls ? 0 : spare / 2);
    }
    if (GameObject* up = around->FindChild(btnUp)) up->SetActive(scrolls && first_ > 0);
    if (GameObject* down = around->FindChild(btnDown)) down->SetActive(scrolls && first_ + visibleRows < RowCount());
    if (GameObject* t = around->FindChild(thumb)) {
        t->SetActive(scrolls);
        // The thumb's own parent is the track, which shows and hides with it. The test against
        // around keeps the whole panel from being hidden when the thumb lies directly under it.
        if (t->parent() && t->parent() != around) t->parent()->SetActive(scrolls);
        auto* r = t->GetComponent<UIRect>();
        auto* track = t->parent() ? t->parent()->GetComponent<UIRect>() : nullptr;
        if (r && track && scrolls) {
            const float span = track->sizeDelta.y;
            // The thumb's length is the visible share of the rows, and its position the share of
            // the steps taken. On a track of 600 with 4 of 10 rows visible it is 240 long; the
            // other 360 cover 6 steps, so first_ at 3 puts it at -180. The scrolls test keeps the
            // divisor below at 1 or more.
            const float length = span * static_cast<float>(visibleRows) / static_cast<float>(RowCount());
            r->sizeDelta.y = length;
            r->anchoredPosition.y = -(span - length) * static_cast<float>(first_) / static_cast<float>(RowCount() - visibleRows);
        }
    }
}

// A drag of a row's height moves the list by a row; up shows later tasks.
void TaskListControll::Drag(const PointerEventData& e) {
    const auto* r = gameObject()->GetComponent<UIRect>();
    const Affine2D& toScreen = r ? r->LocalToScreen() : Affine2D{};
    // Measures how long one vertical unit of the list is on the screen by mapping two points. The
    // floor of 0.001 keeps the division below away from zero when the list is scaled to nothing.
    const float scale = std::max(1e-3f, std::hypot(toScreen.Apply({0, 1}).x - toScreen.Apply({0, 0}).x,
                                                   toScreen.Apply({0, 1}).y - toScreen.Apply({0, 0}).y));
    // Movement smaller than a row is kept for the next event. At a scale of 0.5, a drag of 100 is
    // 200 list units: one row of 160, with 40 left over.
    dragged_ += e.delta.y / scale;
    // A row's height is taken off even when ScrollTo is already at the end of the list, so a drag
    // past the end need not be undone before the list moves back.
    while (dragged_ >= rowHeight) {
        dragged_ -= rowHeight;
        ScrollTo(first_ + 1);
    }
    while (dragged_ <= -rowHeight) {
        dragged_ += rowHeight;
        ScrollTo(first_ - 1);
    }
}

void TaskListControll::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "rowHeight", rowHeight);
    Fields::Read(fields, "visibleRows", visibleRows);
    PopupActions::ReadTexts(fields, {{"btnUp", &btnUp}, {"btnDown", &btnDown}, {"thumb", &thumb}});
    // A rowHeight of zero would keep the loops in Drag from ending, since each pass would take
    // nothing off. Writing the test as !(rowHeight > 0) catches NaN too. Both values are replaced
    // even if only one is bad, so they stay a matching pair.
    if (visibleRows < 1 || !(rowHeight > 0)) {
        Log::Error("TaskListControll: rowHeight and visibleRows must be positive; using 160 and 4");
        rowHeight = 160;
        visibleRows = 4;
    }
}

// --- the gift popup ------------------------------------------------------------------

void PageGift::OnEnable() {
    if (!audioShowItem.empty()) CameraSound::Play(audioShowItem);
    // The button goes as soon as the popup opens, but BonusAchivement stays true until
    // ClosePageGift. A page enabled again before then shows the button once more.
    if (PageAchievement* page = PageAchievement::Instance)
        if (GameObject* b = page->gameObject()->FindChild(page->btnGift)) b->SetActive(false);
    // The gift is granted when its opening animation ends, not before.
    auto* animation = gameObject()->GetComponent<UIAnimation>();
    // Either a missing animation component or a Play that returns false ends here, so the gift is
    // still granted when there is no animation to wait for.
    if (!animation || !animation->Play("unlock", [this] { ClosePageGift(); })) {
        Log::Error("PageGift: no \"unlock\" animation; the gift is granted at once");
        ClosePageGift();
    }
}

void PageGift::SetItemReward(const std::string& sprite, int number) {
    if (auto* image = UI::Find<UIImage>(gameObject(), ItemReward)) image->SetSprite(sprite);
    SetText(gameObject(), ItemReward + "/Text", "x" + std::to_string(number));
}

// Ends the gift: the waiting flag is cleared before the menu's badge is checked, so that check
// runs on the new state. The popup is hidden next, and the page grants the prize last.
void PageGift::ClosePageGift() {
    if (DataManager::Instance) DataManager::Instance->BonusAchivement = false;
    MenuCalls::CheckAchivement();
    gameObject()->SetActive(false);
    if (PageAchievement::Instance) PageAchievement::Instance->RewardComplete();
}

void PageGift::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"ItemReward", &ItemReward}, {"audioShowItem", &audioShowItem}});
}

// --- the page ------------------------------------------------------------------------

void PageAchievement::Awake() {
    // The first page to wake keeps the slot. OnDestroy clears it only if it holds that same page,
    // so destroying another copy does not cut the rows off from the one in use.
    if (!Instance) Instance = this;
    PopupActions::Bind(gameObject(), btnExit, [this] { ButHomeClick(); });
    PopupActions::Bind(gameObject(), btnGift, [this] {
        PopupActions::Click();
        if (GameObject* gift = gameObject()->FindChild(Popup_Gift)) gift->SetActive(true);
    });
}

void PageAchievement::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PageAchievement::OnEnable() {
    // Set before UpdateLevelState, whose CheckGift compares against it. Otherwise opening the page
    // could take a level already held for a new one and offer its gift.
    oldLevel = Achievements::GetLevelNow();
    const bool waiting = DataManager::Instance && DataManager::Instance->BonusAchivement;
    if (GameObject* b = gameObject()->FindChild(btnGift)) b->SetActive(waiting);
    if (GameObject* gift = gameObject()->FindChild(Popup_Gift); gift && !waiting) gift->SetActive(false);
    if (auto* title = UI::Find<UIText>(gameObject(), textTitlePage)) LineTable::Draw(title, Lines::AchievementTitle);
    UpdateLevelState();
    if (TaskListControll* list = List()) {
        list->UpdateList();
        // UpdateList keeps the old scroll position, so a newly opened page is sent back to the top
        // here.
        list->ScrollTo(0);
    }
}

TaskListControll* PageAchievement::List() const { return UI::Find<TaskListControll>(gameObject(), taskList); }

void PageAchievement::ButHomeClick() {
    gameObject()->SetActive(false);
    PopupActions::Click();
}

void PageAchievement::ButPurchaseClick() {
    Modules::tabIAPBuyCoin = false;
    if (const Scene* active = SceneManager::GetActiveScene()) Modules::oldScene = active->name();
    LoadingSceneManager::LoadingShopFromAddCoin(PAGE_SHOP::Pack);
    PopupActions::Click();
}

void PageAchievement::GetRewardValue(int coin, int exp) {
    Modules::totalCoin += coin;
    SaveLoad::SaveTotalCoin();
    Modules::expPlayer += exp;
    SaveLoad::SaveExpPlayer();
    // Must follow the additions, since the text and the bar are worked out from the new expPlayer.
    UpdateLevelState();
}

void PageAchievement::UpdateLevelState() {
    const int level = Achievements::GetLevelNow();
    const auto [from, to] = Achievements::GetRangeExpLevelNow();
    // Experience is counted from the start of the present range: a player with 130 in a range that
    // starts at 100 shows 30.
    const int shown = Modules::expPlayer - static_cast<int>(std::lround(from));
    const int top = static_cast<int>(std::lround(to));
    SetText(gameObject(), textExp, std::to_string(shown) + "/" + std::to_string(top));
    if (auto* bar = UI::Find<UIImage>(gameObject(), lineLevel)) {
        // A top of zero gives an empty bar rather than a division by zero. The time of the fill
        // grows with p, so half a bar takes 0.75 seconds.
        const float p = top > 0 ? static_cast<float>(shown) / static_cast<float>(top) : 0;
        // The tween can outlast the bar. The setter goes through the handle and does nothing once
        // the image is gone.
        const Handle<UIImage> fill(bar);
        auto set = [fill](float v) { if (UIImage* f = fill.Get()) f->SetFillAmount(v); };
        // The previous tween is stopped first, or two of them would write the same fill amount
        // when rewards are taken in quick succession.
        bar_->Kill();
        if (p > 1) {
            // Past the top level: a full bar, then the excess again from empty.
            *bar_ = Tweens().Sequence()
                        .Append(Tweens().Float(bar->fillAmount, 1, 1, set))
                        .AppendCallback([set] { set(0); })
                        .Append(Tweens().Float(0, p - 1, p * 1.5f, set));
        } else {
            *bar_ = Tweens().Float(bar->fillAmount, p, p * 1.5f, set);
        }
        bar_->UnscaledTime();
    }
    CheckGift(level);
    if (auto* label = UI::Find<UIText>(gameObject(), textLevel)) {
        // Below the first level's experience a player has no level yet: "Level 0" read as a fault.
        if (level == 0) {
            label->SetText("Beginner");
            LineTable::Draw(label, Lines::PlayerLevelNone);
        } else {
            label->SetText("Level " + std::to_string(level));
            LineTable::Draw(label, Lines::LevelCaption, level);
        }
    }
}

void PageAchievement::CheckGift(int level) {
    // Only a rise above the last level seen counts. Going from 2 to 3 offers a gift and stores 3,
    // so more experience within level 3 does not offer it again.
    if (oldLevel >= level) return;
    oldLevel = level;
    if (GameObject* b = gameObject()->FindChild(btnGift)) b->SetActive(true);
    if (DataManager::Instance) DataManager::Instance->BonusAchivement = true;
    for (const LevelMonkey& l : Achievements::listLevel)
        if (l.numberLevel == level) {
            SetItemGift(GiftSprite(l.typeReward), l.numberReward);
            return;
        }
}

std::string PageAchievement::GiftSprite(TypeRewardLevel kind) { return Prizes::Sprite(kind); }

void PageAchievement::SetItemGift(const std::string& sprite, int number) {
    if (auto* gift = UI::Find<PageGift>(gameObject(), Popup_Gift)) gift->SetItemReward(sprite, number);
}

void PageAchievement::RewardComplete() {
    // The level is read again rather than passed on from CheckGift, so the prize is that of the
    // level held when the animation ends. A level without an entry in listLevel grants nothing.
    const int level = Achievements::GetLevelNow();
    for (const LevelMonkey& l : Achievements::listLevel)
        if (l.numberLevel == level) {
            Prizes::Grant(l.typeReward, l.numberReward);
            return;
        }
}

void PageAchievement::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"textTitlePage", &textTitlePage}, {"textLevel", &textLevel},
                                     {"btnExit", &btnExit}, {"btnPurchase", &btnPurchase},
                                     {"Popup_Gift", &Popup_Gift}, {"btnGift", &btnGift},
                                     {"lineLevel", &lineLevel}, {"textExp", &textExp}, {"taskList", &taskList}});
}

/*
 * Shows the levels one page at a time and starts the chosen one. Start picks the opening page,
 * works out the page count, makes the indicators once and fills the slots; the paging buttons then
 * change pageSelect and rerun FillLevels and ShowIndicators. The button in slot 0 survives each
 * change as the template, while those in the other slots are destroyed and copied afresh. A chosen
 * level goes into Modules::levelRun, and Modules::dataLevel, where -1 means locked, decides
 * between the locked box and the loading scene.
 */
#include "ui/PageChapter.h"

#include <cmath>

#include "core/ChapterLook.h"
#include "core/Modules.h"
#include "core/NumberFormat.h"
#include "core/PopupActions.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Settings.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "ui/BoxLevelWar.h"
#include "ui/ButtonChapter.h"
#include "ui/LoadingSceneManager.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(PageChapter);

namespace {
void Show(const Handle<GameObject>& g, bool shown) {
    if (GameObject* o = g.Get()) o->SetActive(shown);
}

// The level button in a slot, if the slot holds one still standing.
GameObject* ButtonIn(GameObject* slot) {
    for (size_t i = 0; i < slot->childCount(); ++i) {
        GameObject* c = slot->GetChild(i);
        if (!c->IsDestroyPending() && c->GetComponent<ButtonChapter>()) return c;
    }
    return nullptr;
}
}  // namespace

void PageChapter::Awake() {
    // The first page to wake keeps the role; a later one does not replace it.
    if (!Instance) Instance = this;
}

void PageChapter::OnDestroy() {
    // Only the registered page clears the pointer, so destroying a second one leaves it intact.
    if (Instance == this) Instance = nullptr;
}

void PageChapter::Start() {
    CheckShowPopupRate();
    if (UIButton* watch = btnWatch.Get()) watch->SetUpEvent([] { PopupActions::Click(); });
    Show(boxLevelWar, false);
    // Order matters from here: MakeIndicators needs maxPageLevel, and FillLevels needs both
    // pageSelect and maxPageLevel to recognise the last page.
    FindStartPage();
    // 72 levels at 12 a page give 6, and 73 would give 7. The cast to double keeps the division
    // from dropping the remainder before it is rounded up.
    maxPageLevel = static_cast<int>(std::ceil(static_cast<double>(Modules::totalLevel) / Modules::numLevelPerPage));
    MakeIndicators();
    ShowIndicators();
    FillLevels();
    ShowItems();
}

void PageChapter::Update() {
    if (!Input::BackKeyDown()) return;
    GameObject* box = boxLevelWar.Get();
    // The box is tested first, so with the rating popup open as well, one press closes just the
    // box.
    if (box && box->activeSelf()) {
        PlayBoxState(box, "MessageBoxClose");
        PopupActions::Click();
    } else if (PopupRate && PopupRate->activeSelf()) {
        Show(PopupRate, false);
        PopupActions::Click();
    } else {
        ButHomeClick();
    }
}

void PageChapter::FindStartPage() {
    // Stays 1 when no level is locked, which opens page 1.
    levelSelect = 1;
    const auto& levels = Modules::dataLevel;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == -1) {
            // The index counts from 0, so this is the number of the level just before the locked
            // one. With level 14 locked first, i is 13 and the page is 2; with level 13 locked
            // first, i is 12 and the page is 1.
            levelSelect = static_cast<int>(i);
            break;
        }
    pageSelect = static_cast<int>(std::ceil(static_cast<double>(levelSelect) / Modules::numLevelPerPage));
    // Level 1 locked (a save that says so) would give page 0.
    if (pageSelect < 1) pageSelect = 1;
}

void PageChapter::MakeIndicators() {
    GameObject* list = containList.Get();
    if (!list || list->childCount() == 0) return;
    const GameObject* tmpl = list->GetChild(0);
    // The template itself is the first dot, so 6 pages need 5 copies. A second call would add more
    // dots, which is why only Start makes them.
    for (int i = 1; i < maxPageLevel; ++i) GameObject::Instantiate(tmpl, list);
    // A row centred on the template's place, a dot and a gap apart.
    const auto* first = tmpl->GetComponent<UIRect>();
    if (!first) return;
    const float step = first->sizeDelta.x * 1.5f;
    // Computed before the loop because the loop moves the template too. Six dots 20 wide around x
    // = 0 have a step of 30 and run from -75 to 75.
    const float left = first->anchoredPosition.x - step * static_cast<float>(list->childCount() - 1) / 2;
    for (size_t i = 0; i < list->childCount(); ++i)
        if (auto* r = list->GetChild(i)->GetComponent<UIRect>())
            r->anchoredPosition = {left + step * static_cast<float>(i), first->anchoredPosition.y};
}

void PageChapter::ShowIndicators() {
    if (GameObject* list = containList.Get())
        for (size_t i = 0; i < list->childCount(); ++i) {
            GameObject* dot = list->GetChild(i);
            if (dot->childCount() > 0) dot->GetChild(0)->SetActive(pageSelect == static_cast<int>(i) + 1);
        }
    // The English title is the fallback for when the line table draws nothing.
    if (UIText* title = txtTitle.Get())
        if (!LineTable::Draw(title, Lines::ChapterTitle, pageSelect)) title->SetText("CHAPTER " + std::to_string(pageSelect));
}

void PageChapter::FillLevels() {
    GameObject* contain = containLevel.Get();
    if (!contain || contain->childCount() == 0) return;
    const int per = Modules::numLevelPerPage;
    // The last page takes the remainder: 70 levels at 12 a page make 6 pages, the last with 70 -
    // 60 = 10.
    const int count = pageSelect == maxPageLevel ? Modules::totalLevel - per * (maxPageLevel - 1) : per;
    // Starts at slot 1 to spare the template. Destroyed buttons linger until the frame ends, and
    // ButtonIn skips them, so old and new ones in a slot are not confused.
    for (size_t s = 1; s < contain->childCount(); ++s)
        if (GameObject* old = ButtonIn(contain->GetChild(s))) GameObject::Destroy(old);
    GameObject* tmpl = ButtonIn(contain->GetChild(0));
    if (!tmpl) {
        Log::Error("PageChapter: slot 0 of '" + contain->name + "' holds no level button to copy");
        return;
    }
    for (int k = 0; k < count && static_cast<size_t>(k) < contain->childCount(); ++k) {
        // Copies are taken after the template was set up for the page's first level, so each needs
        // its own number and a fresh CallStart.
        GameObject* button = k == 0 ? tmpl : GameObject::Instantiate(tmpl, contain->GetChild(static_cast<size_t>(k)));
        auto* level = button->GetComponent<ButtonChapter>();
        // On page 3 the slot with k = 4 gets 4 + 12 * 2 + 1 = level 29.
        level->codeLevel = k + per * (pageSelect - 1) + 1;
        level->levelControll = this;
        level->CallStart();
    }
    if (GameObject* page = contain->parent())
        if (auto* anim = page->GetComponent<UIAnimation>()) anim->Play("TriPlay");
    // The page's first level decides the look of the whole page: level 13 for page 2.
    ChapterLooks::DressScreenBackdrop(backdrop.Get(), ChapterLooks::OfLevel(per * (pageSelect - 1) + 1));
}

void PageChapter::ShowItems() {
    if (UIText* coin = txtCoin.Get()) coin->SetText(FormatThousands(Modules::totalCoin));
    const DataManager* data = DataManager::Instance;
    for (size_t i = 0; i < ListItem.size(); ++i) {
        GameObject* item = ListItem[i].Get();
        if (!item || item->childCount() < 2) continue;
        auto* label = item->GetChild(1)->GetComponent<UIText>();
        const auto* items = data ? &data->shopModel.shop_Items : nullptr;
        // Without a DataManager, or with more counters than shop items, the label reads x0.
        if (label) label->SetText("x" + std::to_string(items && i < items->size() ? (*items)[i].having : 0));
    }
}

std::vector<GameObject*> PageChapter::LevelButtons() const {
    std::vector<GameObject*> out;
    if (GameObject* contain = containLevel.Get())
        for (size_t s = 0; s < contain->childCount(); ++s)
            if (GameObject* b = ButtonIn(contain->GetChild(s))) out.push_back(b);
    return out;
}

void PageChapter::ButNextClick() {
    pageSelect = pageSelect + 1 > maxPageLevel ? 1 : pageSelect + 1;
    FillLevels();
    ShowIndicators();
    PopupActions::Click();
}

void PageChapter::ButBackClick() {
    pageSelect = pageSelect - 1 <= 0 ? maxPageLevel : pageSelect - 1;
    FillLevels();
    ShowIndicators();
    PopupActions::Click();
}

void PageChapter::ButHomeClick() {
    LoadingSceneManager::LoadingScene(SCENE_TYPE::Menu);
    PopupActions::Click();
}

void PageChapter::ButShopClick() {
    LoadingSceneManager::LoadingScene(SCENE_TYPE::Shop);
    PopupActions::Click();
}

void PageChapter::ButPurchaseClick() { LoadingSceneManager::LoadingShopFromAddCoin(PAGE_SHOP::Pack); }

// Level numbers start at 1 and the list at 0. A number outside the list counts as locked, and that
// is checked before indexing: with 72 entries, both 0 and 73 are locked.
static bool LevelLocked(int lv) {
    const auto& levels = Modules::dataLevel;
    return lv < 1 || static_cast<size_t>(lv) > levels.size() || levels[static_cast<size_t>(lv - 1)] == -1;
}

void PageChapter::OpenLockedBox(int lv) {
    GameObject* box = boxLevelWar.Get();
    if (!box) return;
    box->SetActive(true);
    if (auto* war = box->GetComponent<BoxLevelWar>(); war && !Modules::listTextFont.empty()) {
        LineTable::Draw(war->textTitle.Get(), Lines::LevelCaption, lv);
        // Names the level before the locked one: for level 14 the text is given 13.
        LineTable::Draw(war->textContent.Get(), Lines::LevelLocked, lv - 1);
    }
    PlayBoxState(box, "MessageBoxOpen");
}

// Opens the box for a locked level, but for an open one only records the number and clicks;
// Level_Select is the method that starts a run.
void PageChapter::ButLevelClick(int level) {
    Modules::levelRun = level;
    if (Modules::dataLevel.empty()) return;
    if (LevelLocked(level)) OpenLockedBox(level);
    PopupActions::Click();
}

void PageChapter::Level_Select(int lv) {
    Modules::levelRun = lv;
    if (Modules::dataLevel.empty()) return;
    if (LevelLocked(lv)) {
        OpenLockedBox(lv);
    } else {
        // Cleared before the scene change, so the run that follows is a level and not an endless
        // one.
        Modules::runEndless = false;
        if (GameObject* mask = PanelMask.Get()) {
            mask->SetActive(true);
            if (auto* anim = mask->GetComponent<UIAnimation>()) anim->Play("Close");
        }
        // The Loading scene goes on to Play by itself.
        SceneManager::LoadScene(Key_Const::Loading);
    }
    PopupActions::Click();
}

void PageChapter::CheckShowPopupRate() {
    DataManager* data = DataManager::Instance;
    // Rate is a one-time request, cleared as soon as the popup shows so that coming back here does
    // not repeat it; rateApp suppresses the popup for good.
    if (data && data->Rate && !Modules::rateApp) {
        Show(PopupRate, true);
        data->Rate = false;
    }
    if (UIButton* exit = btnExit_Rate.Get())
        exit->SetUpEvent([this] {
            Show(PopupRate, false);
            PopupActions::Click();
        });
    if (UIButton* ok = btnOk_Rate.Get()) ok->SetUpEvent([this] { ButRateClick(); });
}

void PageChapter::ButRateClick() {
    PopupActions::Click();
    const DataManager* data = DataManager::Instance;
    Device::OpenURL(Settings::GetString("storeLinkGame") + (data ? data->LinkAppAndroid : std::string()));
    // The reward comes once: the popup never asks again after this.
    if (!Modules::rateApp) {
        // Set before the coins are added, so another press opens the store again but pays nothing.
        Modules::rateApp = true;
        SaveLoad::SaveRateApp();
        Modules::totalCoin += PageChapterDefaults::rateReward;
        SaveLoad::SaveTotalCoin();
        ShowItems();
    }
    Show(PopupRate, false);
}

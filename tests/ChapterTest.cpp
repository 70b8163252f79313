// The chapter screen on the real "Chapter" scene: the page it opens on, paging, what a
// level button shows, the locked-level box, starting a level and the rating reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ChapterLook.h"
#include "core/Modules.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Settings.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "tests/FreshGame.h"
#include "tests/ServicesTestSupport.h"
#include "ui/BoxLevelWar.h"
#include "ui/ButtonChapter.h"
#include "ui/PageChapter.h"
#include "ui/UIButton.h"

namespace {
// Levels 1..open-1 won with `stars`, level `open` open, the rest locked.
std::vector<int> Progress(int open, int stars = 3) {
    // -1 is locked, 0 is open but not won, and 1 to 3 are the stars of a won level. Progress(3)
    // gives 3, 3, 0 and then -1 up to level 72.
    std::vector<int> levels(72, -1);
    for (int i = 0; i < 72 && i < open; ++i) levels[static_cast<size_t>(i)] = i + 1 == open ? 0 : stars;
    return levels;
}

// Opens the real scene on a given progress and reads back what the page shows. The progress lives
// in static fields of Modules, which outlast a scene, so a test sets them before opening and the
// teardown puts back those that starting a level changes.
struct ChapterTest : FreshGame {
    // The engine is reset first, so that the reset cannot wipe what the base fixture sets up.
    void SetUp() override {
        Engine::Reset();
        FreshGame::SetUp();
    }
    void TearDown() override {
        Engine::Reset();
        Modules::runEndless = false;
        Modules::levelRun = 1;
        FreshGame::TearDown();
    }
    // The progress must be in place before the scene loads, and the one frame lets the page start
    // and draw. The page belongs to the loaded scene, so take the pointer again after each call.
    static PageChapter* Open(const std::vector<int>& levels) {
        Modules::dataLevel = levels;
        SceneManager::LoadSceneNow("Chapter");
        Engine::Frame(1.0f / 60);
        return PageChapter::Instance;
    }
    // Level numbers in the order of the grid, so comparing with a range checks the order as well
    // as the content.
    static std::vector<int> Shown(const PageChapter& page) {
        std::vector<int> codes;
        for (const GameObject* b : page.LevelButtons()) codes.push_back(b->GetComponent<ButtonChapter>()->codeLevel);
        return codes;
    }
    // The page whose indicator is lit, counted from 1. No lit indicator gives 0; two or more give
    // -1, so a mark left behind on the old page fails the comparison.
    static int Marked(const PageChapter& page) {
        const GameObject* list = page.containList.Get();
        int marked = 0;
        for (size_t i = 0; i < list->childCount(); ++i)
            if (list->GetChild(i)->GetChild(0)->activeSelf()) marked = marked ? -1 : static_cast<int>(i) + 1;
        return marked;
    }
    // Searches only the page now shown; a level of another page gives null.
    static const ButtonChapter* Button(const PageChapter& page, int level) {
        for (const GameObject* b : page.LevelButtons())
            if (b->GetComponent<ButtonChapter>()->codeLevel == level) return b->GetComponent<ButtonChapter>();
        return nullptr;
    }
};

// Both ends are included.
std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}
}  // namespace

TEST_F(ChapterTest, OpensOnThePageOfTheFirstLockedLevel) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        int page;
    };
    // The page opened is the one holding the last level before the first locked one. With 12 open,
    // level 13 is the first locked and belongs to page 2, yet page 1 opens; with 13 open it is
    // page 2. When nothing is locked, page 1 opens.
    const Case cases[] = {
        {"fresh game", Progress(1), 1},
        {"1 to 14 open", Progress(14), 2},
        {"1 to 12 open, 13 locked", Progress(12), 1},
        {"1 to 13 open", Progress(13), 2},
        {"all open", std::vector<int>(72, 2), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageChapter* page = Open(c.levels);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->pageSelect, c.page);
        EXPECT_EQ(page->maxPageLevel, 6);
        EXPECT_EQ(page->containList->childCount(), 6u);
        EXPECT_EQ(Marked(*page), c.page);
        // Twelve levels to a page: page 2 shows 24 - 11 = 13 up to 24.
        EXPECT_EQ(Shown(*page), Range(12 * c.page - 11, 12 * c.page));
    }
}

TEST_F(ChapterTest, PagingWrapsAroundAndRedrawsGridAndIndicators) {
    PageChapter* page = Open(Progress(1));
    // Back from page 1 goes to page 6, and next from there returns to page 1. Locked chapters can
    // be paged to as well, since only level 1 is open here.
    page->ButBackClick();
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(page->pageSelect, 6);
    EXPECT_EQ(Marked(*page), 6);
    EXPECT_EQ(Shown(*page), Range(61, 72));
    page->ButNextClick();
    // A frame passes before the grid is read, so that the buttons of the old page have gone.
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(page->pageSelect, 1);
    EXPECT_EQ(Shown(*page), Range(1, 12)) << "the buttons of the page left are gone";
    page->ButNextClick();
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(Shown(*page), Range(13, 24));
    EXPECT_EQ(page->txtTitle->text, "CHAPTER 2");
}

// Each page stands before its own chapter's backdrop, paging back and forth.
TEST_F(ChapterTest, EachPageShowsItsChaptersBackdrop) {
    PageChapter* page = Open(Progress(1));
    // Collects the pictures under the camera, inactive ones included, so a backdrop merely hidden
    // instead of replaced would show up as an extra entry.
    auto worn = [] {
        std::vector<std::string> sprites;
        for (const SpriteRenderer* r : Camera::main()->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
            sprites.push_back(r->sprite);
        return sprites;
    };
    // Each round checks first and pages on afterwards, so the sixth click has already wrapped
    // round to page 1 when the loop ends.
    for (int chapter : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(chapter);
        const ChapterLook& look = ChapterLooks::All()[static_cast<size_t>(chapter - 1)];
        // The page wears the first and third backdrop pictures of a look, in that order; the
        // second is not used here.
        EXPECT_EQ(worn(), (std::vector<std::string>{look.backdrop[0], look.backdrop[2]}));
        page->ButNextClick();
        Engine::Frame(1.0f / 60);
    }
    EXPECT_EQ(worn().front(), ChapterLooks::All()[0].backdrop[0]) << "round to the first page";
    page->ButBackClick();
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(worn().front(), ChapterLooks::All()[5].backdrop[0]) << "back round to the last";
}

TEST_F(ChapterTest, ALevelButtonShowsItsStarsAndWhetherItIsOpen) {
    // Levels 1 to 4 cover each possible open state, and level 5 stands for the locked ones.
    std::vector<int> levels(72, -1);
    levels[0] = 3;
    levels[1] = 2;
    levels[2] = 1;
    levels[3] = 0;
    const PageChapter* page = Open(levels);
    // holder says whether the row of stars is shown at all, filled how many of them are lit. The
    // stars are counted only when the row is shown.
    struct Case {
        int level;
        bool holder;
        int filled;
        bool locked;
    };
    for (const Case& c : {Case{1, true, 3, false}, Case{2, true, 2, false}, Case{3, true, 1, false},
                          Case{4, false, 0, false}, Case{5, false, 0, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const ButtonChapter* b = Button(*page, c.level);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->levelName->text, "Level " + std::to_string(c.level));
        const GameObject* holder = b->starContain.Get();
        EXPECT_EQ(holder->activeSelf(), c.holder);
        if (c.holder) {
            int filled = 0;
            // The first child of each star is its lit picture, so adding up the active ones counts
            // the stars won.
            for (size_t k = 0; k < holder->childCount(); ++k) filled += holder->GetChild(k)->GetChild(0)->activeSelf();
            EXPECT_EQ(filled, c.filled);
        }
        EXPECT_EQ(b->lock->activeSelf(), c.locked);
        EXPECT_EQ(b->playMark->activeSelf(), !c.locked && !c.holder) << "the play mark on an open level not won yet";
        EXPECT_EQ(b->gameObject()->GetComponentsInChildren<UIText>(true).size(), 1u) << "the caption alone names the level";
        EXPECT_EQ(b->butClick->sprite, c.locked ? b->bgDisable : b->bgEnable);
    }
}

TEST_F(ChapterTest, ALockedLevelOpensTheBoxNamingTheLevelToFinishFirst) {
    PageChapter* page = Open(Progress(14));  // opens on page 2, which holds level 20
    // Created once the page is open, so the event list compared below holds just what the click
    // sends.
    ServicesForTest services;
    const ButtonChapter* locked = Button(*page, 20);
    ASSERT_NE(locked, nullptr);
    // The lookup returns a const pointer for reading, but the click handler changes state.
    const_cast<ButtonChapter*>(locked)->ButLevelClick();
    Engine::Frame(1.0f / 60);
    GameObject* box = page->boxLevelWar.Get();
    ASSERT_TRUE(box->activeSelf());
    auto* war = box->GetComponent<BoxLevelWar>();
    EXPECT_EQ(war->textTitle->text, LineTable::Get(Lines::LevelCaption, 20)->text);
    // The box names the level just before the one pressed, 19, although 14 is the one waiting to
    // be won.
    EXPECT_EQ(war->textContent->text, LineTable::Get(Lines::LevelLocked, 19)->text);
    EXPECT_NE(war->textContent->text.find("19"), std::string::npos);
    EXPECT_EQ(services.host->events, std::vector<std::string>{"play_level_20"});
    // The pressed level is stored even though it is locked and no scene change follows.
    EXPECT_EQ(Modules::levelRun, 20);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Chapter");

    war->ButCloseClick();
    // Half a second is allowed for the box to close.
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0f / 60);
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(ChapterTest, AnOpenLevelStartsThroughTheLoadingScreen) {
    PageChapter* page = Open(Progress(3));
    // Set to true first, so that the check at the end proves that starting a level turns the
    // endless run off.
    Modules::runEndless = true;
    page->Level_Select(3);
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Loading");
    EXPECT_EQ(Modules::levelRun, 3);
    EXPECT_FALSE(Modules::runEndless);
}

TEST_F(ChapterTest, ItemCountersShowTheStock) {
    // The stock is set before the page opens, for the counters to show it. The magnet is counter 0
    // and the revival counter 3; counter 1 belongs to an item nobody stocked.
    Modules::totalMagnet = 3;
    Modules::totalReborn = 12;
    const PageChapter* page = Open(Progress(1));
    ASSERT_EQ(page->ListItem.size(), 4u);
    auto count = [&](size_t i) { return page->ListItem[i]->GetChild(1)->GetComponent<UIText>()->text; };
    EXPECT_EQ(count(0), "x3");
    EXPECT_EQ(count(1), "x0");
    EXPECT_EQ(count(3), "x12");
}

TEST_F(ChapterTest, RatingFromThePopupGivesAThousandBananasOnce) {
    Modules::totalCoin = 50;
    // This is a request to the page: opening it shows the popup and clears the flag, so the next
    // visit does not ask again.
    manager->Rate = true;
    PageChapter* page = Open(Progress(4));
    ASSERT_TRUE(page->PopupRate->activeSelf());
    EXPECT_FALSE(manager->Rate);
    // Addresses opened earlier are cleared, so the count of one below belongs to this press.
    Device::ClearOpenedURLs();
    page->btnOk_Rate->ClickEvent.Invoke();
    ASSERT_EQ(Device::OpenedURLs().size(), 1u);
    EXPECT_EQ(Device::OpenedURLs()[0], Settings::GetString("storeLinkGame") + manager->LinkAppAndroid);
    EXPECT_FALSE(page->PopupRate->activeSelf());
    // 50 and the reward of 1000 make 1050, which the counter shows with a thousands separator.
    EXPECT_EQ(Modules::totalCoin, 1050);
    EXPECT_EQ(page->txtCoin->text, "1,050");
    EXPECT_TRUE(Modules::rateApp);
    page->btnOk_Rate->ClickEvent.Invoke();  // a second press (the popup reopened by hand) gives nothing more
    EXPECT_EQ(Modules::totalCoin, 1050);

    // Stored: after a restart the level-complete screen's request no longer opens it.
    Device::ClearOpenedURLs();
    Restart();
    EXPECT_TRUE(Modules::rateApp);
    EXPECT_EQ(Modules::totalCoin, 1050);
    // The request is raised again, so what keeps the popup closed this time is the stored rateApp.
    manager->Rate = true;
    page = Open(Progress(4));
    EXPECT_FALSE(page->PopupRate->activeSelf());
}

TEST_F(ChapterTest, TheBackKeyClosesWhatIsOnTopThenGoesHome) {
    // Sends one back key and then runs a third of a second, enough for a box to close or a scene
    // to change before the next check.
    auto back = [] {
        KeyEvent k;
        k.name = "Escape";
        k.isBack = true;
        Input::SendKey(k);
        for (int i = 0; i < 20; ++i) Engine::Frame(1.0f / 60);
    };
    manager->Rate = true;
    PageChapter* page = Open(Progress(1));
    ASSERT_TRUE(page->PopupRate->activeSelf());
    back();
    EXPECT_FALSE(page->PopupRate->activeSelf());
    // Only level 1 is open, so choosing level 5 brings up the locked-level box.
    page->Level_Select(5);
    ASSERT_TRUE(page->boxLevelWar->activeSelf());
    back();
    EXPECT_FALSE(page->boxLevelWar->activeSelf());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Chapter");
    // Each press closed one thing and stayed on the screen; with nothing left on top, this one
    // leaves for the menu.
    back();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
}

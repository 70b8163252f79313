/*
 * Drives the in-run screen through its fixture and checks its labels, countdown, stars, panels and
 * popups. A test sets the Modules state that describes the run, calls Start to bring the page up,
 * then acts through page methods, button clicks or key events. What the page did is read back from
 * widgets, from Time::timeScale and from stored counts. Modules and Time are shared by the whole
 * program, so the run's kind and level must be chosen before Start. Animations and key presses
 * need frames to pass before their effect is checked.
 */
#include <gtest/gtest.h>

#include "localization/Lines.h"

#include <algorithm>

#include "core/PagePlay.h"
#include "platform/engine/Input.h"
#include "persistence/SaveLoad.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "player/HeroPrefab.h"
#include "player/PlayerController.h"
#include "shop/ButtonUseItem.h"
#include "tests/PlayScreenFixture.h"
#include "ui/UIButton.h"

namespace {
// Only queues the press with the engine's input and runs no frame itself; callers step frames
// before checking the result.
void PressBack() {
    KeyEvent k;
    k.name = "Escape";
    k.isBack = true;
    Input::SendKey(k);
}

// Scale is the measure of the countdown's pop-in: 0 is away, 1 is fully shown.
float TimerScale(const PagePlay& page) { return page.containTimer->transform().localScale().x; }
// Tells a fresh pop-in from a countdown that simply stays up, which the scale alone can't do,
// since it is 1 in both once settled.
bool TimerTweening(const PagePlay& page) { return Tweens().IsTweening(&page.containTimer->transform()); }
}  // namespace

TEST_F(PlayScreenFixture, ProgressLabelsShowTheWholePercentAndTwoDigitsOfTheFraction) {
    Start();
    struct Case {
        float progress;
        const char* whole;
        const char* fraction;
    };
    // Digits are cut, not rounded: 45.678 gives "45" and ".67". The fraction keeps its leading
    // zero, so 7.05 reads ".05" and not ".5". Values over the top are held at 100, so 130 shows no
    // fraction.
    const Case cases[] = {
        {0, "0", ".00"},     {45.5f, "45", ".50"}, {45.678f, "45", ".67"}, {100, "100", ".00"},
        {130, "100", ".00"}, {7.05f, "7", ".05"},  {3.0001f, "3", ".00"},
    };
    for (const Case& c : cases) {
        page->UpdateProcess(c.progress);
        EXPECT_EQ(page->labelProcess->text, c.whole) << c.progress;
        EXPECT_EQ(page->labelProcessDecimal->text, c.fraction) << c.progress;
        EXPECT_FLOAT_EQ(page->numProcess, std::min(c.progress, 100.0f));
    }
}

TEST_F(PlayScreenFixture, CountersShowOnTheirLabels) {
    Start();
    EXPECT_EQ(page->labelCoin->text, "x0");
    page->UpdateCoin(3);
    // Coins are added to the running count, 3 + 2 = 5, while the distance below is given as a
    // total.
    page->UpdateCoin(2);
    EXPECT_EQ(page->numCoin, 5);
    EXPECT_EQ(page->labelCoin->text, "x5");
    page->UpdateMetter(1234567);
    EXPECT_EQ(page->labelMetter->text, "1,234,567m");
    // The full image waits for exactly 1; a nearly full bar must not light it early.
    page->UpdateSuft(0.999f);
    EXPECT_FALSE(page->suftFullImage->enabled());
    page->UpdateSuft(1);
    EXPECT_TRUE(page->suftFullImage->enabled());
    EXPECT_FLOAT_EQ(page->suftFillImage->fillAmount, 1);
}

// Needs a run that is already moving: a campaign start leaves Time::timeScale at 0 behind its
// panel, and the countdown would not advance.
TEST_F(PlayScreenFixture, CountdownPopsInOnlyWhenIdleAndStandsStillWhilePaused) {
    Modules::runEndless = true;  // running at once
    Start();
    EXPECT_EQ(TimerScale(*page), 0);

    page->UpdateTimer(2, ItemType::Rhino);
    EXPECT_TRUE(TimerTweening(*page));
    // Long enough for the pop-in to finish, short enough that the 2 seconds have not run out.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(TimerScale(*page), 1);
    EXPECT_EQ(page->timerIcon->sprite, page->transformSprites[0]);
    EXPECT_FALSE(page->timerThird->activeSelf());

    // A second power-up while the first counts: new icon and time, no second pop-in.
    page->UpdateTimer(3, ItemType::Skateboard);
    EXPECT_FALSE(TimerTweening(*page));
    EXPECT_EQ(page->timerIcon->sprite, page->transformSprites[1]);
    EXPECT_FLOAT_EQ(page->timerFill->fillAmount, 1);
    // Half of the new 3 seconds, so the fill should be near 1 - 1.5 / 3 = 0.5. The wide bounds
    // below leave room for frame steps. Had the first 2 second countdown been kept, it would be
    // almost or wholly empty by now.
    Seconds(1.5f);
    EXPECT_GT(page->timerFill->fillAmount, 0.4f);
    EXPECT_LT(page->timerFill->fillAmount, 0.7f);

    // A second of unpaused time would take a third off the fill, so an equal value proves that it
    // is frozen.
    Time::timeScale = 0;
    const float held = page->timerFill->fillAmount;
    Seconds(1);
    EXPECT_FLOAT_EQ(page->timerFill->fillAmount, held);
    Time::timeScale = 1;

    Seconds(3);  // ran out and shrank away
    EXPECT_FALSE(page->TimerRunning());
    EXPECT_FLOAT_EQ(TimerScale(*page), 0);

    page->UpdateTimer(2, ItemType::Magnet);  // a kind without an icon keeps the last one
    EXPECT_TRUE(TimerTweening(*page));
    EXPECT_EQ(page->timerIcon->sprite, page->transformSprites[1]);
    page->UpdateTimer(0, ItemType::None);  // the power-up ended: away at once, no pop-in
    EXPECT_FALSE(page->TimerRunning());
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(TimerScale(*page), 0);
}

TEST_F(PlayScreenFixture, ThreeStarsLightInOrderAndAFourthDoesNothing) {
    Modules::levelRun = 2;
    Start();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(LitStar(i)->activeSelf());
    // The fourth call goes past the last star: the count stays at 3 and the three lit stars stay
    // lit.
    for (int n = 1; n <= 4; ++n) {
        page->UpdateStar();
        EXPECT_EQ(page->numStarNow, std::min(n, 3));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(LitStar(i)->activeSelf(), i < n) << "after " << n << ", star " << i;
    }
    EXPECT_TRUE(LitStar(2)->GetComponent<UIAnimation>()->IsPlaying("StarPlay"));
}

TEST_F(PlayScreenFixture, CampaignLevelWaitsBehindItsInformationPanel) {
    // A level after the first, so the tutorial does not open on top of the information panel.
    Modules::levelRun = 2;
    Start();
    EXPECT_TRUE(Shown(page->InfoMap));
    EXPECT_FALSE(Shown(page->PanelTutorial));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(Shown(page->containStar));
    EXPECT_FALSE(Shown(page->containMetter));
    // Clicking through the button's event also proves that the page has hooked its handler up to
    // it.
    page->BtnStartGame->ClickEvent.Invoke();
    EXPECT_FALSE(Shown(page->InfoMap));
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(PlayScreenFixture, EndlessRunStartsAtOnceWithTheDistance) {
    Modules::runEndless = true;
    Start();
    EXPECT_FALSE(Shown(page->InfoMap));
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Shown(page->containStar));
    EXPECT_FALSE(Shown(page->containProcess));
    EXPECT_TRUE(Shown(page->containMetter));
    EXPECT_EQ(page->labelMetter->text, "0m");
}

TEST_F(PlayScreenFixture, InformationPanelListsTheLevelsGoalsOnce) {
    // Must come before the panel is filled. The banana goal has a line with words here; the barrel
    // goal has none and falls back to its type name and number, "BreakBarrel 2".
    LoadGoalLines();
    Modules::levelRun = 4;
    Start();
    // The scene installs the shipped goals; these replace them.
    Modules::listTask = {{4, {{TypeTaskLevel::CollectBanana, 150}, {TypeTaskLevel::BreakBarrel, 2}}},
                         {4, {{TypeTaskLevel::KillNative, 9}}}};
    for (int shown = 0; shown < 2; ++shown) {  // shown again, the rows are not doubled
        page->ShowInforMap();
        Frames(1);
        auto* box = page->InfoMap->GetComponent<BoxLevelInfo>();
        // Level 4 has two lists, and the rows come from the first alone: two goals, with the
        // KillNative one of the second list absent.
        EXPECT_EQ(Modules::indexTaskLevel, 0) << "the first list of the level";
        EXPECT_EQ(box->textLevel->text, "Level 4");
        const auto rows = box->Rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]->GetComponentInChildren<UIText>()->text, "Collect 150 bananas");
        EXPECT_EQ(rows[1]->GetComponentInChildren<UIText>()->text, "BreakBarrel 2");
        // Rows step down in y in the order of the goals.
        EXPECT_LT(rows[1]->GetComponent<UIRect>()->anchoredPosition.y, rows[0]->GetComponent<UIRect>()->anchoredPosition.y);
        EXPECT_FALSE(box->containText->GetChild(0)->activeSelf()) << "the template stays hidden";
    }
}

TEST_F(PlayScreenFixture, WithoutALineTableThePanelShowsNoGoalsButTheyStillCount) {
    Modules::levelRun = 3;
    Start();
    EXPECT_TRUE(page->InfoMap->GetComponent<BoxLevelInfo>()->Rows().empty());
    // Stops the test here if no list was found, because the next line uses the index to read from
    // the list.
    ASSERT_GE(Modules::indexTaskLevel, 0);
    EXPECT_EQ(Modules::listTask[Modules::indexTaskLevel].level, 3);
    EXPECT_EQ(page->InfoMap->GetComponent<BoxLevelInfo>()->textLevel->text, "Level 3");
}

TEST_F(PlayScreenFixture, BackKeyPausesAndResumes) {
    Modules::levelRun = 2;
    Start();
    // Leaves the information panel first; otherwise time would already stand at 0 and the pause
    // could not be told from it.
    page->ButStartGame();
    PressBack();
    Frames(1);
    EXPECT_TRUE(Shown(page->boxPause));
    EXPECT_EQ(Time::timeScale, 0);
    Frames(3);  // held, nothing more happens
    EXPECT_TRUE(Shown(page->boxPause));
    PressBack();
    // Gives the box time to close before it is checked.
    Frames(30);
    EXPECT_FALSE(Shown(page->boxPause));
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(PlayScreenFixture, GoingToTheBackgroundDuringTheInformationPanelOpensThePauseBoxOverIt) {
    Modules::levelRun = 2;
    Start();
    Engine::SetApplicationPaused(true);
    EXPECT_TRUE(Shown(page->boxPause));
    EXPECT_TRUE(Shown(page->InfoMap));
    GameObject* canvas = page->gameObject();
    // Later children of the canvas draw over earlier ones, so position decides what is on top.
    // Both start at 0, so if neither is found the comparison below fails instead of passing by
    // accident.
    size_t info = 0, pause = 0;
    for (size_t i = 0; i < canvas->childCount(); ++i) {
        if (canvas->GetChild(i) == page->InfoMap.Get()) info = i;
        if (canvas->GetChild(i) == page->boxPause.Get()) pause = i;
    }
    EXPECT_GT(pause, info) << "the pause box draws over the panel";
    // Counted before the return to the front and compared after it, so that opening the box a
    // second time is caught even though it would look the same on screen.
    const size_t pauses = std::count(page->opened.begin(), page->opened.end(), PlayPopup::Pause);
    Engine::SetApplicationPaused(false);  // back in front: the box is already up
    EXPECT_EQ(std::count(page->opened.begin(), page->opened.end(), PlayPopup::Pause), pauses);
}

TEST_F(PlayScreenFixture, TutorialPagesShowOnTheFirstLevelAndCloseAfterTheLast) {
    // Makes room up to TutorialPage only; the page lines written next rely on their indices lying
    // below it. They are set before Start because the first page is already showing once it
    // returns.
    Modules::listTextFont.resize(Lines::TutorialPage + 1, ListTextFont{"-", 0});
    for (int i = 0; i < 4; ++i) Modules::listTextFont[Lines::TutorialFirst + i] = {"words " + std::to_string(i), 0};
    Modules::listTextFont[Lines::TutorialPage] = {"Page [?]", 0};
    Start();
    ASSERT_TRUE(Shown(page->PanelTutorial));
    EXPECT_TRUE(Shown(page->InfoMap));
    // The page count comes from the pictures, but words are set for four pages above; a further
    // picture needs a further line here.
    const int pages = static_cast<int>(page->listTutorial.size());
    for (int i = 0; i < pages; ++i) {
        EXPECT_TRUE(Shown(page->PanelTutorial)) << "page " << i;
        EXPECT_EQ(page->imgTutorial->sprite, page->listTutorial[i]);
        // Words for the picture, and which page of how many.
        EXPECT_EQ(page->txtTutorial->text, "words " + std::to_string(i));
        EXPECT_EQ(page->txtTutorialPage->text, "Page " + std::to_string(i + 1) + " / " + std::to_string(pages));
        // On the last page this same click closes the panel and puts numberImg back to 0 instead
        // of moving on.
        page->btnNextImg->ClickEvent.Invoke();
    }
    EXPECT_FALSE(Shown(page->PanelTutorial));
    EXPECT_EQ(page->numberImg, 0);
    EXPECT_TRUE(Shown(page->InfoMap)) << "the panel waits for the start button";
}

TEST_F(PlayScreenFixture, TutorialIsSkippedOrNotShownOnceDone) {
    Start();
    page->btnSkipTutorial->ClickEvent.Invoke();
    EXPECT_FALSE(Shown(page->PanelTutorial));
    // The second half needs a page that has not shown its tutorial yet, so the engine is reset and
    // the scene loaded anew. The done flag is set after that and before Start, which decides
    // whether the tutorial opens.
    Engine::Reset();
    SceneManager::LoadSceneNow("PlayScreenTest");
    Modules::firstTutorial = true;
    Start();
    EXPECT_FALSE(Shown(page->PanelTutorial));
}

TEST_F(PlayScreenFixture, ItemButtonsShowTheCountOrTheAddBadgeAndStoreTheCounts) {
    Modules::totalMagnet = 3;
    Modules::total2XBanana = 1234;
    Modules::totalProtect = 0;
    Modules::totalReborn = 0;
    Start();
    struct Expect {
        const char* label;
        bool badge;
    };
    const Expect expected[] = {{"x3", false}, {"x1,234", false}, {"x0", true}, {"x0", true}};  // TypeItemBuy order
    ASSERT_EQ(page->useItems.size(), 4u);
    for (const auto& b : page->useItems) {
        auto* item = b->GetComponent<ButtonUseItem>();
        // Looked up by the button's item type rather than its place in useItems, so the buttons
        // may be in any order.
        const Expect& e = expected[static_cast<int>(item->itemType)];
        EXPECT_EQ(item->label->text, e.label) << Name(item->itemType);
        EXPECT_EQ(item->btnAdd->activeSelf(), e.badge) << Name(item->itemType);
    }
    // The test only set the counts in memory; finding them in the store shows that the page saved
    // them.
    EXPECT_EQ(SaveLoad::LoadTotalMagnet(), 3);
    EXPECT_EQ(SaveLoad::LoadTotal2XBanana(), 1234);
}

TEST_F(PlayScreenFixture, PopupsOfTheRunOpenOverAFrozenGame) {
    Modules::runEndless = true;
    Start();
    struct Case {
        void (PagePlay::*open)();
        Handle<GameObject> PagePlay::*popup;
        float timeScale;
    };
    // Opening is paired with the popup it should show and the time scale it should leave. The
    // lucky spin slows the game almost to a stop instead of setting exactly 0.
    const Case cases[] = {
        {&PagePlay::ShowSaveLevel, &PagePlay::boxSaveMe, 0},
        {&PagePlay::ShowCompleteLevel, &PagePlay::formCompleteLevel, 0},
        {&PagePlay::ShowFailedLevel, &PagePlay::formFailedLevel, 0},
        {&PagePlay::ShowCompleteEndless, &PagePlay::formCompleteEndless, 0},
        {&PagePlay::ShowPopupLuckySpin, &PagePlay::PopupSpin, 0.00001f},
    };
    for (const Case& c : cases) {
        // Put back for each case, so a freeze left by the popup before can't pass for this one's.
        Time::timeScale = 1;
        (page->*c.open)();
        EXPECT_TRUE(Shown(page->*c.popup));
        EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale);
        (page->*c.popup)->SetActive(false);
    }
    Time::timeScale = 1;
    page->ShowCongrateLevel72();
    EXPECT_TRUE(Shown(page->PopupLevel60));
    EXPECT_EQ(Time::timeScale, 1) << "the run's own end decides what freezes";
}

TEST_F(PlayScreenFixture, BananasEatenUnderDoubleBananasCountTwiceOnTheCounterAndTowardTheGoal) {
    Modules::levelRun = 2;
    Start();
    Modules::listTask = {{2, {{TypeTaskLevel::CollectBanana, 7}}}};
    // Start has already picked goals for the level, so the panel is shown again to take up the
    // replaced list.
    page->ShowInforMap();
    auto* hero = BuildHero(nullptr)->GetComponent<PlayerController>();
    page->ButStartGame();
    EXPECT_EQ(hero->playerStates, PlayerStates::Run) << "the start button sets the hero off";
    Frames(1);
    hero->usingX2Banana = true;
    hero->EatBanana();
    // Two bananas at two each make 4, short of the 7 that the goal asks for, so no star yet.
    hero->EatBanana();
    EXPECT_EQ(page->labelCoin->text, "x4");
    EXPECT_EQ(page->numCollectBanana, 4);
    EXPECT_EQ(page->numStarNow, 0);
    Modules::goldenBanana = true;  // stacks to three a banana
    // The two bonuses add up to 3 rather than multiply to 4: the count goes from 4 to 7 and just
    // reaches the goal, which lights the first star.
    hero->EatBanana();
    Modules::goldenBanana = false;
    EXPECT_EQ(page->labelCoin->text, "x7");
    EXPECT_EQ(page->numStarNow, 1);
}

// The menu's settings popup and its side boxes, built from their layouts: the sound and
// music switches, the more-games box against a server of the test's own, and rating.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "FreshGame.h"
#include "TestPictures.h"
#include "TestWebServer.h"
#include "audio/SoundController.h"
#include "core/Modules.h"
#include "persistence/SaveLoad.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Settings.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/engine/Scene.h"
#include "platform/render/Texture.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"
#include "localization/BoxLanguage.h"
#include "platform/ui/UIText.h"
#include "ui/BoxMoreGame.h"
#include "ui/PageMenu.h"
#include "ui/PageSetting.h"
#include "ui/Rate.h"
#include "ui/UIButton.h"

namespace {
// Builds a bare scene with the settings, credits, more-games and rating popups under one parent,
// where the boxes find each other as in the menu. The more-games link points at a server inside
// the test, so no request leaves the machine.
struct SideBoxes : ::testing::Test {
    TestWebServer server;
    GameObject* menu = nullptr;
    GameObject* setting = nullptr;
    GameObject* rate = nullptr;
    GameObject* rateButton = nullptr;  // stands for the menu's rating button
    // Taken when the fixture is constructed, before SetUp redirects the link, and given back in
    // TearDown.
    std::string savedLink = Modules::linkGetMoreGame;
    int savedSound = Modules::soundSetting, savedMusic = Modules::musicSetting;

    // The memory store comes first, then the engine is reset and the link redirected, all before
    // the scene is built, so no popup starts with old data or the real address.
    void SetUp() override {
        Store::Install(std::make_unique<MemoryStore>());
        Engine::Reset();
        Device::ClearOpenedURLs();
        Modules::linkGetMoreGame = server.Url("Zumbora/GetMoreGame.php");
        SceneManager::Register("SideBoxesTest", [this](Scene&) {
            menu = GameObject::Create("Menu");
            rateButton = GameObject::Create("btnRate", menu);
            // As the menu loads them: each popup beside the others, hidden.
            for (const char* layout : {"UI/box_setting.json", "UI/box_credits.json", "UI/box_moregame.json", "UI/box_rate.json"})
                if (GameObject* popup = UI::LoadScreen(layout, menu)) popup->SetActive(false);
            // Looked up by the names in the layouts; a layout that failed to load leaves a null
            // here, which the ASSERT in SetUp catches.
            setting = menu->FindChild("PopupSetting");
            rate = menu->FindChild("PopupRate");
        });
        SceneManager::LoadSceneNow("SideBoxesTest");
        ASSERT_TRUE(setting && rate);
        setting->SetActive(true);
        Frames(2);
    }
    // The scene goes before the store is replaced. The new empty store keeps switches and ratings
    // saved by this test away from the next one.
    void TearDown() override {
        Engine::Reset();
        Store::Install(std::make_unique<MemoryStore>());
        Device::ClearOpenedURLs();
        Modules::linkGetMoreGame = savedLink;
        Modules::soundSetting = savedSound;
        Modules::musicSetting = savedMusic;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1 / 60.0f);
    }
    // Frames at a phone's pace until `done` (or 5 s of real time).
    static bool RunUntil(const std::function<bool()>& done) {
        // Real time, unlike Frames, because the server answers from outside the engine's clock. A
        // steady clock is not moved by changes to the system time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Engine::Frame(1 / 60.0f);
            // Gives the server and the network time to work between two frames; without it the
            // loop would just burn through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more after the loop, so a condition met by the very last frame still counts.
        // It is called repeatedly and should therefore change nothing.
        return done();
    }
    // Fires the button's event directly, without a pointer or a hit test, so it works in the
    // middle of an animation too. A failed ASSERT here leaves this helper but not the test that
    // called it.
    void Press(GameObject* root, const std::string& path) {
        GameObject* target = root->FindChild(path);
        ASSERT_TRUE(target) << path;
        target->GetComponent<UIButton>()->ClickEvent.Invoke();
    }
    // The three lookups search the tree at each call, so they keep no pointer to an object that
    // may be gone; the box itself must exist for Icons and Waiting.
    GameObject* MoreGame() const { return menu->FindChild("PopupMoreGame"); }
    GameObject* Icons() const { return MoreGame()->FindChild("Panel/Icons"); }
    GameObject* Waiting() const { return MoreGame()->FindChild("Panel/Loading"); }
    // Icons being removed stay in the tree until the engine clears them, so they are left out. The
    // template counts as one, which is why a box without a list has a count of 1.
    size_t IconCount() const {
        size_t n = 0;
        for (size_t i = 0; i < Icons()->childCount(); ++i) n += !Icons()->GetChild(i)->IsDestroyPending();
        return n;
    }
    // Opens the more-games box from the settings popup and runs until its list request ended.
    void OpenMoreGames() {
        Press(setting, "Panel/btnMoreGame");
        ASSERT_TRUE(MoreGame()->activeSelf());
        EXPECT_TRUE(Waiting()->activeSelf());
        EXPECT_FALSE(Icons()->activeSelf());
        // The count so far, so that on a second opening the form sent by the first is not taken
        // for the new one.
        const size_t posts = server.Forms().size();
        // The form's arrival shows that the server was asked; nothing in flight shows that its
        // answer has come back as well. Both are needed before the box can be judged.
        ASSERT_TRUE(RunUntil([&] { return server.Forms().size() > posts && Net::InFlight() == 0; }));
        // Seven frames are about 0.117 s, just over one such interval.
        Frames(7);  // the box looks at its request every 0.1 s
    }
};
}  // namespace

TEST_F(SideBoxes, SoundAndMusicSwitchesAreStoredShownAndApplied) {
    GameObject* soundHolder = GameObject::Create("SoundController");
    auto* music = soundHolder->AddComponent<AudioSource>();
    auto* controller = soundHolder->AddComponent<SoundController>();
    // One frame lets the controller start and register itself as the instance that the switches
    // use.
    Frames(1);
    ASSERT_EQ(SoundController::Instance, controller);
    GameObject* soundOn = setting->FindChild("Panel/btnSound/On");
    GameObject* musicOn = setting->FindChild("Panel/btnMusic/On");
    // Both begin switched on, so the first press must turn them off and the second on again.
    Modules::soundSetting = Modules::musicSetting = 1;
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        const int want = press == 1 ? 0 : 1;
        Press(setting, "Panel/btnSound");
        EXPECT_EQ(Modules::soundSetting, want);
        EXPECT_EQ(soundOn->activeSelf(), want == 1);
        Press(setting, "Panel/btnMusic");
        EXPECT_EQ(Modules::musicSetting, want);
        EXPECT_EQ(musicOn->activeSelf(), want == 1);
        // The source on the same object follows the switch: volume 0 after the first press, 1
        // after the second.
        EXPECT_FLOAT_EQ(music->volume(), static_cast<float>(want)) << "the menu music follows at once";
        // 7 is no value a switch can have, so finding 0 or 1 after loading proves that the value
        // came from the store.
        Modules::soundSetting = Modules::musicSetting = 7;  // what the store holds, read back
        SaveLoad::LoadAudioSetting();
        EXPECT_EQ(Modules::soundSetting, want);
        EXPECT_EQ(Modules::musicSetting, want);
    }
}

TEST_F(SideBoxes, ThreeGamesGiveThreeIconButtonsOpeningTheStorePage) {
    // One picture is larger than an icon and must be cut to 128 x 128; the other is smaller and
    // must keep its 60 x 40. The third answers with a picture's type but has no picture in it.
    server.ServePng("wide.png", TestPng(300, 200));
    server.ServePng("small.png", TestPng(60, 40));
    server.Serve("fake.png", TestWebServer::Answer{200, "not a picture", "image/png"});
    // Each line holds three fields parted by semicolons, the second being the picture's address.
    // The empty lines at the end must not become a fourth icon.
    server.Serve("Zumbora/GetMoreGame.php", "1;" + server.Url("wide.png") + ";A\n2;" + server.Url("small.png") +
                                                ";B\n3;" + server.Url("fake.png") + ";C\n\n");
    OpenMoreGames();
    ASSERT_EQ(server.Forms().back().find("table")->second, "MoreGame");
    EXPECT_TRUE(Icons()->activeSelf());
    EXPECT_FALSE(Waiting()->activeSelf());
    ASSERT_EQ(IconCount(), 3u);
    auto* box = MoreGame()->GetComponent<BoxMoreGame>();
    // The pictures arrive after the list, one by one. The wait names just the first two, because
    // the entry of the bad one stays empty.
    ASSERT_TRUE(RunUntil([&] { return !box->iconMoreGame[0].empty() && !box->iconMoreGame[1].empty(); }));

    // Each icon is its picture's lower-left corner, at most 128 x 128; the bad one keeps the template's.
    const std::string templateSprite = "Sprites/UI/icon_play.svg";
    struct Want { int w, h; };
    const Want sizes[] = {{128, 128}, {60, 40}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* icon = Icons()->GetChild(i);
        auto* image = icon->GetComponent<UIImage>();
        if (i < 2) {
            // The downloaded picture is reached through the sprite name the box has recorded, and
            // the same name finds its texture in the cache.
            ASSERT_EQ(image->sprite, box->iconMoreGame[i]);
            Texture* t = TextureCache::Get(image->sprite);
            EXPECT_FALSE(t->isPlaceholder());
            EXPECT_EQ(t->width(), sizes[i].w);
            EXPECT_EQ(t->height(), sizes[i].h);
        } else {
            EXPECT_EQ(image->sprite, templateSprite);
            EXPECT_TRUE(box->iconMoreGame[i].empty());
        }
        icon->GetComponent<UIButton>()->ClickEvent.Invoke();
        // Counted after each click, so one button that opened two pages, or none, would be caught
        // at its own index.
        ASSERT_EQ(Device::OpenedURLs().size(), i + 1);
        EXPECT_EQ(Device::OpenedURLs().back(), Settings::GetString("storeLinkMoreGames"));
    }

    // Opening again starts over: one game now, the template back to its own picture.
    server.Serve("Zumbora/GetMoreGame.php", "9;" + server.Url("fake.png") + ";Z");
    Press(MoreGame(), "Panel/btnClose");
    Frames(30);  // the closing animation hides it
    EXPECT_FALSE(MoreGame()->activeSelf());
    OpenMoreGames();
    // The three icons of the first opening must be gone or marked for removal, leaving the one
    // that is reused.
    EXPECT_EQ(IconCount(), 1u);
    EXPECT_EQ(Icons()->GetChild(0)->GetComponent<UIImage>()->sprite, templateSprite);
}

TEST_F(SideBoxes, NoListKeepsTheWaitingIndicator) {
    // The last answer has the shape of a real list line but comes with status 404, so it must be
    // turned down for its status and not for its text.
    const std::pair<const char*, TestWebServer::Answer> answers[] = {
        {"null", {200, "null", "text/plain"}},
        {"empty", {200, "\n", "text/plain"}},
        {"garbage", {200, "<html><body>Service Unavailable</body></html>", "text/html"}},
        {"a missing page", {404, "x;y;z", "text/plain"}},
    };
    for (const auto& [what, answer] : answers) {
        SCOPED_TRACE(what);
        server.Serve("Zumbora/GetMoreGame.php", answer);
        // A new capture for each answer, ended with its turn of the loop.
        LogCapture log;
        OpenMoreGames();
        EXPECT_TRUE(Waiting()->activeSelf());
        EXPECT_FALSE(Icons()->activeSelf());
        EXPECT_EQ(IconCount(), 1u) << "the template alone";
        // Hidden directly, without the closing animation, so that the next round opens the box
        // afresh and sends a new request.
        MoreGame()->SetActive(false);
    }
}

TEST_F(SideBoxes, AHugeListIsCutToWhatTheBoxHolds) {
    std::string answer;
    // Ten thousand well-formed lines, so nothing but the limit on the number can hold the icons
    // back.
    for (int i = 0; i < 10000; ++i) answer += std::to_string(i) + ";Null;Game\n";
    server.Serve("Zumbora/GetMoreGame.php", answer);
    LogCapture log;
    OpenMoreGames();
    EXPECT_EQ(IconCount(), BoxMoreGame::kMaxGames);
    // The cut is logged as well, so a list that is too long does not shrink unnoticed.
    EXPECT_TRUE(log.Contains("more games: the answer lists more than"));
}

TEST_F(SideBoxes, AServerThatNeverAnswersStallsNothingAndClosingDropsTheRequest) {
    Modules::linkGetMoreGame = server.Url("hang");
    // Pressed directly instead of through OpenMoreGames, which waits for the request to end and
    // would run into its time limit here.
    Press(setting, "Panel/btnMoreGame");
    Frames(2);
    // Shows that a request really is waiting; otherwise the count of 0 after closing would prove
    // nothing.
    EXPECT_EQ(Net::InFlight(), 1u);
    Frames(600);  // ten seconds of frames go by, each without waiting on the network
    EXPECT_TRUE(Waiting()->activeSelf());
    Press(MoreGame(), "Panel/btnClose");
    // Half a second for the closing animation. Hiding the box must also give up its request, or
    // the request would live on without anyone to read it.
    Frames(30);
    EXPECT_FALSE(MoreGame()->activeSelf());
    EXPECT_EQ(Net::InFlight(), 0u);
}

TEST_F(SideBoxes, RatingThreeStarsOrMoreOpensTheStoreAndAnyRatingHidesTheMenuButton) {
    // The star is an index from 0: Star2 lights three stars and opens no store page, Star4 lights
    // all five and opens it. The popup closes after the first and stays after the second.
    struct Case {
        int star;
        bool storeOpened;
        bool popupStays;
    };
    for (const Case c : {Case{2, false, false}, Case{4, true, true}}) {
        SCOPED_TRACE(c.star);
        // Each case begins without opened links or a stored rating and with the menu's button
        // visible, so the first rating cannot satisfy the checks of the second.
        Device::ClearOpenedURLs();
        Store::Get().DeleteAll();
        rateButton->SetActive(true);
        rate->SetActive(true);
        // Lets the popup's opening run for half a second before a star is pressed.
        Frames(30);
        Press(rate, "Panel/Stars/Star" + std::to_string(c.star));
        // Every star up to the pressed one is lit and the rest are empty; for index 2 that is 0, 1
        // and 2 lit, 3 and 4 empty.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(rate->FindChild("Panel/Stars/Star" + std::to_string(k))->GetComponent<UIImage>()->sprite,
                      k <= c.star ? "Sprites/UI/star_lit.svg" : "Sprites/UI/star_empty.svg")
                << k;
        // Stored by the tap on the star, before the rate button is pressed. The default of -1
        // cannot be mistaken for a star.
        EXPECT_EQ(Store::Get().GetInt(Rate::kRateKey, -1), c.star);
        Press(rate, "Panel/btnRate");
        Frames(30);
        EXPECT_EQ(rate->activeSelf(), c.popupStays);
        EXPECT_EQ(Device::OpenedURLs().size(), c.storeOpened ? 1u : 0u);
        if (c.storeOpened) {
            EXPECT_EQ(Device::OpenedURLs()[0], Rate::StoreLink());
        }
        // Set for the low rating too: having rated, not the number of stars, is what hides the
        // menu's button.
        EXPECT_EQ(Store::Get().GetInt(Rate::kHasRatedKey, 0), 1);
        EXPECT_FALSE(rateButton->activeSelf());
        // The high rating leaves the popup open, so it is closed here whatever the case did.
        rate->SetActive(false);
    }
    EXPECT_TRUE(Rate::StoreLink().find(Settings::GetString("storeAppId")) != std::string::npos);
}

// In the menu itself: its buttons open these popups, the boxes are the ones it loaded, and
// a rating hides its rating button.
struct SideBoxesInTheMenu : FreshGame {
    // The engine is cleared before the fresh game is set up, so that nothing from an earlier scene
    // runs against the new data.
    void SetUp() override {
        Engine::Reset();
        FreshGame::SetUp();
        Device::ClearOpenedURLs();
    }
    void TearDown() override {
        Engine::Reset();
        Device::ClearOpenedURLs();
        FreshGame::TearDown();
    }
};

TEST_F(SideBoxesInTheMenu, SettingsCreditsAndRatingOpenFromTheMenu) {
    SceneManager::LoadSceneNow("Menu");
    for (int i = 0; i < 2; ++i) Engine::Frame(1 / 60.0f);
    PageMenu* page = PageMenu::Instance;
    // Stops here if the menu did not fill in its references, since the lines below follow them
    // without asking.
    ASSERT_TRUE(page && page->btnSetting && page->rate && page->btnRate);
    page->btnSetting->ClickEvent.Invoke();
    for (int i = 0; i < 2; ++i) Engine::Frame(1 / 60.0f);
    ASSERT_TRUE(PageSetting::Instance);
    // The instance must sit on the popup the menu holds; a second copy built on demand would be
    // another object.
    EXPECT_EQ(PageSetting::Instance->gameObject(), page->Popup_Setting.Get());
    GameObject* menuRoot = page->Popup_Setting->parent();
    PageSetting::Instance->ButCreditClick();
    ASSERT_TRUE(PageSetting::Instance->boxCredit);
    EXPECT_EQ(PageSetting::Instance->boxCredit->parent(), menuRoot);
    EXPECT_TRUE(PageSetting::Instance->boxCredit->activeSelf());
    // Compares every child of the menu by name, so an extra credits box would be counted even
    // while hidden.
    size_t credits = 0;
    for (size_t i = 0; i < menuRoot->childCount(); ++i) credits += menuRoot->GetChild(i)->name == "PopupCredits";
    EXPECT_EQ(credits, 1u) << "the menu's own box, not a second copy";

    page->BtnRate();
    for (int i = 0; i < 2; ++i) Engine::Frame(1 / 60.0f);
    auto* rate = page->rate->GetComponent<Rate>();
    ASSERT_TRUE(rate);
    // The rating is driven by direct calls here; the path through the star buttons has its own
    // test on the bare scene.
    rate->SetStar(4);
    rate->RateStore();
    EXPECT_FALSE(page->btnRate->activeSelf());
    // One rating, one link: opening the settings and the credits must not have opened any page.
    EXPECT_EQ(Device::OpenedURLs().size(), 1u);
}

TEST_F(SideBoxesInTheMenu, ALanguageChosenInTheSettingsShowsAtOnceOnThePopup) {
    SceneManager::LoadSceneNow("Menu");
    for (int i = 0; i < 2; ++i) Engine::Frame(1 / 60.0f);
    PageMenu::Instance->btnSetting->ClickEvent.Invoke();
    for (int i = 0; i < 2; ++i) Engine::Frame(1 / 60.0f);
    PageSetting* page = PageSetting::Instance;
    ASSERT_TRUE(page && page->boxLanguage);
    // The same label is read before and after the change, so its text must be replaced in place,
    // without loading the menu again.
    auto* title = page->gameObject()->FindChild("Panel/Banner/Title")->GetComponent<UIText>();
    EXPECT_EQ(title->text, "SETTINGS");
    page->ButLanguageClick();
    Engine::Frame(1 / 60.0f);
    auto* box = page->boxLanguage->GetComponent<BoxLanguage>();
    box->codeConfirm = "VN";  // as the Vietnamese flag's tap leaves it
    // Confirming is what applies the choice; setting codeConfirm above merely marks it.
    box->ButConfirmClick();
    Engine::Frame(1 / 60.0f);
    EXPECT_EQ(title->text, "CÀI ĐẶT");
    // The language code is static and would leave later tests in Vietnamese, so it goes back to
    // English before SetListTextFont is called again.
    Modules::codeLanguage = "EN";
    Modules::SetListTextFont();
}

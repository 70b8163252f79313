// Every label of the run's and the menu's popups, drawn in each language as the preview
// scenes open them: its lines fit its box, uncut. A Vietnamese line that wrapped to two
// ran out of a box sized for one and into the buttons below it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UITestSupport.h"
#include "core/Modules.h"
#include "localization/LabelLanguages.h"
#include "localization/Language.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "progression/Achievements.h"
#include "tests/ServicesTestSupport.h"

namespace {
constexpr float kPanelFrame = 36;  // the panel art's wooden frame, drawn at its own size

// The panel a label is drawn on, if the picture nearest under it is the panel: at each level up,
// a plate that fills the parent drawn before it, else the parent's own picture.
const GameObject* PanelUnder(const GameObject* label) {
    for (const GameObject *child = label, *g = label->parent(); g; child = g, g = g->parent()) {
        const GameObject* under = nullptr;
        for (size_t i = 0; i < g->childCount() && g->GetChild(i) != child; ++i) {
            const GameObject* s = g->GetChild(i);
            const auto* r = s->GetComponent<UIRect>();
            const auto* image = s->GetComponent<UIImage>();
            if (s->activeSelf() && r && image && !image->sprite.empty() && r->anchorMin.x == 0 && r->anchorMin.y == 0 &&
                r->anchorMax.x == 1 && r->anchorMax.y == 1)
                under = s;
        }
        if (!under)
            if (const auto* image = g->GetComponent<UIImage>(); image && !image->sprite.empty()) under = g;
        if (under) return under->GetComponent<UIImage>()->sprite == "Sprites/UI/panel.svg" ? under : nullptr;
    }
    return nullptr;
}

struct TextFitTest : ::testing::Test {
    std::unique_ptr<ServicesForTest> services;

    void SetUp() override {
        Engine::Reset();
        services = std::make_unique<ServicesForTest>();
        EventSystem::Reset();
        Store::Install(std::make_unique<MemoryStore>());
        Settings::Set("networkOverride", "reachable");
        Screen::Set(1920, 1080);
    }
    void TearDown() override {
        Engine::Reset();
        services.reset();
        EventSystem::Reset();
        Time::timeScale = 1;
        Settings::Set("networkOverride", "");
        Modules::runEndless = false;
        Modules::codeLanguage = "EN";
        Language::ChangeLanguage(Languages::en);
        Achievements::Reset();
    }
};

TEST_F(TextFitTest, EveryLabelOfThePopupsFitsItsBoxInEveryLanguage) {
    UIShot shot(1920, 1080);
    ASSERT_TRUE(shot.ok());
    const struct {
        const char* scene;  // a preview scene
        int frames;  // until the popup has opened and shown what it shows
    } screens[] = {{"Popups/Pause", 60}, {"Popups/SaveMe", 60}, {"Popups/BuyCoin", 60}, {"Popups/Spin", 60},
                   {"Popups/Complete", 150}, {"Popups/Failed", 60}, {"Popups/Endless", 60}, {"Popups/Language", 60},
                   {"Popups/MiniShop", 60}, {"Popups/DailyWeek", 30}, {"Popups/Achievement", 30},
                   {"Popups/AchievementGift", 100}, {"Popups/SpinMenu", 30}, {"Popups/FirstGift", 30},
                   {"Popups/Setting", 90}, {"Popups/Credits", 90}, {"Popups/Rate", 90}, {"Shop/Sale", 90}};
    for (const char* code : {"EN", "VN"})
        for (const auto& s : screens) {
            SCOPED_TRACE(std::string(code) + " " + s.scene);
            Engine::Reset();
            Modules::codeLanguage = code;
            SaveLoad::SaveCodeLanguage();
            SceneManager::LoadSceneNow(s.scene);
            for (int i = 0; i < s.frames; ++i) {
                Engine::Frame(1.0f / 60);
                if (i + 2 >= s.frames) shot.Draw();  // best fit is found as a label is drawn
            }
            int checked = 0;
            for (Canvas* canvas : Canvas::DrawOrder())
                for (UIText* text : canvas->gameObject()->GetComponentsInChildren<UIText>()) {
                    if (text->ShownText().empty()) continue;
                    const Rect r = text->gameObject()->GetComponentInParent<UIRect>()->rect();  // none: it fills its parent
                    const std::string where = text->gameObject()->name + ": " + text->text;
                    EXPECT_LE(text->ShownBlock().x, r.width + 0.5f) << where;
                    EXPECT_LE(text->ShownBlock().y, r.height + 0.5f) << where;
                    EXPECT_EQ(text->ShownText().find("\xE2\x80\xA6"), std::string::npos) << where << " is cut short";
                    EXPECT_GE(text->ShownFontSize(), 0.7f * text->fontSize) << where << " shrunk to " << text->ShownFontSize();
                    if (const GameObject* panel = PanelUnder(text->gameObject())) {
                        // On a panel (nothing drawn between): inside its frame, across by the whole
                        // box, up and down by the lines as drawn, centred in it.
                        const Rect box = ScreenRectOf(panel), t = ScreenRectOf(text->gameObject()->GetComponentInParent<UIRect>());
                        const float mid = t.y + t.height / 2, half = text->ShownBlock().y / 2;
                        EXPECT_GE(t.x, box.x + kPanelFrame) << where;
                        EXPECT_LE(t.x + t.width, box.x + box.width - kPanelFrame) << where;
                        EXPECT_GE(mid - half, box.y + kPanelFrame) << where;
                        EXPECT_LE(mid + half, box.y + box.height - kPanelFrame) << where;
                    }
                    ++checked;
                }
            EXPECT_GT(checked, 0);
        }
}
}  // namespace

// Keyed labels and the language box on real widgets, with the shipped language files.
#include <algorithm>

#include "core/Modules.h"
#include "localization/BoxLanguage.h"
#include "localization/ButtonFlag.h"
#include "localization/LabelLanguages.h"
#include "localization/Language.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "tests/UITestSupport.h"

namespace {
// Puts the language globals in a known state: an in-memory store, no language loaded, code EN, the
// line table for it and the flag list. The code is set before SetListTextFont, which picks the
// table by it.
struct LanguageUI : UIFixture {
    MemoryStore* store = nullptr;
    void SetUp() override {
        UIFixture::SetUp();
        auto s = std::make_unique<MemoryStore>();
        // Taken before the move, since s is null afterwards. The installed store owns the object;
        // this pointer only lets tests read what was saved.
        store = s.get();
        Store::Install(std::move(s));
        Language::Reset();
        Modules::codeLanguage = "EN";
        Modules::SetListTextFont();
        Modules::GetFlagLanguage();
    }
    void TearDown() override {
        UIFixture::TearDown();
        Language::Reset();
    }
    // Compares addresses without following the pointer, so a test can ask about a label that has
    // already been destroyed.
    static bool Listed(const LabelLanguages* label) {
        const auto& list = Language::ListLableLanguage;
        return std::find(list.begin(), list.end(), label) != list.end();
    }
};

// The path has to name an existing child, because the found object is used unchecked.
UIText* Label(GameObject* root, const std::string& path) { return root->FindChild(path)->GetComponent<UIText>(); }
}  // namespace

TEST_F(LanguageUI, LabelsShowTheirKeysTextFromTheEnglishFile) {
    GameObject* root = Build(R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Title", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "scene"},
                                         {"type": "LabelLanguages", "KEY": "SHOP_TITLE_ITEM"}]},
        {"name": "Missing", "components": [{"type": "UIRect"}, {"type": "UIText"},
                                           {"type": "LabelLanguages", "KEY": "NO_SUCH_KEY"}]},
        {"name": "Unkeyed", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "own text"},
                                           {"type": "LabelLanguages"}]}]}])");
    // A switch before the labels start: each label created later loads English again.
    Language::ChangeLanguage(Languages::vn);
    // Copied after the switch to Vietnamese, when neither Title nor the copy has had a frame yet.
    // Both must still read ITEMS afterwards, because starting a label loads the English file.
    auto* later = GameObject::Instantiate(root->FindChild("Title"), root);
    Frames(1);
    EXPECT_EQ(Label(root, "Title")->text, "ITEMS");
    EXPECT_EQ(later->GetComponent<UIText>()->text, "ITEMS");
    // An unknown key is shown as it is, while a label with no key leaves the scene's text alone.
    EXPECT_EQ(Label(root, "Missing")->text, "NO_SUCH_KEY");
    EXPECT_EQ(Label(root, "Unkeyed")->text, "own text");

    // Shops set a key at run time and redraw.
    auto* item = root->FindChild("Unkeyed")->GetComponent<LabelLanguages>();
    item->KEY = "item_magnet_name";
    item->SetText();
    EXPECT_EQ(Label(root, "Unkeyed")->text, "Magnet");
    EXPECT_EQ(item->Value(), "Magnet");
}

TEST_F(LanguageUI, LabelsAreListedWhileTheyExist) {
    GameObject* root = Build(R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "UIRect"}, {"type": "UIText"}, {"type": "LabelLanguages", "KEY": "SHOP_TITLE_SHOP"}]}]}])");
    auto* a = root->FindChild("A")->GetComponent<LabelLanguages>();
    GameObject* copy = GameObject::Instantiate(root->FindChild("A"), root);
    auto* b = copy->GetComponent<LabelLanguages>();
    // No frame has run since Build, so labels enter the list when created, not when they start.
    // The comparison also fixes the order, original before copy, with one entry each.
    EXPECT_EQ(Language::ListLableLanguage, (std::vector<LabelLanguages*>{a, b}));

    // Switching redraws every listed label.
    Frames(1);
    // The frame before this matters: a label's start loads English, so a switch made earlier would
    // be overridden.
    Language::ChangeLanguage(Languages::vn);
    EXPECT_EQ(copy->GetComponent<UIText>()->text, "CỬA HÀNG CHUỐI");

    // The list is checked one frame after Destroy. From then on b serves only as an address.
    GameObject::Destroy(copy);
    Frames(1);
    EXPECT_TRUE(Listed(a));
    EXPECT_FALSE(Listed(b));
    Engine::Reset();  // the whole scene goes
    EXPECT_TRUE(Language::ListLableLanguage.empty());
}

// The object has no UIText at all. The message carries the object's name, and the label is still
// listed, so listing does not depend on having a text to draw.
TEST_F(LanguageUI, ALabelWithoutATextLabelSaysSo) {
    LogCapture log;
    GameObject* root = Build(R"([{"name": "Lonely", "components": [{"type": "LabelLanguages", "KEY": "SHOP_TITLE_ITEM"}]}])");
    Frames(1);
    EXPECT_TRUE(log.Contains("Null Lonely"));
    EXPECT_TRUE(Listed(root->GetComponent<LabelLanguages>()));
}

TEST_F(LanguageUI, LineTableTextsInTheirFonts) {
    GameObject* root = Build(R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Caption", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "Level 12"}]}]}])");
    UIText* caption = Label(root, "Caption");
    // Setting the code alone leaves the English table from SetUp in place; the Vietnamese lines
    // arrive with the SetListTextFont call.
    Modules::codeLanguage = "VN";
    Modules::SetListTextFont();
    ASSERT_TRUE(LineTable::Draw(caption, Lines::LevelCaption, 12));
    EXPECT_EQ(caption->text, "Cấp độ 12");
    EXPECT_EQ(caption->font, "Fonts/DejaVuSans-Bold.ttf");

    // No table loaded: the label keeps what the screen gave it.
    Modules::listTextFont.clear();
    caption->SetText("Level 3");
    // Draw returns false and touches nothing. With the Vietnamese table still loaded the caption
    // would have become "Cấp độ 3".
    EXPECT_FALSE(LineTable::Draw(caption, Lines::LevelCaption, 3));
    EXPECT_EQ(caption->text, "Level 3");
}

namespace {
// The shipped language box, as the settings popup loads it.
struct LanguageBoxUI : LanguageUI {
    GameObject* box = nullptr;
    BoxLanguage* language = nullptr;
    void SetUp() override {
        LanguageUI::SetUp();
        LogCapture log;
        GameObject* root = UI::LoadScreen("UI/BoxLanguage.json");
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        box = root->FindChild("BoxLanguage");
        language = box->GetComponent<BoxLanguage>();
    }
    // What the settings popup's language button does.
    void Open() {
        // Activated first, as Confirm leaves the box inactive; CallStart then builds the flag row
        // and marks the current language.
        box->SetActive(true);
        language->CallStart();
        Frames(30);  // past the opening animation
    }
    GameObject* Flags() const { return box->FindChild("Panel/Flags"); }
    // One entry per flag in child order, true where its Select object is on, so {false, true}
    // means the second flag is marked. Each flag needs a Select child.
    std::vector<bool> Marks() const {
        std::vector<bool> out;
        for (size_t i = 0; i < Flags()->childCount(); ++i) out.push_back(Flags()->GetChild(i)->FindChild("Select")->activeSelf());
        return out;
    }
    // Presses and releases at the centre of the object's bounds through the event system, so a tap
    // also proves that the button is wired and can be hit there.
    void Tap(GameObject* g) {
        const Rect r = Bounds(g);
        const Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        EventSystem::PointerDown(0, at);
        EventSystem::PointerUp(0, at);
    }
};
}  // namespace

TEST_F(LanguageBoxUI, OpensWithAFlagPerLanguageAndTheCurrentOneMarked) {
    Modules::codeLanguage = "VN";
    Open();
    ASSERT_EQ(Flags()->childCount(), 2u);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true}));
    auto* second = Flags()->GetChild(1)->GetComponent<ButtonFlag>();
    EXPECT_EQ(second->indexBut, 1);
    EXPECT_EQ(second->codeLang, "VN");
    EXPECT_EQ(Flags()->GetChild(1)->FindChild("Icon")->GetComponent<UIImage>()->sprite, "Languages/1/Flag.svg");
    EXPECT_EQ(Flags()->GetChild(0)->FindChild("Icon")->GetComponent<UIImage>()->sprite, "Languages/0/Flag.svg");
    EXPECT_EQ(Flags()->GetChild(1)->GetComponent<UIRect>()->anchoredPosition.x, -132 + 216 + 48);
    // The pending choice starts as the current language, before any flag is tapped.
    EXPECT_EQ(language->codeConfirm, "VN");

    // Opening again rebuilds the row instead of adding to it.
    Open();
    EXPECT_EQ(Flags()->childCount(), 2u);
}

TEST_F(LanguageBoxUI, AFlagTapMarksItAndConfirmSwitchesTheLineTable) {
    Modules::codeLanguage = "EN";
    Open();
    Tap(Flags()->GetChild(1));  // the copy wired its own button
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true}));
    EXPECT_EQ(language->codeConfirm, "VN");
    EXPECT_EQ(Modules::codeLanguage, "EN") << "only Confirm changes the language";

    // Confirm applies the pending choice to the global code, the saved value and the line table,
    // then closes the box.
    Tap(box->FindChild("Panel/BtnConfirm"));
    EXPECT_EQ(Modules::codeLanguage, "VN");
    EXPECT_EQ(store->GetString("CodeLanguage"), "VN");
    EXPECT_EQ(LineTable::Get(Lines::ButtonPlay)->text, "CHƠI");
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(LanguageBoxUI, BadMessagesAndMissingPartsAreReported) {
    Open();
    LogCapture log;
    // A flag message is an index and a code joined by a semicolon, as in "1;VN". Here "one" is no
    // number and "1" has no code, so each logs one error and the choice stays EN.
    language->ButFlagClick("one;VN");
    language->ButFlagClick("1");
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(language->codeConfirm, "EN");

    language->containFlag = "Nowhere";
    language->CallStart();
    EXPECT_TRUE(log.Contains("no flag container 'Nowhere'"));

    // A flag button pressed outside any box does nothing.
    ButtonFlag loose;
    loose.ButFlagClick();
}

TEST_F(LanguageBoxUI, WithoutALanguageListNoFlagIsOffered) {
    // Cleared before Open, because the row is built from this list. The first child is still there
    // afterwards, but hidden.
    Modules::listFlag.clear();
    Open();
    EXPECT_FALSE(Flags()->GetChild(0)->activeSelf());
}

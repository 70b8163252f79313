/*
 * Drives the settings popup and the boxes that open over it. Awake builds the language box; Start
 * binds the buttons by child path, finds or loads the other two boxes, hides all three and draws
 * the switches. The audio switches change the values in Modules, which UpdateStateAudio passes on
 * to the marks and the sound controller before they are saved. Update watches for the language box
 * closing and for the back key, which closes one layer per press.
 */
#include "ui/PageSetting.h"

#include "audio/SoundController.h"
#include "core/Modules.h"
#include "core/PopupActions.h"
#include "localization/BoxLanguage.h"
#include "localization/LabelLine.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Fields.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "services/GoogleSeviceManager.h"
#include "ui/MenuPopup.h"

REGISTER_COMPONENT(PageSetting);

namespace {
// The box whose root is named `name` beside `popup`, else loaded there from `layout`.
GameObject* BoxBeside(GameObject* popup, const std::string& name, const std::string& layout) {
    GameObject* parent = popup->parent();
    if (parent)
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (GameObject* c = parent->GetChild(i); c->name == name && !c->IsDestroyPending()) return c;
    GameObject* box = UI::LoadScreen(layout, parent);
    if (!box) Log::Error("settings popup: no box '" + name + "' beside it, and " + layout + " cannot be built");
    return box;
}
}  // namespace

void PageSetting::Awake() {
    // The newest popup takes Instance over, so OnDestroy has to check that it still holds it
    // before clearing it.
    Instance = this;
    // The language box lives inside the popup, on its own canvas over it.
    if (GameObject* root = UI::LoadScreen(layoutLanguage, gameObject()))
        if (auto* box = root->GetComponentInChildren<BoxLanguage>(true)) boxLanguage = box->gameObject();
    if (!boxLanguage) Log::Error("settings popup: " + layoutLanguage + " has no language box");
}

void PageSetting::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// A handle that is already set is kept, so a box assigned from outside is neither searched for nor
// loaded again.
void PageSetting::FindBoxes() {
    if (!boxCredit) boxCredit = BoxBeside(gameObject(), nameCredit, layoutCredit);
    if (!boxMoreGame) boxMoreGame = BoxBeside(gameObject(), nameMoreGame, layoutMoreGame);
}

void PageSetting::Start() {
    GameObject* root = gameObject();
    PopupActions::Bind(root, btnLanguage, [this] { ButLanguageClick(); });
    PopupActions::Bind(root, btnPurechase, [this] { ButRetorePurchaseClick(); });
    PopupActions::Bind(root, btnCredit, [this] { ButCreditClick(); });
    PopupActions::Bind(root, btnMoreGame, [this] { ButMoreGameClick(); });
    PopupActions::Bind(root, btnExit, [this] { ButHomeClick(); });
    PopupActions::Bind(root, btnSound, [this] { ButSoundClick(); });
    PopupActions::Bind(root, btnMusic, [this] { ButMusicClick(); });
    FindBoxes();
    // Runs after FindBoxes, so that boxes loaded just now are hidden too.
    for (GameObject* box : {boxLanguage.Get(), boxCredit.Get(), boxMoreGame.Get()})
        if (box) box->SetActive(false);
    started_ = true;
    UpdateStateAudio();
}

void PageSetting::OnEnable() {
    // The first enabling can come before Start has run; Start then draws the marks itself, so
    // nothing is lost by waiting for started_.
    if (started_) UpdateStateAudio();  // a switch may have changed in the pause box since
}

void PageSetting::Update() {
    // A language chosen in the language box shows at once on the popup and its boxes.
    const bool languageOpen = boxLanguage && boxLanguage->activeSelf();
    // True only in the frame where the box was open at the last update and is closed now. The test
    // stands before the back-key return below, which ends most updates and would otherwise hide
    // the change.
    if (languageOpen_ && !languageOpen) RedrawTexts();
    languageOpen_ = languageOpen;
    // Escape closes the box open over the popup first, then the popup.
    if (!Input::BackKeyDown()) return;
    for (GameObject* box : {boxLanguage.Get(), boxCredit.Get(), boxMoreGame.Get()})
        if (box && box->activeSelf()) {
            PopupActions::Click();
            MenuPopup::Close(box);
            // Stops here so that one press closes one layer: with the credits open, the first
            // press closes the credits and the second the popup.
            return;
        }
    // Plays its own click, so none is played here.
    ButHomeClick();
}

void PageSetting::ButLanguageClick() {
    PopupActions::Click();
    GameObject* box = boxLanguage.Get();
    if (!box) return;
    // The box is made active before CallStart does its opening work.
    box->SetActive(true);
    if (auto* language = box->GetComponent<BoxLanguage>()) language->CallStart();
}

void PageSetting::ButRetorePurchaseClick() {
    PopupActions::Click();
    if (GoogleSeviceManager::Instance) GoogleSeviceManager::Instance->SettingPopupGravity();
}

void PageSetting::ButCreditClick() {
    PopupActions::Click();
    if (GameObject* box = boxCredit.Get()) box->SetActive(true);
}

void PageSetting::ButMoreGameClick() {
    PopupActions::Click();
    // Showing the box starts its request (BoxMoreGame::OnEnable).
    if (GameObject* box = boxMoreGame.Get()) box->SetActive(true);
}

void PageSetting::ButHomeClick() {
    PopupActions::Click();
    MenuPopup::Close(gameObject());
}

void PageSetting::ButSoundClick() {
    PopupActions::Click();
    // Flips between 0 and 1, so the setting must hold nothing else: a 2 would become -1, which
    // ShowMark still shows as on. The click comes before the flip, under the old setting.
    Modules::soundSetting = 1 - Modules::soundSetting;
    UpdateStateAudio();
    SaveLoad::SaveAudioSetting();
}

void PageSetting::ButMusicClick() {
    PopupActions::Click();
    Modules::musicSetting = 1 - Modules::musicSetting;
    // The marks and the sound controller get the new value first, then it is stored.
    UpdateStateAudio();
    SaveLoad::SaveAudioSetting();
}

void PageSetting::RedrawTexts() {
    // Hidden boxes are redrawn as well, since they are usually closed when the language changes
    // and would otherwise open with the old words.
    for (GameObject* root : {gameObject(), boxCredit.Get(), boxMoreGame.Get()})
        if (root)
            for (LabelLine* label : root->GetComponentsInChildren<LabelLine>(true)) label->SetText();
}

void PageSetting::ShowMark(const std::string& path, int setting) {
    GameObject* button = gameObject()->FindChild(path);
    // The mark is the button's first child. A button that is missing or has no child is skipped,
    // and any value other than 0 counts as on.
    if (button && button->childCount() > 0) button->GetChild(0)->SetActive(setting != 0);
}

void PageSetting::UpdateStateAudio() {
    ShowMark(btnSound, Modules::soundSetting);
    ShowMark(btnMusic, Modules::musicSetting);
    if (SoundController::Instance) SoundController::Instance->UpdateSetting();
}

// Has to run before Awake and Start, which use these layouts and paths; a later change would not
// rebuild the language box or bind the buttons again.
void PageSetting::ReadFields(const nlohmann::json& fields) {
    for (auto [key, field] : {std::pair{"btnLanguage", &btnLanguage}, {"btnPurechase", &btnPurechase},
                              {"btnCredit", &btnCredit}, {"btnMoreGame", &btnMoreGame}, {"btnExit", &btnExit},
                              {"btnSound", &btnSound}, {"btnMusic", &btnMusic}, {"layoutLanguage", &layoutLanguage},
                              {"boxCredit", &nameCredit}, {"layoutCredit", &layoutCredit},
                              {"boxMoreGame", &nameMoreGame}, {"layoutMoreGame", &layoutMoreGame}})
        Fields::Read(fields, key, *field);
}

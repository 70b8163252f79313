/*
 * Runs the pause box: Awake ties five buttons to their handlers, and CallStart brings the switches
 * and the third button's picture in line with the current settings. The handlers that leave the
 * pause put the time scale back to 1 first. The two audio handlers change a setting in Modules,
 * then redraw, apply and save it. Modules::runEndless decides which picture, scene and action the
 * box uses.
 */
#include "core/BoxPause.h"

#include "audio/SoundController.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(BoxPause);

// Uses the button paths as they are at this moment, so ReadFields must have run before; a path
// changed later doesn't bind again.
void BoxPause::Awake() {
    PopupActions::Bind(gameObject(), btnResume, [this] { ButResumeClick(); });
    PopupActions::Bind(gameObject(), btnQuit, [this] { ButQuitClick(); });
    PopupActions::Bind(gameObject(), btnReplaySave, [this] { ButReplaySaveClick(); });
    PopupActions::Bind(gameObject(), butSound, [this] { ButSoundClick(); });
    PopupActions::Bind(gameObject(), butMusic, [this] { ButMusicClick(); });
}

void BoxPause::CallStart() {
    UpdateStateAudio();
    SetButton();
}

void BoxPause::SetButton() {
    if (auto* image = UI::Find<UIImage>(gameObject(), imgSave))
        image->SetSprite(Modules::runEndless ? sprSave : sprRestart);
}

// Only a setting of 1 counts as on. The mark and the label are handled apart, so a missing mark is
// reported and the label is still drawn.
void BoxPause::ShowSwitch(const std::string& button, const std::string& label, int setting) {
    GameObject* b = gameObject()->FindChild(button);
    if (b && b->childCount() > 0) b->GetChild(0)->SetActive(setting == 1);
    else UI::ReportMissing(gameObject(), button + " (with an on-mark child)", nullptr);
    if (auto* text = UI::Find<UIText>(gameObject(), label))
        LineTable::Draw(text, setting == 1 ? Lines::AudioOn : Lines::AudioOff);
}

void BoxPause::UpdateStateAudio() {
    ShowSwitch(butSound, textSound, Modules::soundSetting);
    ShowSwitch(butMusic, textMusic, Modules::musicSetting);
    // Passes the settings on to the sound manager when there is one; the box is drawn either way.
    if (SoundController::Instance) SoundController::Instance->UpdateSetting();
}

void BoxPause::ButResumeClick() {
    // The time scale is shared by the whole game, so hiding the box alone would leave the run
    // standing still.
    Time::timeScale = 1;
    // Hearing comes back through the main camera's listener; without a camera or listener the box
    // still closes.
    if (Camera* cam = Camera::main())
        if (auto* listener = cam->GetComponent<AudioListener>()) listener->SetEnabled(true);
    gameObject()->SetActive(false);
    PopupActions::Click();
}

void BoxPause::ButQuitClick() {
    Time::timeScale = 1;
    // runEndless is read here and not changed, so it still tells which kind of run is being left.
    PopupActions::LoadScene(Modules::runEndless ? "Menu" : "Chapter");
    PopupActions::Click();
}

void BoxPause::ButReplaySaveClick() {
    Time::timeScale = 1;
    if (Modules::runEndless) {
        // Without a play screen the distance saved is 0.
        const int metres = PagePlay::Instance ? PagePlay::Instance->numMetter : 0;
        SaveLoadData::SaveData("EndlessMetter", std::to_string(metres), true);
        // Saved before quitting, while the play screen that holds the distance is still there.
        // Since runEndless is true, this leads to "Menu".
        ButQuitClick();
    } else {
        PopupActions::LoadScene("Loading");
    }
    PopupActions::Click();
}

void BoxPause::ButSoundClick() {
    // 1 becomes 0 and any other value becomes 1, so an odd stored value is put right by one click.
    Modules::soundSetting = Modules::soundSetting == 1 ? 0 : 1;
    UpdateStateAudio();
    SaveLoad::SaveAudioSetting();
    PopupActions::Click();
}

void BoxPause::ButMusicClick() {
    Modules::musicSetting = Modules::musicSetting == 1 ? 0 : 1;
    // The setting has to change first, since this call reads it from Modules for both the switches
    // and the sound manager.
    UpdateStateAudio();
    SaveLoad::SaveAudioSetting();
    PopupActions::Click();
}

// Gives each data key the address of the member it fills. The two sprite names start out empty,
// unlike the paths, so they depend on the data.
void BoxPause::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"butSound", &butSound}, {"butMusic", &butMusic}, {"textSound", &textSound},
                              {"textMusic", &textMusic}, {"imgSave", &imgSave}, {"btnResume", &btnResume},
                              {"btnQuit", &btnQuit}, {"btnReplaySave", &btnReplaySave}, {"sprSave", &sprSave},
                              {"sprRestart", &sprRestart}});
}

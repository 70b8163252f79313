#pragma once
// The pause box of a run, shown by the play screen at time scale 0: resume, quit to
// the menu (endless run) or the chapter list (campaign), restart the level or, in the
// endless run, save the distance and quit; and the sound and music switches, saved
// at once. Widgets are found by child paths (fields), buttons are wired on creation.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct BoxPauseDefaults {
    static constexpr const char* butSound = "Panel/butSound";
    static constexpr const char* butMusic = "Panel/butMusic";
    static constexpr const char* textSound = "Panel/butSound/textSound";
    static constexpr const char* textMusic = "Panel/butMusic/textMusic";
    static constexpr const char* imgSave = "Panel/Buttons/btnReplaySave/imgSave";
    static constexpr const char* btnResume = "Panel/Buttons/btnResume";
    static constexpr const char* btnQuit = "Panel/Buttons/btnQuit";
    static constexpr const char* btnReplaySave = "Panel/Buttons/btnReplaySave";
};

class BoxPause : public ComponentT<BoxPause> {
public:
    // Child paths. A switch's first child is its on-mark.
    std::string butSound = BoxPauseDefaults::butSound;
    std::string butMusic = BoxPauseDefaults::butMusic;
    std::string textSound = BoxPauseDefaults::textSound;
    std::string textMusic = BoxPauseDefaults::textMusic;
    std::string imgSave = BoxPauseDefaults::imgSave;
    std::string btnResume = BoxPauseDefaults::btnResume;
    std::string btnQuit = BoxPauseDefaults::btnQuit;
    std::string btnReplaySave = BoxPauseDefaults::btnReplaySave;
    std::string sprSave;     // the third button's picture in the endless run (save and quit)
    std::string sprRestart;  // and in a campaign level (restart)

    // Right after the play screen shows the box.
    void CallStart();
    void SetButton();
    void UpdateStateAudio();

    void ButResumeClick();
    void ButQuitClick();
    void ButReplaySaveClick();
    void ButSoundClick();
    void ButMusicClick();

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    void ShowSwitch(const std::string& button, const std::string& label, int setting);
};

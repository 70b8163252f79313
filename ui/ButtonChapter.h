#pragma once
// One level of the chapter screen: its caption ("Level 13", large, the button's one text),
// up to three stars, open or locked.
// Pressing it asks the chapter screen to start the level (or to say why it cannot).
//
// Data: {"type": "ButtonChapter", "levelName": "Caption", "starContain": "Stars", "lock": "Lock", "playMark": "Play",
//        "bgEnable": "Sprites/UI/level_open.svg", "bgDisable": "Sprites/UI/level_locked.svg"}
// (child paths below the button; the button's own image shows the background).
#include <string>

#include "platform/engine/Object.h"

class PageChapter;
class UIButton;
class UIImage;
class UIText;

class ButtonChapter : public ComponentT<ButtonChapter> {
public:
    int codeLevel = 1;
    Handle<PageChapter> levelControll;
    Handle<UIText> levelName;
    Handle<GameObject> starContain;  // three star slots; each slot's first child is the filled star
    Handle<GameObject> lock;         // shown on a locked level
    Handle<GameObject> playMark;     // shown on an open level not won yet, where the stars would be
    std::string bgEnable = "Sprites/UI/level_open.svg", bgDisable = "Sprites/UI/level_locked.svg";
    Handle<UIImage> butClick;
    Handle<UIButton> btnSelectLevel;

    // Wires the press and draws the level from Modules::dataLevel.
    void CallStart();
    void ButLevelClick();

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override {
        map.Remap(levelControll);
        map.Remap(levelName);
        map.Remap(starContain);
        map.Remap(lock);
        map.Remap(playMark);
        map.Remap(butClick);
        map.Remap(btnSelectLevel);
    }

private:
    std::string namePath_ = "Caption", starsPath_ = "Stars", lockPath_ = "Lock", playPath_ = "Play";
};

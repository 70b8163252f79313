#pragma once
// The menu's settings popup: sound and music switches (the sound controller follows them
// at once, and they are stored), the language box, the credits box, the more-games box and
// the games-service sign-in. Escape (the back key) closes it.
//
// The language box is built inside the popup from its own layout; the credits and
// more-games boxes are the popups of those names beside it (the menu loads them), or
// are loaded beside it when the host has not.
//
// Data: {"type": "PageSetting"} with child paths "btnLanguage", "btnPurechase", ...
// (defaults under "Panel/") and "boxCredit" / "boxMoreGame" (root names of the boxes).
#include <string>

#include "platform/engine/Object.h"

class PageSetting : public ComponentT<PageSetting> {
public:
    static inline PageSetting* Instance = nullptr;

    Handle<GameObject> boxLanguage, boxCredit, boxMoreGame;

    std::string btnLanguage = "Panel/btnLanguage";
    std::string btnPurechase = "Panel/btnPurechase";
    std::string btnCredit = "Panel/btnCredit";
    std::string btnMoreGame = "Panel/btnMoreGame";
    std::string btnExit = "Panel/btnExit";
    std::string btnSound = "Panel/btnSound";  // first child: the "on" mark
    std::string btnMusic = "Panel/btnMusic";
    std::string layoutLanguage = "UI/BoxLanguage.json";
    std::string nameCredit = "PopupCredits", layoutCredit = "UI/box_credits.json";
    std::string nameMoreGame = "PopupMoreGame", layoutMoreGame = "UI/box_moregame.json";

    void ButLanguageClick();
    void ButRetorePurchaseClick();
    void ButCreditClick();
    void ButMoreGameClick();
    void ButHomeClick();
    void ButSoundClick();
    void ButMusicClick();
    // Each switch shows its "on" mark when its setting is on; the sound controller applies them.
    void UpdateStateAudio();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    void FindBoxes();
    void ShowMark(const std::string& path, int setting);
    void RedrawTexts();
    bool started_ = false;
    bool languageOpen_ = false;
};

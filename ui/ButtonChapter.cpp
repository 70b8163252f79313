/*
 * Draws one level button of the chapter screen from the player's level data and passes its click
 * on to the page. Awake finds the child objects, and CallStart then sets the caption, stars,
 * padlock and face from codeLevel, so codeLevel must be set before CallStart runs.
 */
#include "ui/ButtonChapter.h"

#include "core/Modules.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "services/AdsManager.h"
#include "ui/PageChapter.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(ButtonChapter);

void ButtonChapter::Awake() {
    // Paths are looked up only for handles still empty, so references set beforehand are kept.
    if (!levelName) levelName = UI::Find<UIText>(gameObject(), namePath_);
    if (!starContain) starContain = gameObject()->FindChild(starsPath_);
    if (!lock) lock = gameObject()->FindChild(lockPath_);
    if (!playMark) playMark = gameObject()->FindChild(playPath_);
    if (!butClick) butClick = GetComponent<UIImage>();
    if (!btnSelectLevel) btnSelectLevel = GetComponent<UIButton>();
}

void ButtonChapter::CallStart() {
    if (UIButton* b = btnSelectLevel.Get()) b->SetUpEvent([this] { ButLevelClick(); });
    const auto& levels = Modules::dataLevel;
    // Without level data the look stays as it was, but the click is already bound.
    if (levels.empty()) return;
    if (UIText* caption = levelName.Get()) {
        caption->SetText("Level " + std::to_string(codeLevel));
        LineTable::Draw(caption, Lines::LevelCaption, codeLevel);
    }
    const size_t index = static_cast<size_t>(codeLevel - 1);
    // Levels count from 1 and the data from 0: level 3 reads levels[2]. A number outside the data
    // gives -1, the same value that marks a locked level.
    const int stars = codeLevel >= 1 && index < levels.size() ? levels[index] : -1;
    if (GameObject* holder = starContain.Get()) {
        holder->SetActive(stars > 0);
        if (stars > 0)
            for (size_t k = 0; k < holder->childCount(); ++k) {
                GameObject* slot = holder->GetChild(k);
                // Each slot's first child is its lit star: with 2 stars, slots 0 and 1 light up
                // and slot 2 goes dark.
                if (slot->childCount() > 0) slot->GetChild(0)->SetActive(static_cast<int>(k) < stars);
            }
    }
    // -1 shows the padlock, 0 the play mark, and above 0 neither, only the stars.
    if (GameObject* padlock = lock.Get()) padlock->SetActive(stars == -1);
    if (GameObject* play = playMark.Get()) play->SetActive(stars == 0);
    if (UIImage* face = butClick.Get()) face->SetSprite(stars == -1 ? bgDisable : bgEnable);
}

void ButtonChapter::ButLevelClick() {
    if (PageChapter* page = PageChapter::Instance) page->Level_Select(codeLevel);
    // Logged for every click, even with no page to select the level.
    AdsManager::LogEvent("play_level_" + std::to_string(codeLevel));
}

void ButtonChapter::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "levelName", namePath_);
    Fields::Read(j, "starContain", starsPath_);
    Fields::Read(j, "lock", lockPath_);
    Fields::Read(j, "playMark", playPath_);
    Fields::Read(j, "bgEnable", bgEnable);
    Fields::Read(j, "bgDisable", bgDisable);
}

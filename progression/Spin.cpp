#include "progression/Spin.h"

#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "persistence/DataManager.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Log.h"

REGISTER_COMPONENT(Spin);

void Spin::Awake() { PopupActions::Bind(gameObject(), btnExit, [this] { ActionExit(); }); }

void Spin::ActionExit() {
    PopupActions::Click();
    gameObject()->SetActive(false);
    if (mainMenu) return;
    PagePlay* page = PagePlay::Instance;
    const DataManager* dm = DataManager::Instance;
    if (!page || !dm) {
        Log::Error("Spin: no play screen or persistent manager; no result screen to open");
        return;
    }
    switch (dm->game_Finish) {
        case GAME_FINISH::Lose: page->ShowFailedLevel(); break;
        case GAME_FINISH::Victory: page->ShowCompleteLevel(); break;
        case GAME_FINISH::RunEnless: page->ShowCompleteEndless(); break;
        case GAME_FINISH::None: break;
    }
}

void Spin::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"btnExit", &btnExit}});
    Fields::Read(fields, "mainMenu", mainMenu);
}

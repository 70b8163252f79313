/*
 * Wires the gift popup from two flags in Modules each time it is enabled, so that its one button
 * closes the popup, grants the gift or opens the shop. Granting adds to the three stocks and sets
 * the taken flag inside one batch, then hides the popup and asks the main menu to check the gift
 * again.
 */
#include "progression/FirstRechages.h"

#include "core/Modules.h"
#include "core/PopupActions.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIText.h"
#include "ui/LoadingSceneManager.h"
#include "ui/PageMenu.h"

REGISTER_COMPONENT(FirstRechages);

namespace {
void Caption(const GameObject* root, const std::string& path, int line, const char* english) {
    if (auto* label = UI::Find<UIText>(root, path)) {
        label->SetText(english);
        LineTable::Draw(label, line);
    }
}
}  // namespace

void FirstRechages::CallStart() {
    PopupActions::Bind(gameObject(), btnCloseFirstRechage, [this] {
        PopupActions::Click();
        Close();
    });
    const std::string caption = btnFirstRechage + "/Text";
    // The taken flag is tested first because firstRecharge can still be true after the gift is
    // taken; the other order would offer the gift again.
    if (Modules::getFirstRecharge) {
        PopupActions::Bind(gameObject(), btnFirstRechage, [this] {
            PopupActions::Click();
            Close();
        });
        Caption(gameObject(), txtState, Lines::Taken, "TAKEN");
        if (auto* label = UI::Find<UIText>(gameObject(), caption)) label->SetText("OK");
    } else if (Modules::firstRecharge) {
        PopupActions::Bind(gameObject(), btnFirstRechage, [this] { GetFirstrechage(); });
        Caption(gameObject(), txtState, Lines::FirstGiftAfter, "Thank you for your purchase! Here is your gift.");
        Caption(gameObject(), caption, Lines::Get, "GET");
    } else {
        PopupActions::Bind(gameObject(), btnFirstRechage, [this] { LinkToShop(); });
        Caption(gameObject(), txtState, Lines::FirstGiftBefore, "Make any purchase in the shop to get this gift!");
        Caption(gameObject(), caption, Lines::GoToShop, "GO TO SHOP");
    }
}

void FirstRechages::GetFirstrechage() {
    PopupActions::Click();
    // Both flags are tested again at the press, since the button was bound when the popup opened.
    // Once the gift is granted a further press adds nothing.
    if (!Modules::firstRecharge || Modules::getFirstRecharge) return;
    {
        // The batch spans the three stocks and the taken flag, so the gift and the record of it
        // belong together. A stock of 3 magnets becomes 13.
        SaveLoadData::Batch gift;
        Modules::totalMagnet += kEach;
        SaveLoad::SaveTotalMagnet();
        Modules::total2XBanana += kEach;
        SaveLoad::SaveTotal2XBanana();
        Modules::totalProtect += kEach;
        SaveLoad::SaveTotalProtect();
        Modules::getFirstRecharge = true;
        SaveLoad::SaveGetFirstRecharge();
    }
    Close();
    // Comes after the flag is set, so the menu checks the new state.
    if (PageMenu::Instance) PageMenu::Instance->CheckFirstRecharge();
}

void FirstRechages::LinkToShop() {
    PopupActions::Click();
    LoadingSceneManager::LoadingShopFromAddCoin(PAGE_SHOP::Pack);
}

void FirstRechages::Close() { gameObject()->SetActive(false); }

void FirstRechages::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"btnFirstRechage", &btnFirstRechage},
                                     {"btnCloseFirstRechage", &btnCloseFirstRechage}, {"txtState", &txtState}});
}

/*
 * Draws one upgrade box from its catalogue entry and sells the next level for bananas. Start fills
 * in the title, icon and texts and connects the button to UpgradeAction, which either buys a
 * level, opens the coin popup or finds the top level reached, and then redraws through SetText.
 * The level is held in the shared catalogue entry, not in the box, so the entry is looked up again
 * on each call. Missing widgets or a missing catalogue entry are skipped without an error.
 */
#include "progression/BoxUpgrade.h"

#include <nlohmann/json.hpp>

#include "core/EnumFields.h"
#include "core/Modules.h"
#include "core/PopupActions.h"
#include "localization/Language.h"
#include "localization/LabelLanguages.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/data/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "shop/PageShop.h"
#include "shop/ShopModel.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(BoxUpgrade);

namespace {
// Null when the root, the child or the component is missing, so callers test the result before
// using it.
template <class T>
T* Part(const GameObject* root, const char* path) {
    GameObject* g = root ? root->FindChild(path) : nullptr;
    return g ? g->GetComponent<T>() : nullptr;
}

// The search resumes after the inserted text, so a replacement that contains `what` cannot loop
// forever. `what` must not be empty.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Entry `level` of the per-level table; a short table is read as free and without effect.
Level_Upgrade LevelEntry(const Shop_Upgrade& u, int level) {
    if (level >= 0 && level < static_cast<int>(u.level_upgrade.size())) return u.level_upgrade[level];
    return {};
}
}  // namespace

// Points into the live catalogue, so a level raised through it is seen by other readers. Don't
// keep the pointer across a change to the list.
Shop_Upgrade* BoxUpgrade::shop_Upgrade() const {
    if (!DataManager::Instance) return nullptr;
    auto& list = DataManager::Instance->shopModel.shop_Upgrades;
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[i] : nullptr;
}

void BoxUpgrade::Start() {
    CallStart();
    if (auto* b = Part<UIButton>(gameObject(), "btnUpgrade")) b->SetUpEvent([this] { UpgradeAction(); });
}

void BoxUpgrade::CallStart() {
    SetText();
    const Shop_Upgrade* u = shop_Upgrade();
    if (!u) return;
    if (auto* title = Part<LabelLanguages>(gameObject(), "Title")) {
        title->KEY = u->name;
        title->SetText();
    }
    if (auto* image = Part<UIImage>(gameObject(), "Icon"); image && !u->sprItem.empty() && Resources::Exists(u->sprItem)) {
        image->SetSprite(u->sprItem);  // kept in the layout's square: the art is drawn small
    }
}

// Price and description use different entries: at level 2 the button shows the cost of entry 3,
// while the text shows the effect of entry 2.
void BoxUpgrade::SetText() {
    const Shop_Upgrade* u = shop_Upgrade();
    if (!u) return;
    const int level = u->levelCurent;
    UIText* price = Part<UIText>(gameObject(), "btnUpgrade/Price");
    if (level < ShopModel::kMaxUpgradeLevel) {
        if (price) price->SetText(std::to_string(LevelEntry(*u, level + 1).costItem));
    } else {
        if (auto* b = Part<UIButton>(gameObject(), "btnUpgrade")) b->ClearEvent();
        if (price) price->SetText("Max");
    }
    if (auto* desc = Part<UIText>(gameObject(), "Desc"))
        desc->SetText(ReplaceAll(Language::GetKey(u->Desc), "[?]", std::to_string(LevelEntry(*u, level).effectItem)));
    // Marks are only switched on, never off, and their number is limited by the level, by five and
    // by the children present.
    if (GameObject* marks = gameObject()->FindChild("Process"))
        for (int i = 0; i < level && i < 5 && i < static_cast<int>(marks->childCount()); ++i)
            marks->GetChild(i)->SetActive(true);
}

void BoxUpgrade::UpgradeAction() {
    Shop_Upgrade* u = shop_Upgrade();
    if (u) {
        const int level = u->levelCurent;
        // Checked again here because Start connects the button after SetText has run, so a box
        // already at the top level can still receive a press.
        if (level >= ShopModel::kMaxUpgradeLevel) {
            if (auto* b = Part<UIButton>(gameObject(), "btnUpgrade")) b->ClearEvent();
        } else if (const int cost = LevelEntry(*u, level + 1).costItem; Modules::totalCoin < cost) {
            if (PageShop::Instance) PageShop::Instance->ShowPopup_BuyCoins();
        } else {
            SaveLoadData::Batch batch;  // the bananas and the level they bought, together
            // The save calls are given no amounts, so the level and the total are changed in
            // memory first. A total exactly equal to the cost is enough to buy.
            u->levelCurent = level + 1;
            Modules::totalCoin -= cost;
            SaveLoad::SaveTotalCoin();
            SaveLoad::SaveLevelItemUpgrade(type);
        }
    }
    SetText();
    PopupActions::Click();
}

void BoxUpgrade::ReadFields(const nlohmann::json& j) { Fields::ReadKind(j, "upgrade", type); }

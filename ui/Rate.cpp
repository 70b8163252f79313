/*
 * Lets the player tap a star and then confirm the rating. Start binds the stars and both buttons
 * by child path. A tap on a star goes through SetStar, which redraws the row and stores the index,
 * and RateStore later reads that index back from the store to choose between the store page and
 * closing. The store is thus the only link between the two steps.
 */
#include "ui/Rate.h"

#include "core/PopupActions.h"
#include "platform/data/Fields.h"
#include "platform/data/Settings.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIImage.h"
#include "ui/MenuPopup.h"

REGISTER_COMPONENT(Rate);

std::string Rate::StoreLink() {
    // The identifier is appended with nothing in between, so storeLinkGame has to end exactly
    // where the identifier begins.
    return Settings::GetString("storeLinkGame", "market://details?id=") + Settings::GetString("storeAppId");
}

void Rate::Start() {
    GameObject* root = gameObject();
    if (!rate) rate = root;
    if (!btnRateMain && !rateMainPath.empty() && root->parent()) btnRateMain = root->parent()->FindChild(rateMainPath);
    for (size_t k = 0; k < lstStar.size(); ++k)
        PopupActions::Bind(root, lstStar[k], [this, k] {
            PopupActions::Click();
            SetStar(static_cast<int>(k));
        });
    PopupActions::Bind(root, rateButton, [this] {
        PopupActions::Click();
        RateStore();
    });
    PopupActions::Bind(root, closeButton, [this] {
        PopupActions::Click();
        btnClose();
    });
}

void Rate::SetStar(int num) {
    // A negative number leaves the pictures alone but is still stored. With num 2, stars 0, 1 and
    // 2 are lit and 3 and 4 are empty.
    if (num >= 0)
        for (size_t k = 0; k < lstStar.size(); ++k) {
            GameObject* star = gameObject()->FindChild(lstStar[k]);
            if (auto* image = star ? star->GetComponent<UIImage>() : nullptr)
                image->SetSprite(static_cast<int>(k) <= num ? StarPick : StarEmpty);
        }
    KeyValueStore& store = Store::Get();
    store.SetInt(kRateKey, num);
    store.Flush();
}

void Rate::RateStore() {
    KeyValueStore& store = Store::Get();
    // The stored index counts from 0: the third star stores 2 and closes the popup, the fourth
    // stores 3 and opens the store page. With nothing stored the index is 0, which also closes it.
    if (store.GetInt(kRateKey, 0) < 3) btnClose();
    else Device::OpenURL(StoreLink());
    store.SetInt(kHasRatedKey, 1);
    store.Flush();
    // Hides the button at once; the stored flag only takes effect when the menu next starts.
    if (GameObject* button = btnRateMain.Get()) button->SetActive(false);
}

void Rate::btnClose() { MenuPopup::Close(rate ? rate.Get() : gameObject()); }

void Rate::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "StarEmpty", StarEmpty);
    Fields::Read(fields, "StarPick", StarPick);
    Fields::Read(fields, "lstStar", lstStar);
    Fields::Read(fields, "btnRate", rateButton);
    Fields::Read(fields, "btnClose", closeButton);
    Fields::Read(fields, "btnRateMain", rateMainPath);
}

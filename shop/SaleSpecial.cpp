/*
 * Runs the special-sale popup with its price, its purchase and its countdown. Two delayed actions
 * keep it going: LoadPrice repeats through retry_ until the store has a price, and Tick repeats
 * through countdown_ until the time is used up. Each opening asks for the price again, while the
 * countdown carries on from where it stands.
 */
#include "shop/SaleSpecial.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/EnumFields.h"
#include "core/PopupActions.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIText.h"
#include "shop/Purchaser.h"
#include "shop/ShopBoxes.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(SaleSpecial);

namespace {
// Seconds between two price requests, counted in real time so that a stopped game clock doesn't
// hold them up.
constexpr float kPriceRetry = 1.0f;

UIText* TextAt(GameObject* root, const char* path) {
    GameObject* g = root ? root->FindChild(path) : nullptr;
    return g ? g->GetComponent<UIText>() : nullptr;
}
}  // namespace

void SaleSpecial::Start() {
    if (GameObject* x = gameObject()->FindChild("Panel/btnX"))
        if (auto* b = x->GetComponent<UIButton>()) b->SetUpEvent([this] { Close(); });
    // A countdown already started by a direct CheckCountDown call is left running and not set back
    // to the full time.
    if (!countdown_->IsPending()) CheckCountDown();
}

void SaleSpecial::OnEnable() {
    if (UIText* price = TextAt(gameObject(), "Panel/btnBuy/Price")) price->SetText("???");
    if (GameObject* buy = gameObject()->FindChild("Panel/btnBuy"))
        if (auto* b = buy->GetComponent<UIButton>()) b->SetUpEvent([this] { Buy(); });
    // Has to be set before LoadPrice, which passes it on. While it is empty, Buy asks the store
    // for nothing.
    productID = IAP_PRODUCT::Of(type);
    LoadPrice();
}

void SaleSpecial::LoadPrice() {
    // Drops a waiting retry first, so reopening the popup within the second doesn't leave two
    // chains of requests running.
    retry_->Cancel();
    if (LoadStorePrice(std::string(Name(type)), TextAt(gameObject(), "Panel/btnBuy/Price"), productID)) return;
    *retry_ = DelayAction(kPriceRetry, [this] { LoadPrice(); }, TimeKind::Real);
}

// The Special flag makes Purchaser::GrantCount add the lucky charm to the 5000 pack. The popup
// closes at once, without waiting for the store's answer.
void SaleSpecial::Buy() {
    if (Purchaser::Instance && !productID.empty()) {
        // Set before asking: a store that completes at once grants before BuyProductID returns.
        if (DataManager::Instance) DataManager::Instance->Special = true;
        Purchaser::Instance->BuyProductID(productID);
    }
    gameObject()->SetActive(false);
    if (GameObject* first = btnFirt.Get()) first->SetActive(false);
    PopupActions::Click();
}

void SaleSpecial::Close() {
    gameObject()->SetActive(false);
    PopupActions::Click();
}

void SaleSpecial::CheckCountDown() {
    countdown_->Cancel();
    retry_->Cancel();
    CountDownTimeSpecialtStart(kSaleSeconds);
    // Cancelling stopped the price's retries too; an open popup keeps asking.
    if (gameObject()->activeInHierarchy()) LoadPrice();
}

// The first tick comes at once, so a time of 10 shows 00:00:09 straight away.
void SaleSpecial::CountDownTimeSpecialtStart(float time) {
    countdown_->Cancel();
    timeScpecialCountdown = time;
    if (time <= 0) return;
    Tick();
}

void SaleSpecial::Tick() {
    // Reached one tick after 00:00:00 was shown. The saved sale flag is cleared and no further
    // tick is set up.
    if (timeScpecialCountdown <= 0) {
        SaveLoad::SaveDayFlag(SaveID::SpecialSaled, false);
        Store::Get().Flush();
        return;
    }
    timeScpecialCountdown -= 1;
    if (UIText* t = TextAt(gameObject(), "Panel/txtTimeCD")) t->SetText(TimeText(timeScpecialCountdown));
    *countdown_ = DelayAction(1, [this] { Tick(); });
}

std::string SaleSpecial::TimeText(float seconds) {
    // Rounds down and stops at 0. For 3725.9 it gives 3725 seconds: 3725 / 3600 = 1, 3725 / 60 %
    // 60 = 2 and 3725 % 60 = 5, so 01:02:05.
    const long long s = std::max(0LL, static_cast<long long>(std::floor(seconds)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

void SaleSpecial::ReadFields(const nlohmann::json& j) { Fields::ReadKind(j, "pack", type); }

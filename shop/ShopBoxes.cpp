/*
 * Fills the shop's boxes from the catalogue and carries out their purchases. Record looks up a
 * box's goods at the index of its type, and Start puts them on whatever widgets the layout has. An
 * item is bought here in one go: coins are checked, taken and saved together with the new stock. A
 * pack or a perk is merely requested from Purchaser by productID; nothing in these boxes grants
 * it. That identifier comes from the IAP_PRODUCT tables first and is replaced by the store's once
 * LoadStorePrice finds the product.
 */
#include "shop/ShopBoxes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/EnumFields.h"
#include "core/Modules.h"
#include "core/PopupActions.h"
#include "localization/LabelLanguages.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/data/Resources.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "shop/PageShop.h"
#include "shop/Purchaser.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(BoxItems);
REGISTER_COMPONENT(BoxShopPack);
REGISTER_COMPONENT(BoxShopSpecial);

namespace {
constexpr float kPackRetry = 0.1f;   // while there is no purchase service at all
constexpr float kOfferRetry = 1.0f;  // until the store shows a price

template <class T>
T* Part(const GameObject* root, const char* path) {
    GameObject* g = root ? root->FindChild(path) : nullptr;
    return g ? g->GetComponent<T>() : nullptr;
}

void SetKey(const GameObject* root, const char* path, const std::string& key) {
    if (auto* label = Part<LabelLanguages>(root, path)) {
        label->KEY = key;
        label->SetText();
    }
}

void SetText(const GameObject* root, const char* path, const std::string& text) {
    if (auto* t = Part<UIText>(root, path)) t->SetText(text);
}

// The catalogue's picture when the game has it; otherwise the layout's own stays.
void SetPicture(const GameObject* root, const char* path, const std::string& sprite) {
    auto* image = Part<UIImage>(root, path);
    if (image && !sprite.empty() && Resources::Exists(sprite)) image->SetSprite(sprite);
}

template <class T>
const T* EntryAt(const std::vector<T>& list, int index, const char* what) {
    // The result points into the catalogue's own vector, so it must not be kept across a change to
    // that list. An index outside the list is logged and gives null, which the boxes take as
    // nothing to draw.
    if (index >= 0 && index < static_cast<int>(list.size())) return &list[index];
    Log::Error(std::string("shop: no ") + what + " entry " + std::to_string(index) + " in the catalogue");
    return nullptr;
}

const ShopModel* Catalogue() { return DataManager::Instance ? &DataManager::Instance->shopModel : nullptr; }

// A float amount in its shortest decimal form: 5000 shows as 5000, 2.5 as 2.5.
std::string Shortest(float v) {
    // Whole amounts go through an integer because the stream keeps six significant digits and
    // would write 1000000 as 1e+06. The 1e9 limit keeps infinities and huge values out of the
    // cast.
    if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

namespace IAP_PRODUCT {
// The table is in the order of the enumeration and its length is repeated in the bound below, so a
// new pack needs both changed. A value outside it gives an empty text, which Buy takes as nothing
// to order.
std::string Of(TypeNormalPack pack) {
    static const char* const ids[] = {"buy_1_minipack",       "buy_2_smallpack", "buy_5_mediumpack",
                                      "buy_10_largepack",     "buy_20_extralargpack", "buy_50_hugepack",
                                      "buy_100_extrahugepack"};
    const int i = static_cast<int>(pack);
    return i >= 0 && i < 7 ? ids[i] : "";
}
std::string Of(TypeSpecialPack offer) {
    static const char* const ids[] = {"buy_5_luckycharm", "buy_10_goldenbanana", "buy_1_removeads",
                                      "buy_10_megasale",  "buy_5_waterbounce",   "buy_10_airbounce"};
    const int i = static_cast<int>(offer);
    return i >= 0 && i < 6 ? ids[i] : "";
}
}  // namespace IAP_PRODUCT

std::string CountText(int n) { return "x" + std::to_string(n); }

bool OwnsOffer(TypeSpecialPack offer) {
    switch (offer) {
    case TypeSpecialPack::LuckyCharm: return Modules::luckyCharm;
    case TypeSpecialPack::GoldenBanana: return Modules::goldenBanana;
    case TypeSpecialPack::RemoveAds: return Modules::removeAds;
    case TypeSpecialPack::MegaSale: return Modules::megaSale;
    case TypeSpecialPack::WaterBounce: return Modules::waterBounce;
    case TypeSpecialPack::AirBounce: return Modules::airBounce;
    }
    return false;
}

bool LoadStorePrice(const std::string& name, UIText* price, std::string& productID) {
    const Purchaser* purchaser = Purchaser::Instance;
    const ProductIAP* product = purchaser ? purchaser->FindByName(name) : nullptr;
    // Before the product and the store are ready, the label and productID stay as the caller left
    // them.
    if (!product || !Purchaser::IsInitialized()) return false;
    if (price) price->SetText("???");
    productID = product->ID;
    const std::string text = Purchaser::LocalizedPrice(product->ID);
    if (text.empty()) return false;
    if (price) price->SetText(text);
    return true;
}

// --- BoxItems ---

const Shop_Item* BoxItems::Record() const {
    const ShopModel* m = Catalogue();
    return m ? EntryAt(m->shop_Items, static_cast<int>(type), "shop_Items") : nullptr;
}

int BoxItems::Price() const {
    const Shop_Item* r = Record();
    // Whole division drops any fraction: 500 with the divisor 2 is 250, and 25 would be 12. The
    // max keeps a divisor of zero or less from reaching the division.
    return r ? r->price / std::max(megaSale, 1) : 0;
}

void BoxItems::Start() {
    if (Modules::megaSale) megaSale = 2;
    Draw();
    if (auto* b = Part<UIButton>(gameObject(), "btnBuy")) b->SetUpEvent([this] { Buy(); });
}

// Polls the stock each frame, so a change made elsewhere shows up too, and rewrites the label only
// when the number differs from the last one shown.
void BoxItems::Update() {
    const StockProperty* stock = Modules::StockOf(type);
    const int having = stock ? static_cast<int>(*stock) : 0;
    if (having != shownHaving_) {
        shownHaving_ = having;
        SetText(gameObject(), "Having", CountText(having));
    }
}

void BoxItems::Draw() {
    const Shop_Item* r = Record();
    if (!r) return;
    SetKey(gameObject(), "Title", r->name);
    SetKey(gameObject(), "Desc", r->Desc);
    SetPicture(gameObject(), "Icon", r->image);
    if (GameObject* buy = gameObject()->FindChild("btnBuy"); buy && buy->childCount() > 1)
        if (auto* t = buy->GetChild(1)->GetComponent<UIText>()) t->SetText(std::to_string(Price()));
    // No stock of zero or more equals -1, so the Update below writes the label even when the count
    // has not changed.
    shownHaving_ = -1;
    Update();
}

void BoxItems::Buy() {
    PopupActions::Click();
    StockProperty* stock = Modules::StockOf(type);
    // Checked before any coin is taken: a kind without a stock counter cannot be paid for.
    if (!stock) return;
    const int price = Price();
    if (Modules::totalCoin < price) {
        if (PageShop::Instance) PageShop::Instance->ShowPopup_BuyCoins();
        return;
    }
    // One flush: a player who quits at once still owns what was paid for.
    SaveLoadData::Batch batch;
    Modules::totalCoin -= price;
    SaveLoad::SaveTotalCoin();
    *stock += 1;
    SaveLoad::SaveTotalItem(type);
    batch.Commit();
    Update();
}

void BoxItems::ReadFields(const nlohmann::json& j) { Fields::ReadKind(j, "item", type); }

// --- BoxShopPack ---

const Shop_Pack* BoxShopPack::Record() const {
    const ShopModel* m = Catalogue();
    return m ? EntryAt(m->shop_Packs, static_cast<int>(type), "shop_Packs") : nullptr;
}

void BoxShopPack::Awake() {
    SetText(gameObject(), "btnBuy/Price", "???");
    productID = IAP_PRODUCT::Of(type);
    LoadPrice();
}

// Enabling the box asks for the price again. The table's identifier is put back first, and
// LoadPrice then replaces it if the store knows the product.
void BoxShopPack::OnEnable() {
    productID = IAP_PRODUCT::Of(type);
    LoadPrice();
}

void BoxShopPack::Start() {
    if (auto* b = Part<UIButton>(gameObject(), "btnBuy")) b->SetUpEvent([this] { Buy(); });
    if (const Shop_Pack* r = Record()) {
        SetKey(gameObject(), "Title", r->name);
        SetText(gameObject(), "Bananas", Shortest(r->ValueClaim));
        SetPicture(gameObject(), "Icon", r->sprPack);
    }
    SetItemBonus();
}

void BoxShopPack::SetItemBonus() {
    const Shop_Pack* r = Record();
    GameObject* bonus = gameObject()->FindChild("Bonus");
    if (!r || !bonus) return;
    // Hides the whole row first, so places beyond this pack's bonuses stay hidden and a second
    // call leaves none from the first.
    for (size_t i = 0; i < bonus->childCount(); ++i) bonus->GetChild(i)->SetActive(false);
    static const char* const icons[] = {"Sprites/UI/icon_magnet.svg", "Sprites/UI/icon_x2banana.svg",
                                        "Sprites/UI/icon_shield.svg", "Sprites/UI/icon_heart.svg",
                                        "Sprites/UI/icon_banana.svg"};
    for (size_t i = 0; i < r->List_bonusItem.size() && i < bonus->childCount(); ++i) {
        GameObject* entry = bonus->GetChild(i);
        if (entry->childCount() < 2) continue;
        const BonusItem& item = r->List_bonusItem[i];
        const int kind = static_cast<int>(item.type);
        // A kind outside the icon table keeps the layout's picture, and the number is still
        // written.
        if (auto* icon = entry->GetChild(0)->GetComponent<UIImage>(); icon && kind >= 0 && kind < 5)
            icon->SetSprite(icons[kind]);
        if (auto* t = entry->GetChild(1)->GetComponent<UIText>()) t->SetText(CountText(item.number));
        entry->SetActive(true);
        entry->GetChild(0)->SetActive(true);
        entry->GetChild(1)->SetActive(true);
    }
    CentreBonusRow(bonus, std::min(r->List_bonusItem.size(), bonus->childCount()));
}

// The row's places are laid out left to right for a full row; a shorter one is moved by the
// places it leaves empty, half a place each, so it stands in the middle of the card.
void BoxShopPack::CentreBonusRow(GameObject* bonus, size_t shown) {
    auto* row = bonus->GetComponent<UIRect>();
    if (!row || bonus->childCount() < 2) return;
    // The layout's place is remembered once. Measuring from it rather than from the current place
    // keeps repeated calls from adding their shifts together.
    if (!bonusRowX_->has_value()) *bonusRowX_ = row->anchoredPosition.x;
    const auto* first = bonus->GetChild(0)->GetComponent<UIRect>();
    const auto* second = bonus->GetChild(1)->GetComponent<UIRect>();
    if (!first || !second) return;
    const float pitch = second->anchoredPosition.x - first->anchoredPosition.x;
    // With four places 100 apart and two shown, the row moves 100 * (4 - 2) / 2 = 100. The
    // difference is unsigned, so shown must not exceed childCount; SetItemBonus passes the smaller
    // of the two counts.
    row->anchoredPosition.x = **bonusRowX_ + pitch * static_cast<float>(bonus->childCount() - shown) / 2;
}

void BoxShopPack::Buy() {
    if (Purchaser::Instance && !productID.empty()) Purchaser::Instance->BuyProductID(productID);
    if (PageShop::Instance) PageShop::Instance->CheckShopSpecial();
    PopupActions::Click();
}

void BoxShopPack::LoadPrice() {
    // Drops a pending retry, so calls from Awake, OnEnable and the timer leave at most one
    // running. A new one is set only while there is no Purchaser.
    retry_->Cancel();
    if (Purchaser::Instance) {
        LoadStorePrice(std::string(Name(type)), Part<UIText>(gameObject(), "btnBuy/Price"), productID);
        return;
    }
    *retry_ = DelayAction(kPackRetry, [this] { LoadPrice(); }, TimeKind::Real);
}

void BoxShopPack::ReadFields(const nlohmann::json& j) { Fields::ReadKind(j, "pack", type); }

// --- BoxShopSpecial ---

const Shop_Special* BoxShopSpecial::Record() const {
    const ShopModel* m = Catalogue();
    return m ? EntryAt(m->shop_Specials, static_cast<int>(type), "shop_Specials") : nullptr;
}

void BoxShopSpecial::Awake() {
    CheckOwned();
    LoadPrice();
}

void BoxShopSpecial::OnEnable() {
    SetText(gameObject(), "btnBuy/Price", "???");
    CheckOwned();
    LoadPrice();
}

void BoxShopSpecial::Start() {
    if (PageShop* page = PageShop::Instance) {
        auto& list = page->list_BoxShopScpecial;
        // Joins the page's list once: a box the page already holds is not added twice.
        if (std::find(list.begin(), list.end(), Handle<BoxShopSpecial>(this)) == list.end()) list.push_back(this);
    }
    if (const Shop_Special* r = Record()) {
        SetKey(gameObject(), "Title", r->name);
        SetKey(gameObject(), "Desc", r->Desc);
    }
    if (auto* b = Part<UIButton>(gameObject(), "btnBuy")) b->SetUpEvent([this] { Buy(); });
}

void BoxShopSpecial::CheckOwned() {
    // The identifier is set back to the table's each time, which is why LoadPrice follows
    // CheckOwned in Awake and OnEnable.
    productID = IAP_PRODUCT::Of(type);
    if (OwnsOffer(type)) gameObject()->SetActive(false);
}

void BoxShopSpecial::Buy() {
    if (Purchaser::Instance && !productID.empty()) Purchaser::Instance->BuyProductID(productID);
    PopupActions::Click();
}

void BoxShopSpecial::LoadPrice() {
    retry_->Cancel();
    // Unlike a pack, an offer tries again every second until a price is really shown, not just
    // until the service exists.
    if (LoadStorePrice(std::string(Name(type)), Part<UIText>(gameObject(), "btnBuy/Price"), productID)) return;
    *retry_ = DelayAction(kOfferRetry, [this] { LoadPrice(); }, TimeKind::Real);
}

void BoxShopSpecial::ReadFields(const nlohmann::json& j) { Fields::ReadKind(j, "offer", type); }

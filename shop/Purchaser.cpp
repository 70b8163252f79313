/*
 * Carries a purchase from the shop button to the saved goods. Awake registers the product list
 * with the store, OnInitialized receives the controller, and BuyProductID starts a purchase
 * through it. The store answers through ProcessPurchase, which grants, saves and then confirms.
 * What a product brings comes from two tables, one for counted packs and one for perks. The saved
 * list of granted transactions links a purchase delivered again to goods already given.
 */
#include "shop/Purchaser.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "core/Persistent.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "services/AdsManager.h"

REGISTER_COMPONENT(Purchaser);

namespace {
// What a counted pack brings, found by its exact count. Bananas have their own column because they
// can exceed the count: 50000 brings 57000.
struct CountGrant {
    int count, bananas, magnets, x2bananas, shields, revivals;
};
constexpr CountGrant kCountGrants[] = {
    {1000, 1000, 0, 0, 0, 0},         {2000, 2000, 1, 0, 0, 0},         {5000, 5000, 5, 5, 0, 0},
    {10000, 10000, 5, 5, 5, 0},       {20000, 20000, 10, 10, 10, 4},    {50000, 57000, 20, 20, 20, 8},
    {100000, 110000, 40, 40, 40, 16},
};

// Splits the saved text at ";" and drops empty pieces, so empty text gives an empty list and
// "A;;B" gives two entries.
std::vector<std::string> Granted() {
    std::vector<std::string> out;
    std::stringstream s(Store::Get().GetString(Purchaser::kGrantedKey));
    for (std::string t; std::getline(s, t, ';');)
        if (!t.empty()) out.push_back(t);
    return out;
}

// Replaces the whole saved list, in the form Granted reads back. A transaction number must not
// contain ";", or it would come back as two. An empty list removes the key instead of storing
// empty text.
void SetGranted(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& t : list) text += (text.empty() ? "" : ";") + t;
    if (text.empty()) Store::Get().DeleteKey(Purchaser::kGrantedKey);
    else Store::Get().SetString(Purchaser::kGrantedKey, text);
}

// Ties a perk to its flag and to the function that saves it. A perk type without a row in kPerks
// can be sold but would grant nothing.
struct PerkFlag {
    ModificationType type;
    bool* flag;
    void (*save)();
};
const PerkFlag kPerks[] = {
    {ModificationType::LuckyCharm, &Modules::luckyCharm, SaveLoad::SaveLuckyCharm},
    {ModificationType::GoldenBanana, &Modules::goldenBanana, SaveLoad::SaveGoldenBanana},
    {ModificationType::RemoveAds, &Modules::removeAds, SaveLoad::SaveRemoveAds},
    {ModificationType::MegaSale, &Modules::megaSale, SaveLoad::SaveMegaSale},
    {ModificationType::WaterBounce, &Modules::waterBounce, SaveLoad::SaveWaterBounce},
    {ModificationType::AirBounce, &Modules::airBounce, SaveLoad::SaveAirBounce},
};

// Granting a perk that is already owned changes nothing, since the flag is simply set again.
void GrantPerk(ModificationType type) {
    for (const PerkFlag& p : kPerks)
        if (p.type == type) {
            *p.flag = true;
            p.save();
        }
}
}  // namespace

// The list in use unless ReadFields replaces it. The last column is the key into kCountGrants, so
// each Normal count needs a row there. Perks leave it at 0, as their type decides the grant.
std::vector<ProductIAP> Purchaser::DefaultProducts() {
    using M = ModificationType;
    const auto C = ProductType::Consumable, N = ProductType::NonConsumable;
    return {
        {"Mini", "buy_1_minipack", C, M::Normal, 1000},
        {"Small", "buy_2_smallpack", C, M::Normal, 2000},
        {"Medium", "buy_5_mediumpack", C, M::Normal, 5000},
        {"Large", "buy_10_largepack", C, M::Normal, 10000},
        {"ExtraLarge", "buy_20_extralargpack", C, M::Normal, 20000},
        {"Huge", "buy_50_hugepack", C, M::Normal, 50000},
        {"ExtraHuge", "buy_100_extrahugepack", C, M::Normal, 100000},
        {"LuckyCharm", "buy_5_luckycharm", N, M::LuckyCharm, 0},
        {"GoldenBanana", "buy_10_goldenbanana", N, M::GoldenBanana, 0},
        {"RemoveAds", "buy_1_removeads", N, M::RemoveAds, 0},
        {"MegaSale", "buy_10_megasale", N, M::MegaSale, 0},
        {"WaterBounce", "buy_5_waterbounce", N, M::WaterBounce, 0},
        {"AirBounce", "buy_10_airbounce", N, M::AirBounce, 0},
    };
}

Purchaser::~Purchaser() {
    // A duplicate that Awake turned away must leave the shared pointers alone, or its removal
    // would cut the live service off from the store.
    if (Instance != this) return;
    Purchasing::Get().Detach(this);
    Instance = nullptr;
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
}

void Purchaser::Awake() {
    if (Instance && Instance != this) {
        // The return matters: a later copy must neither take over Instance nor register with the
        // store a second time.
        GameObject::Destroy(this);
        return;
    }
    Instance = this;
    KeepAcrossScenes(gameObject());
    InitializePurchasing();
}

void Purchaser::Start() {
    if (Instance != this) return;
    // These settings are engine-wide and have nothing to do with purchases, so removing this
    // component would also drop the 60 frames target.
    Engine::targetFrameRate = 60;
    Engine::vSync = false;
}

void Purchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    ConfigurationBuilder builder = ConfigurationBuilder::Instance(StandardPurchasingModule::Instance());
    // Takes productIAP as it stands now; a list read after this point doesn't reach the store's
    // catalogue.
    for (const ProductIAP& p : productIAP) builder.AddProduct(p.ID, p.productType, {{"GooglePlay", p.ID}});
    Purchasing::Initialize(this, builder);
}

void Purchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const Product* product = m_StoreController->products().WithID(productId);
    // A product the store doesn't know or doesn't offer ends here with a log line.
    // OnPurchaseFailed isn't called for it.
    if (!product || !product->availableToPurchase) {
        Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
    // Only starts the purchase. The outcome comes through ProcessPurchase or OnPurchaseFailed,
    // possibly before this call returns.
    m_StoreController->InitiatePurchase(*product);
}

std::string Purchaser::LocalizedPrice(const std::string& productId) {
    if (!IsInitialized()) return "";
    const Product* p = m_StoreController->products().WithID(productId);
    return p ? p->localizedPriceString : "";
}

// The pointer leads into productIAP, so don't keep it across a ReadFields call, which replaces the
// list.
const ProductIAP* Purchaser::FindByName(const std::string& name) const {
    for (const ProductIAP& p : productIAP)
        if (p.Name == name) return &p;
    return nullptr;
}

// Storing both pointers makes IsInitialized true, and from then on BuyProductID and LocalizedPrice
// work.
void Purchaser::OnInitialized(IStoreController* controller, IExtensionProvider* extensions) {
    m_StoreController = controller;
    m_StoreExtensionProvider = extensions;
    Log::Info("OnInitialized: PASS");
}

// The pointers are not set here, so purchases are still turned away and prices stay "".
void Purchaser::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") + NameOf(reason));
}

void Purchaser::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    Log::Info("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
              "', PurchaseFailureReason: " + NameOf(reason));
}

// The count must match a row exactly: 5000 brings 5000 bananas, 5 magnets and 5 double bananas,
// while 4000 has no row and grants nothing.
void Purchaser::GrantCount(int count) {
    const CountGrant* g = std::find_if(std::begin(kCountGrants), std::end(kCountGrants),
                                       [count](const CountGrant& c) { return c.count == count; });
    if (g == std::end(kCountGrants)) return;
    Modules::totalCoin += g->bananas;
    SaveLoad::SaveTotalCoin();
    Modules::totalMagnet += g->magnets;
    SaveLoad::SaveTotalMagnet();
    Modules::total2XBanana += g->x2bananas;
    SaveLoad::SaveTotal2XBanana();
    Modules::totalProtect += g->shields;
    SaveLoad::SaveTotalProtect();
    Modules::totalReborn += g->revivals;
    SaveLoad::SaveTotalReborn();
    // The special-sale popup's pack brings the lucky charm with it.
    if (count == 5000 && DataManager::Instance && DataManager::Instance->Special) GrantPerk(ModificationType::LuckyCharm);
}

// Runs inside the batch of ProcessPurchase, so the first-recharge flag, the goods and the
// transaction number are saved together.
void Purchaser::Grant(const std::string& productId) {
    Modules::firstRecharge = true;
    SaveLoad::SaveFirstRecharge();
    // Every entry with this identifier grants: a list that names a product twice grants twice.
    for (const ProductIAP& p : productIAP) {
        if (p.ID != productId) continue;
        AdsManager::LogEvent("iap_buy_all");
        // A Normal product is granted by its Count; for a perk the Type alone decides and Count is
        // ignored.
        if (p.Type == ModificationType::Normal) {
            GrantCount(p.Count);
            AdsManager::LogEvent("iap_buy_" + std::to_string(p.Count));
        } else {
            GrantPerk(p.Type);
            AdsManager::LogEvent("iap_buy_" + std::string(Name(p.Type)));
        }
    }
}

PurchaseProcessingResult Purchaser::ProcessPurchase(const Product& purchased) {
    const std::string& transaction = purchased.transactionID;
    std::vector<std::string> granted = Granted();
    // A purchase without a transaction number can't be recognised later, so it is granted each
    // time it arrives and never recorded.
    const bool grantedBefore =
        !transaction.empty() && std::find(granted.begin(), granted.end(), transaction) != granted.end();
    if (grantedBefore) {
        Log::Info("ProcessPurchase: '" + purchased.definition.id + "' (" + transaction +
                  ") was granted before the game stopped; acknowledging it");
    } else {
        SaveLoadData::Batch batch;
        Grant(purchased.definition.id);
        if (!transaction.empty()) {
            // Recorded in the same batch as the goods. With "A" saved and B arriving, the key
            // becomes "A;B"; once B is confirmed, it goes back to "A".
            granted.push_back(transaction);
            SetGranted(granted);
        }
        // The commit has to succeed before the confirmation below. Confirmed first, a paid
        // purchase would be lost if the save then failed.
        if (!batch.Commit()) {
            // Not acknowledged: the store delivers it again, and the saved transaction (if the
            // held writes reach the disk later) keeps it from granting twice.
            Log::Error("ProcessPurchase: the grant of '" + purchased.definition.id +
                       "' could not be saved; the store will deliver it again");
            return PurchaseProcessingResult::Pending;
        }
    }
    if (m_StoreController) m_StoreController->ConfirmPendingPurchase(purchased);
    // Acknowledged: the store never delivers it again. Dropped with the next flush.
    std::erase(granted, transaction);
    SetGranted(granted);
    // Pending even after success, because the acknowledgement was already made by
    // ConfirmPendingPurchase and not through this return value.
    return PurchaseProcessingResult::Pending;
}

// Builds the new list aside and swaps it in at the end, so a missing key or a value that is no
// list keeps the current products. An empty list does replace them.
void Purchaser::ReadFields(const nlohmann::json& j) {
    auto it = j.find("productIAP");
    if (it == j.end()) return;
    if (!it->is_array()) {
        Log::Error("Purchaser: 'productIAP' is not a list; keeping the built-in products");
        return;
    }
    std::vector<ProductIAP> list;
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& e = (*it)[i];
        const std::string where = "Purchaser: productIAP[" + std::to_string(i) + "]";
        ProductIAP p;
        // ID is the one field an entry can't do without, since registering and granting both go by
        // it. A bad Type or Count is logged and keeps its default.
        if (!e.is_object() || !e.value("ID", nlohmann::json()).is_string()) {
            Log::Error(where + ": no 'ID'; left out");
            continue;
        }
        p.ID = e["ID"].get<std::string>();
        if (auto n = e.find("Name"); n != e.end() && n->is_string()) p.Name = n->get<std::string>();
        // ProductTypeFromName writes the type into p as part of this test, so the branch is
        // entered only for a value that is present but not a known name.
        if (auto t = e.find("productType"); t != e.end() &&
                                            !(t->is_string() && ProductTypeFromName(t->get<std::string>(), p.productType)))
            Log::Error(where + " (" + p.ID + "): 'productType' " + t->dump() + " is not a product type; Consumable");
        if (auto t = e.find("Type"); t != e.end()) {
            // Only names are accepted here; a number counts as unknown.
            auto type = t->is_string() ? FromName<ModificationType>(t->get<std::string>()) : std::nullopt;
            if (type) p.Type = *type;
            else Log::Error(where + " (" + p.ID + "): 'Type' " + t->dump() + " is not a grant type; Normal");
        }
        if (auto c = e.find("Count"); c != e.end()) {
            if (c->is_number_integer()) p.Count = c->get<int>();
            else Log::Error(where + " (" + p.ID + "): 'Count' " + c->dump() + " is not a whole number; 0");
        }
        list.push_back(std::move(p));
    }
    productIAP = std::move(list);
}

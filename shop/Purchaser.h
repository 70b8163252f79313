#pragma once
// The purchase service of the game: registers the products with the store, starts
// purchases for the shop's boxes and grants what a completed purchase buys. One per
// run, on the persistent managers object; a later copy removes itself.
//
// Each completed purchase is granted exactly once, even across a crash: the goods and
// the store's transaction number are saved in one flush, and only then is the
// purchase acknowledged to the store. A purchase the store delivers again (it was not
// acknowledged before the process died) whose transaction is already saved is only
// acknowledged. A grant the disk refused stays unacknowledged, so the store delivers
// it again at the next start.
//
// Data: {"type": "Purchaser", "productIAP": [{"Name": "Mini", "ID": "buy_1_minipack",
//        "productType": "Consumable", "Type": "Normal", "Count": 1000}, ...]}
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Enums.h"
#include "platform/engine/Object.h"
#include "platform/purchasing/Purchasing.h"

struct ProductIAP {
    std::string Name;  // the TypeNormalPack or TypeSpecialPack name the shop looks it up by
    std::string ID;    // the store identifier
    ProductType productType = ProductType::Consumable;
    ModificationType Type = ModificationType::Normal;
    int Count = 0;  // what a Normal product grants (see GrantCount)
};

class Purchaser : public ComponentT<Purchaser>, public IStoreListener {
public:
    static inline Purchaser* Instance = nullptr;
    static inline IStoreController* m_StoreController = nullptr;
    static inline IExtensionProvider* m_StoreExtensionProvider = nullptr;
    // The saved transactions granted but not yet acknowledged, ";"-joined.
    static constexpr const char* kGrantedKey = "IAPGranted";

    std::vector<ProductIAP> productIAP = DefaultProducts();

    Purchaser() = default;
    Purchaser(const Purchaser&) = default;
    ~Purchaser() override;

    static std::vector<ProductIAP> DefaultProducts();

    void Awake() override;
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;

    void InitializePurchasing();
    static bool IsInitialized() { return m_StoreController && m_StoreExtensionProvider; }
    void BuyProductID(const std::string& productId);
    // The store's price text of a product, "" before the store is ready or when it has none.
    static std::string LocalizedPrice(const std::string& productId);
    // The product of the list with this Name (a pack or offer type name), or null.
    const ProductIAP* FindByName(const std::string& name) const;

    // Bananas and items of a Normal product with this Count, each total saved.
    static void GrantCount(int count);

    void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const Product& purchased) override;
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

private:
    void Grant(const std::string& productId);
};

#pragma once
// The store purchasing service the game reaches its store through. The game builds a
// configuration of its products, starts the service with a listener, and gets the
// store's controller once the store is ready. Purchases are asynchronous: their result
// comes back through the listener. A completed purchase stays unacknowledged until the
// listener returns Complete from ProcessPurchase or calls ConfirmPendingPurchase; the
// store delivers every unacknowledged purchase again at the next start.
#include <map>
#include <memory>
#include <string>
#include <vector>

enum class ProductType { Consumable, NonConsumable, Subscription };
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
    AlreadyOwned,  // a non-consumable bought before
    Unknown,
};
enum class PurchaseProcessingResult { Complete, Pending };

const char* NameOf(ProductType type);
const char* NameOf(InitializationFailureReason reason);
const char* NameOf(PurchaseFailureReason reason);
bool ProductTypeFromName(const std::string& name, ProductType& out);
bool PurchaseFailureReasonFromName(const std::string& name, PurchaseFailureReason& out);

struct ProductDefinition {
    std::string id;               // the game's identifier
    std::string storeSpecificId;  // the store's own identifier
    ProductType type = ProductType::Consumable;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string transactionID;  // set on a purchase delivered to ProcessPurchase
};

class ProductCollection {
public:
    std::vector<Product> all;
    const Product* WithID(const std::string& id) const;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const ProductCollection& products() const = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
    // Acknowledges a completed purchase that ProcessPurchase answered as Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Store-specific extras; the test store has none.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& purchased) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class StandardPurchasingModule {
public:
    static StandardPurchasingModule Instance() { return {}; }
};

class ConfigurationBuilder {
public:
    using IDs = std::map<std::string, std::string>;  // store name -> its identifier
    static ConfigurationBuilder Instance(StandardPurchasingModule) { return {}; }
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type, const IDs& storeIDs = {});
    std::vector<ProductDefinition> products;  // the definitions for the store in use
    std::string storeName = "GooglePlay";
};

// A store back-end behind the service.
class StoreBackend : public IStoreController, public IExtensionProvider {
public:
    virtual void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) = 0;
    // The listener is going away: nothing more is delivered to it.
    virtual void Detach(IStoreListener* listener) = 0;
};

namespace Purchasing {
// Starts the installed store (a test store kept in memory until one is installed).
void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder);
StoreBackend& Get();
void Install(std::unique_ptr<StoreBackend> store);
}  // namespace Purchasing

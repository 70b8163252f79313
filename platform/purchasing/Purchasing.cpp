/*
 * Turns the purchasing enums into names and back, looks products up, gathers product definitions,
 * and holds the one store back-end. Purchasing::Initialize goes through Get, which makes a
 * TestStore with default options when nothing has been installed. A store given to Install has to
 * be there before Initialize, since a later one knows nothing of the listener.
 */
#include "platform/purchasing/Purchasing.h"

#include "platform/purchasing/TestStore.h"

namespace {
// The three tables are indexed by enum value, so their order must follow the enum declarations:
// AlreadyOwned is 5, and so is its name here.
constexpr const char* kProductTypes[] = {"Consumable", "NonConsumable", "Subscription"};
constexpr const char* kInitReasons[] = {"PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"};
constexpr const char* kFailReasons[] = {"PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",
                                        "UserCancelled",         "PaymentDeclined",         "AlreadyOwned",
                                        "Unknown"};

template <class E, size_t N>
bool FromName(const char* const (&names)[N], const std::string& name, E& out) {
    // Matches exactly, case included; without a match `out` keeps the caller's value.
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

std::unique_ptr<StoreBackend>& Current() {
    static std::unique_ptr<StoreBackend> store;
    return store;
}
}  // namespace

const char* NameOf(ProductType type) { return kProductTypes[static_cast<int>(type)]; }
const char* NameOf(InitializationFailureReason reason) { return kInitReasons[static_cast<int>(reason)]; }
const char* NameOf(PurchaseFailureReason reason) { return kFailReasons[static_cast<int>(reason)]; }
bool ProductTypeFromName(const std::string& name, ProductType& out) { return FromName(kProductTypes, name, out); }
bool PurchaseFailureReasonFromName(const std::string& name, PurchaseFailureReason& out) {
    return FromName(kFailReasons, name, out);
}

const Product* ProductCollection::WithID(const std::string& id) const {
    // The pointer leads into `all` and dies when that vector changes.
    for (const Product& p : all)
        if (p.definition.id == id) return &p;
    return nullptr;
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type, const IDs& storeIDs) {
    ProductDefinition d{id, id, type};
    // storeName counts at the time of the call, so set it before adding products.
    if (auto it = storeIDs.find(storeName); it != storeIDs.end()) d.storeSpecificId = it->second;
    products.push_back(d);
    return *this;
}

namespace Purchasing {
StoreBackend& Get() {
    if (!Current()) Current() = std::make_unique<TestStore>();
    return *Current();
}
void Install(std::unique_ptr<StoreBackend> store) { Current() = std::move(store); }
void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) { Get().Initialize(listener, builder); }
}  // namespace Purchasing

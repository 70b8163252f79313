#pragma once
// The desktop and test store. It reads its product list (identifier, type, localized
// price, availability) from a data file, becomes ready `storeReadyDelay` real seconds
// after Initialize, and answers each purchase as the setting `storeAnswer` says:
// "ask" (the confirmation dialog), "approve", "cancel", "fail:<Reason>" or "never".
//
// Completed purchases go to a journal of plain lines ("done <transaction> <product>",
// "ack <transaction>"), one write each: a purchase counts as completed once its line
// is written, and every completed purchase without an "ack" is delivered again at
// the next start. With no journal path the journal lives in memory.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/purchasing/Purchasing.h"

struct TestStoreOptions {
    std::string productsResource = "Data/store_products.json";
    std::string journalPath;    // empty: in memory
    float readyDelay = 0;       // real seconds; <= 0: ready inside Initialize
    float answerDelay = 0;      // real seconds; <= 0: answered inside InitiatePurchase
    std::string answer = "approve";
    // Reads storeReadyDelay, storeAnswerDelay and storeAnswer from the settings.
    static TestStoreOptions FromSettings(std::string journalPath);
};

class TestStore : public StoreBackend {
public:
    static constexpr const char* kJournalFile = "test_store_journal.txt";

    explicit TestStore(TestStoreOptions options = {});
    ~TestStore() override;

    void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) override;
    void Detach(IStoreListener* listener) override;
    const ProductCollection& products() const override { return products_; }
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;

    bool ready() const { return ready_; }
    void SetAnswer(const std::string& answer) { options_.answer = answer; }
    // The purchase waiting for an answer ("ask" and "never"), if any: answered by hand.
    bool HasWaitingPurchase() const { return !waiting_.empty(); }
    void Answer(bool approve);

    struct JournalEntry {
        std::string transaction, product;
        bool acknowledged = false;
    };
    std::vector<JournalEntry> Journal() const { return journal_; }

    // The product list from JSON text; a bad entry is reported with `source` and its index and left out.
    static std::vector<Product> ParseProducts(const std::string& text, const std::string& source);

private:
    void BecomeReady();
    void Complete(const std::string& productId);
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void Deliver(size_t journalIndex);
    void AppendLine(const std::string& line);
    void ReadJournal();
    void ShowDialog(const std::string& productId);
    void HideDialog();
    void Later(float delay, std::function<void()> action);

    TestStoreOptions options_;
    IStoreListener* listener_ = nullptr;
    ConfigurationBuilder builder_;
    ProductCollection products_;
    std::vector<JournalEntry> journal_;
    bool ready_ = false;
    std::string waiting_;  // product id of a purchase waiting for its answer
    std::vector<uint64_t> timers_;
    uint64_t sequence_ = 0;
    Handle<GameObject> dialog_;
};

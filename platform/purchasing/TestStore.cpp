/*
 * Plays a store inside the process: it offers the products found both in the game's configuration
 * and in a data file, and answers purchases by a setting. Initialize leads to BecomeReady, which
 * tells the listener and then delivers again what the journal holds unacknowledged.
 * InitiatePurchase ends in Complete or Fail, either at once, after a timer, or through Answer.
 * Complete writes the journal before Deliver calls the listener, and ConfirmPendingPurchase writes
 * the acknowledgement. The listener is not owned, so it must call Detach before it goes away.
 */
#include "platform/purchasing/TestStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/data/Resources.h"
#include "platform/data/Settings.h"
#include "platform/data/Utf8.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Timers.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIText.h"

namespace {
constexpr const char* kDialog = "UI/store_confirm.json";

// `start` is taken on the first call and then kept, so ids of one run differ in the sequence
// alone. An id must hold no spaces, because ReadJournal splits lines at them.
std::string NewTransactionId(uint64_t sequence) {
    // Unique across starts: the journal may be older than this process.
    static const long long start =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return "T" + std::to_string(start) + "-" + std::to_string(::getpid()) + "-" + std::to_string(sequence);
}
}  // namespace

// Settings that are absent give a store that asks and takes its time, unlike the struct's own
// defaults, which approve at once.
TestStoreOptions TestStoreOptions::FromSettings(std::string journalPath) {
    TestStoreOptions o;
    o.journalPath = std::move(journalPath);
    o.readyDelay = Settings::GetFloat("storeReadyDelay", 1.0f);
    o.answerDelay = Settings::GetFloat("storeAnswerDelay", 0.3f);
    o.answer = Settings::GetString("storeAnswer", "ask");
    return o;
}

// Reading the journal here puts purchases of earlier runs in place before BecomeReady delivers
// them.
TestStore::TestStore(TestStoreOptions options) : options_(std::move(options)) { ReadJournal(); }

TestStore::~TestStore() {
    // Timer actions capture `this`, so none may fire after the store is gone.
    for (uint64_t id : timers_) Timers::Cancel(id);
    HideDialog();
}

namespace {
// The JSON reader refuses a whole file for one broken byte, so broken bytes are marked
// with a private-use character first and each text that has one is reported by product.
constexpr std::string_view kBrokenMark = "\xF4\x8F\xBF\xBD";  // U+10FFFD

// `value` with its marks as U+FFFD; names the field once when it had any.
std::string Unmarked(std::string value, const std::string& where, const char* field) {
    if (value.find(kBrokenMark) == std::string::npos) return value;
    Log::Error(where + ": \"" + field + "\" is not valid UTF-8; its broken bytes show as U+FFFD");
    for (size_t at; (at = value.find(kBrokenMark)) != std::string::npos;)
        value.replace(at, kBrokenMark.size(), Utf8::kReplacement);
    return value;
}
}  // namespace

std::vector<Product> TestStore::ParseProducts(const std::string& text, const std::string& source) {
    std::vector<Product> out;
    // Parsing without exceptions turns malformed text into a discarded value, which is no object
    // and so ends in the error below.
    const nlohmann::json j = nlohmann::json::parse(Utf8::Valid(text) ? text : Utf8::Repair(text, kBrokenMark),
                                                   nullptr, false);
    const nlohmann::json* list = j.is_object() && j.contains("products") ? &j["products"] : nullptr;
    if (!list || !list->is_array()) {
        Log::Error(source + ": no \"products\" list; the store offers nothing");
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string where = source + ": products[" + std::to_string(i) + "]";
        // The order matters: indexing a const object by a key it lacks is undefined, so contains()
        // has to come first.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || e["id"].get<std::string>().empty()) {
            Log::Error(where + ": no \"id\"; left out");
            continue;
        }
        Product p;
        p.definition.id = p.definition.storeSpecificId = Unmarked(e["id"].get<std::string>(), where, "id");
        // A missing type stays Consumable; one that is present must be a known name, which is
        // written straight into the definition.
        if (auto it = e.find("type"); it != e.end() &&
                                      !(it->is_string() && ProductTypeFromName(it->get<std::string>(), p.definition.type))) {
            Log::Error(where + " (" + p.definition.id + "): \"type\" " + it->dump() + " is not a product type; left out");
            continue;
        }
        if (auto it = e.find("price"); it != e.end()) {
            if (it->is_string())
                p.localizedPriceString = Unmarked(it->get<std::string>(), where + " (" + p.definition.id + ")", "price");
            else Log::Error(where + " (" + p.definition.id + "): \"price\" is not text; no price shown");
        }
        if (auto it = e.find("title"); it != e.end() && it->is_string())
            p.localizedTitle = Unmarked(it->get<std::string>(), where + " (" + p.definition.id + ")", "title");
        // Product starts as unavailable, so an entry that says nothing about it has to be made
        // available here.
        p.availableToPurchase = true;
        if (auto it = e.find("available"); it != e.end()) {
            if (it->is_boolean()) p.availableToPurchase = it->get<bool>();
            else Log::Error(where + " (" + p.definition.id + "): \"available\" is not true or false; taken as true");
        }
        out.push_back(std::move(p));
    }
    return out;
}

void TestStore::Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) {
    listener_ = listener;
    builder_ = builder;
    ready_ = false;
    // With a delay of 0 BecomeReady runs inside this call, so the listener and builder must be
    // stored beforehand.
    Later(options_.readyDelay, [this] { BecomeReady(); });
}

void TestStore::Detach(IStoreListener* listener) {
    // A listener that has since been replaced cannot detach its successor.
    if (listener_ != listener) return;
    listener_ = nullptr;
    // Drops a pending start as well as pending answers. The journal stays, so unacknowledged
    // purchases reach the next listener.
    for (uint64_t id : timers_) Timers::Cancel(id);
    timers_.clear();
    waiting_.clear();
    HideDialog();
}

void TestStore::BecomeReady() {
    if (!listener_) return;
    std::vector<Product> offered;
    if (auto text = Resources::ReadText(options_.productsResource))
        offered = ParseProducts(*text, options_.productsResource);
    // Starting again replaces the earlier offer instead of adding to it.
    products_.all.clear();
    // The game's products that this store sells, by the store's own identifier.
    for (const ProductDefinition& d : builder_.products) {
        for (const Product& p : offered)
            if (p.definition.storeSpecificId == d.storeSpecificId) {
                Product mine = p;
                // Price, title and availability come from the store's entry, but both ids and the
                // type from the game. A game product "coins" with store id "coins_100" takes the
                // price of "coins_100" and is still found as "coins".
                mine.definition = d;
                products_.all.push_back(mine);
            }
    }
    // Set before the listener is called, so that it can buy from within OnInitialized.
    ready_ = true;
    // A game that configured no products still gets OnInitialized, with an empty collection.
    if (products_.all.empty() && !builder_.products.empty()) {
        listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        return;
    }
    listener_->OnInitialized(this, this);
    // ProcessPurchase may buy something or call Detach, so the journal's size and the listener are
    // checked anew each round.
    for (size_t i = 0; i < journal_.size() && listener_; ++i)
        if (!journal_[i].acknowledged) Deliver(i);
}

void TestStore::InitiatePurchase(const Product& product) {
    const std::string id = product.definition.id;
    const Product* p = products_.WithID(id);
    if (!ready_) return Fail(id, PurchaseFailureReason::PurchasingUnavailable);
    if (!p || !p->availableToPurchase) return Fail(id, PurchaseFailureReason::ProductUnavailable);
    if (!waiting_.empty()) return Fail(id, PurchaseFailureReason::ExistingPurchasePending);
    // One journal entry is enough to own a product, acknowledged or not, from this run or an
    // earlier one. Consumables skip the check and can be bought again.
    if (p->definition.type != ProductType::Consumable)
        for (const JournalEntry& e : journal_)
            if (e.product == id) return Fail(id, PurchaseFailureReason::AlreadyOwned);

    const std::string& answer = options_.answer;
    // Both answers park the purchase in waiting_ until Answer is called; "never" just shows no
    // dialog.
    if (answer == "ask" || answer == "never") {
        waiting_ = id;
        Log::Info("TestStore: '" + id + "' waits for an answer (" + answer + ")");
        if (answer == "ask") ShowDialog(id);
        return;
    }
    Later(options_.answerDelay, [this, id] {
        // Read when the action runs, so SetAnswer during the delay still changes the outcome.
        const std::string& a = options_.answer;
        if (a == "approve") return Complete(id);
        if (a == "cancel") return Fail(id, PurchaseFailureReason::UserCancelled);
        PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
        // "fail:" is 5 characters, so "fail:PaymentDeclined" leaves "PaymentDeclined". The prefix
        // test comes first because substr(5) throws on a shorter text. An unknown name leaves the
        // reason at Unknown.
        if (a.rfind("fail:", 0) != 0 || !PurchaseFailureReasonFromName(a.substr(5), reason))
            Log::Error("TestStore: storeAnswer '" + a + "' is not ask, approve, cancel, fail:<Reason> or never; failing");
        Fail(id, reason);
    });
}

void TestStore::Answer(bool approve) {
    if (waiting_.empty()) return;
    const std::string id = waiting_;
    // Cleared before the listener hears the result, or a purchase it starts in reply would fail as
    // ExistingPurchasePending. A second click on the dialog then finds nothing to answer.
    waiting_.clear();
    HideDialog();
    if (approve) Complete(id);
    else Fail(id, PurchaseFailureReason::UserCancelled);
}

void TestStore::Complete(const std::string& productId) {
    JournalEntry e{NewTransactionId(++sequence_), productId, false};
    // The store has taken the money once this line is written.
    AppendLine("done " + e.transaction + " " + e.product);
    // The entry must be in memory before Deliver, whose confirmation searches journal_ for it.
    journal_.push_back(e);
    Deliver(journal_.size() - 1);
}

// Takes an index because the listener may start a purchase that grows journal_, which would leave
// a reference dangling.
void TestStore::Deliver(size_t index) {
    const Product* p = products_.WithID(journal_[index].product);
    Product purchased;
    // A journaled product that is no longer offered is still delivered, with its id and
    // transaction but no price or title.
    if (p) purchased = *p;
    else purchased.definition = {journal_[index].product, journal_[index].product, ProductType::Consumable};
    purchased.transactionID = journal_[index].transaction;
    if (!listener_) return;
    // On Pending the entry stays open until the game confirms it, or is delivered again at the
    // next start.
    if (listener_->ProcessPurchase(purchased) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(purchased);
}

void TestStore::ConfirmPendingPurchase(const Product& product) {
    // Newest first: the purchase being acknowledged is almost always the last one.
    for (auto e = journal_.rbegin(); e != journal_.rend(); ++e)
        if (e->transaction == product.transactionID) {
            // Confirming twice is harmless: the second call writes no line.
            if (!e->acknowledged) {
                AppendLine("ack " + e->transaction);
                e->acknowledged = true;
            }
            return;
        }
}

void TestStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
    // After Detach there is nobody to tell, and a failure leaves no trace in the journal.
    if (!listener_) return;
    Product failed;
    if (const Product* p = products_.WithID(productId)) failed = *p;
    else failed.definition = {productId, productId, ProductType::Consumable};
    listener_->OnPurchaseFailed(failed, reason);
}

void TestStore::AppendLine(const std::string& line) {
    if (options_.journalPath.empty()) return;
    // O_APPEND puts each line at the end of what earlier runs wrote; 0600 lets only the owner read
    // a newly created file.
    const int fd = ::open(options_.journalPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    const std::string text = line + "\n";
    // One write per line: a kill leaves the line whole or not there.
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        Log::Error("TestStore: cannot write the journal " + options_.journalPath);
    if (fd >= 0) ::close(fd);
}

void TestStore::ReadJournal() {
    journal_.clear();
    if (options_.journalPath.empty()) return;
    std::ifstream in(options_.journalPath);
    std::unordered_map<std::string, size_t> byTransaction;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream s(line);
        std::string kind, transaction, product;
        // Words missing from a line leave their strings empty, which the checks below catch.
        s >> kind >> transaction >> product;
        if (kind == "done" && !transaction.empty() && !product.empty()) {
            // Remembers the entry's index, so an "ack" counts only after its "done". "done T1
            // coins" adds entry 0 as open, and "ack T1" then closes entry 0.
            byTransaction[transaction] = journal_.size();
            journal_.push_back({transaction, product, false});
        } else if (kind == "ack" && byTransaction.count(transaction)) {
            journal_[byTransaction[transaction]].acknowledged = true;
        } else {
            Log::Error("TestStore: " + options_.journalPath + " line " + std::to_string(number) + ": '" + line +
                       "' is not a journal line; skipped");
        }
    }
}

void TestStore::Later(float delay, std::function<void()> action) {
    // Runs the action before returning, so callers must have finished their own changes of state
    // by then.
    if (delay <= 0) return action();
    // The id is kept so that Detach and the destructor can cancel the timer.
    timers_.push_back(Timers::Start(nullptr, delay, 0, 1, std::move(action), TimeKind::Real));
}

void TestStore::ShowDialog(const std::string& productId) {
    HideDialog();
    GameObject* dialog = UI::LoadScreen(kDialog);
    if (!dialog) {
        Log::Error("TestStore: no confirmation dialog (" + std::string(kDialog) + "); answering cancel");
        // waiting_ is already set by InitiatePurchase, so this reports UserCancelled instead of
        // leaving the purchase stuck.
        return Answer(false);
    }
    // The purchase goes on waiting across a scene change, so its dialog has to survive one too.
    SceneManager::DontDestroyOnLoad(dialog);
    dialog_ = dialog;
    const Product* p = products_.WithID(productId);
    // A text or button absent from the layout is passed over; a product without a title shows its
    // id.
    if (auto* t = UI::Find<UIText>(dialog, "Panel/txtProduct"))
        t->SetText(p && !p->localizedTitle.empty() ? p->localizedTitle : productId);
    if (auto* t = UI::Find<UIText>(dialog, "Panel/txtPrice")) t->SetText(p ? p->localizedPriceString : "");
    if (auto* b = UI::Find<UIPointerTarget>(dialog, "Panel/btnBuy"))
        b->onClick.AddListener([this](const PointerEventData&) { Answer(true); });
    if (auto* b = UI::Find<UIPointerTarget>(dialog, "Panel/btnCancel"))
        b->onClick.AddListener([this](const PointerEventData&) { Answer(false); });
}

void TestStore::HideDialog() {
    // With no dialog up this does nothing, so callers need not check first.
    if (GameObject* d = dialog_.Get()) GameObject::Destroy(d);
    dialog_ = nullptr;
}

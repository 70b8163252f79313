/*
 * Shows the house interstitial and passes analytics events to the log. A call to s picks the next
 * offer and opens the panel, on which a countdown component runs by itself and swaps the waiting
 * text for the close button. The host keeps a handle to the panel, so a second request while one
 * is up opens nothing. Poll lets the log report its write failures on the game's thread.
 */
#include "platform/services/desktop/DesktopHost.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/EventsLog.h"
#include "platform/services/desktop/Panel.h"

namespace {
constexpr const char* kOffers = "Offers";
constexpr const char* kClose = "Corner/btnClose";
constexpr const char* kWait = "Corner/Wait";
constexpr const char* kWaitText = "Corner/Wait/Text";

// Counts real seconds (the game may stand at time scale 0 under it) until the panel may be closed.
class HouseCountdown : public ComponentT<HouseCountdown> {
public:
    float left = 3;

    void Update() override {
        // Once the close button is out there is nothing left to count, so the panel is not touched
        // again.
        if (left <= 0) return;
        left -= Time::unscaledDeltaTime;
        Refresh();
    }
    void Refresh() {
        if (left > 0) {
            // Rounded up so that 0 is not shown while waiting: 2.1 seconds left reads 3, and 0.4
            // reads 1.
            Panel::SetText(gameObject(), kWaitText, std::to_string(static_cast<int>(std::ceil(left))));
            return;
        }
        Panel::Show(gameObject(), kWait, false);
        Panel::Show(gameObject(), kClose, true);
    }
};
}  // namespace

DesktopHost::DesktopHost(DesktopHostOptions options, std::unique_ptr<EventsLog> events)
    : options_(std::move(options)), events_(std::move(events)) {}

// Defined here because the header just declares EventsLog, and unique_ptr needs the whole type to
// delete it.
DesktopHost::~DesktopHost() = default;

GameObject* DesktopHost::OpenPanel(const DesktopHostOptions& options, int offer) {
    GameObject* root = Panel::Open(options.layout);
    if (!root) return nullptr;
    if (GameObject* offers = root->FindChild(kOffers); offers && offers->childCount() > 0) {
        // Wraps round the cards: with 3 of them, offer 4 shows index 1.
        const size_t shown = static_cast<size_t>(offer) % offers->childCount();
        for (size_t i = 0; i < offers->childCount(); ++i) {
            GameObject* card = offers->GetChild(i);
            card->SetActive(i == shown);
            // The desktop cannot send the player to the offer; taking it closes the panel.
            Panel::OnClick(card, "Card/btnPlay", [root] { Panel::Close(root); });
        }
    }
    Panel::Show(root, kClose, options.closeAfter <= 0);
    Panel::Show(root, kWait, options.closeAfter > 0);
    auto* countdown = root->AddComponent<HouseCountdown>();
    countdown->left = options.closeAfter;
    // Sets the first text before a frame has passed; with closeAfter at 0 or less it goes straight
    // to the close button.
    countdown->Refresh();
    Panel::OnClick(root, kClose, [root] { Panel::Close(root); });
    return root;
}

bool DesktopHost::s() {
    const int offer = shown_++;
    if (options_.headless) {
        Log::Info("interstitial: house panel " + std::to_string(shown_) + " shown and closed (headless)");
        return true;
    }
    if (panel_) return true;  // one is on screen already
    panel_ = OpenPanel(options_, offer);
    return true;
}

bool DesktopHost::l(const std::string& event) {
    if (events_) events_->Append(event);
    return true;
}

void DesktopHost::Poll() {
    if (events_) events_->Poll();
}

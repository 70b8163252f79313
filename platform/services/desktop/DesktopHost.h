#pragma once
// The desktop's host activity. "s" shows our own house interstitial: a full-screen panel
// offering one of the game's other modes or offers in turn, closable after a few real
// seconds (headless it is only recorded, and closes at once). "l" appends the event to
// the events log, when there is one.
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/services/Services.h"

class EventsLog;
class GameObject;

struct DesktopHostOptions {
    bool headless = false;
    float closeAfter = 3;  // real seconds before the close button shows
    std::string layout = "UI/house_interstitial.json";
};

class DesktopHost : public HostActivity {
public:
    // `events` may be null: events then go nowhere.
    DesktopHost(DesktopHostOptions options, std::unique_ptr<EventsLog> events);
    ~DesktopHost() override;

    bool s() override;
    bool l(const std::string& event) override;
    void Poll() override;

    int interstitialsShown() const { return shown_; }
    EventsLog* events() const { return events_.get(); }
    // Builds the panel and holds it open (screenshots), or null.
    static GameObject* OpenPanel(const DesktopHostOptions& options, int offer);

private:
    DesktopHostOptions options_;
    std::unique_ptr<EventsLog> events_;
    int shown_ = 0;
    Handle<GameObject> panel_;  // the one on screen
};

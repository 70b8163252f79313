#pragma once
// Installs the desktop back-ends of every service, once, at start-up.
#include <string>

struct DesktopServicesOptions {
    bool headless = false;
    // The events log's file; empty: no events log (events are dropped).
    std::string eventsFile;
    // The rewarded videos: "" (a window: the player watches or skips; headless: no video
    // is ready), "finished", "skipped", "failed" or "none".
    std::string ads;
    // A designer's remote-settings file that overrides the fetched values; "" for none.
    std::string remoteSettingsFile;
    // The games service's local player: "signin" (signs in after a moment) or "fail".
    std::string gamesService = "signin";
};

namespace DesktopServices {
// The names --ads accepts.
bool IsAdsMode(const std::string& mode);
bool IsGamesServiceMode(const std::string& mode);
void Install(const DesktopServicesOptions& options);
}  // namespace DesktopServices

/*
 * Builds the desktop back-ends from the start-up options and the settings, and hands them to
 * Services. Each block starts from the back-end's own defaults, overrides what the options or
 * settings give, and installs the result. The events log is made first because the host takes
 * ownership of it.
 */
#include "platform/services/desktop/DesktopServices.h"

#include <memory>

#include "platform/data/Settings.h"
#include "platform/services/EventsLog.h"
#include "platform/services/Services.h"
#include "platform/services/desktop/DesktopHost.h"
#include "platform/services/desktop/DesktopVideo.h"
#include "platform/services/desktop/LocalGames.h"
#include "platform/services/desktop/WebRemoteSettings.h"

namespace DesktopServices {
bool IsAdsMode(const std::string& mode) {
    return mode == "finished" || mode == "skipped" || mode == "failed" || mode == "none";
}

bool IsGamesServiceMode(const std::string& mode) { return mode == "signin" || mode == "fail"; }

void Install(const DesktopServicesOptions& o) {
    std::unique_ptr<EventsLog> events;
    if (!o.eventsFile.empty()) {
        EventsLogOptions log;
        // The setting falls back to the log's own bound of 1048576 bytes; 0 or a negative value
        // also leaves that bound, and would turn huge as a size_t.
        const int bound = Settings::GetInt("eventsLogMaxBytes", static_cast<int>(log.maxBytes));
        if (bound > 0) log.maxBytes = static_cast<size_t>(bound);
        events = std::make_unique<EventsLog>(o.eventsFile, log);
    }
    DesktopHostOptions host;
    host.headless = o.headless;
    host.closeAfter = Settings::GetFloat("houseAdCloseAfter", host.closeAfter);
    // With no events file the pointer is null, which the host accepts by dropping events.
    Services::InstallHost(std::make_unique<DesktopHost>(host, std::move(events)));

    DesktopVideoOptions video;
    video.headless = o.headless;
    video.mode = o.ads;
    video.seconds = Settings::GetFloat("videoSeconds", video.seconds);
    Services::InstallVideo(std::make_unique<DesktopVideo>(video));

    WebRemoteSettingsOptions remote;
    // Headless runs stay off the network: the cache and the designer's file still count.
    if (!o.headless) remote.url = Settings::GetString("remoteSettingsUrl");
    remote.overrideFile = o.remoteSettingsFile;
    Services::InstallRemote(std::make_unique<WebRemoteSettings>(remote));

    LocalGamesOptions games;
    // Anything but "fail" signs in, an unknown mode included.
    games.signInSucceeds = o.gamesService != "fail";
    Services::InstallGames(std::make_unique<LocalGames>(games));
}
}  // namespace DesktopServices

#pragma once
// The outside services the game reaches: the host activity (interstitials and analytics
// events), rewarded videos, remote settings and the games service. Each is an interface;
// the back-ends (desktop stand-ins here, the Android ones behind JNI) are installed once
// at start-up. Until one is installed a do-nothing stand-in answers: no host activity, no
// video, the defaults of every remote setting, a player who never signs in.
#include <functional>
#include <memory>
#include <string>

// The app's host activity and its two methods.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    // "s": show an interstitial. False when the host has no activity right now.
    virtual bool s() = 0;
    // "l": log an analytics event. False when the host has no activity right now.
    virtual bool l(const std::string& event) = 0;
    // Once a frame on the game's thread.
    virtual void Poll() {}
};

enum class VideoResult { Finished, Skipped, Failed };

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsReady() const = 0;
    // Plays a video; `done` is called once, on the game's thread, when it ends. Asked
    // while not ready (or while another plays) it answers Failed.
    virtual void Show(std::function<void(VideoResult)> done) = 0;
    virtual bool IsShowing() const = 0;
    virtual void Poll() {}
};

class RemoteSettings {
public:
    virtual ~RemoteSettings() = default;
    virtual int GetInt(const std::string& name, int fallback) const = 0;
    virtual std::string GetString(const std::string& name, const std::string& fallback) const = 0;
    virtual void Poll() {}
};

class GamesService {
public:
    virtual ~GamesService() = default;
    // Asks for the local player to be signed in; `done(success)` comes later, on the game's thread.
    virtual void SignIn(std::function<void(bool)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void Poll() {}
};

namespace Services {
// Never null: the installed back-end or the do-nothing stand-in. Host() alone may be null
// (no host activity: events are dropped, interstitials are not shown).
HostActivity* Host();
RewardedVideo& Video();
RemoteSettings& Remote();
GamesService& Games();

void InstallHost(std::unique_ptr<HostActivity> host);
void InstallVideo(std::unique_ptr<RewardedVideo> video);
void InstallRemote(std::unique_ptr<RemoteSettings> remote);
void InstallGames(std::unique_ptr<GamesService> games);

// Every service's Poll, once a frame; the engine calls it after Update while any is installed.
void Poll();
// Back to the stand-ins, no host (tests, shutdown).
void Reset();
}  // namespace Services

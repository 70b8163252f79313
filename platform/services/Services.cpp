#include "platform/services/Services.h"

#include "platform/engine/Engine.h"

namespace {
class NoVideo : public RewardedVideo {
public:
    bool IsSupported() const override { return false; }
    bool IsInitialized() const override { return false; }
    void Initialize(const std::string&) override {}
    bool IsReady() const override { return false; }
    // Answers before returning, so the caller is not left waiting for a video that cannot come.
    void Show(std::function<void(VideoResult)> done) override {
        if (done) done(VideoResult::Failed);
    }
    bool IsShowing() const override { return false; }
};

class DefaultsOnly : public RemoteSettings {
public:
    int GetInt(const std::string&, int fallback) const override { return fallback; }
    std::string GetString(const std::string&, const std::string& fallback) const override { return fallback; }
};

class NobodySignsIn : public GamesService {
public:
    void SignIn(std::function<void(bool)> done) override {
        if (done) done(false);
    }
    bool IsAuthenticated() const override { return false; }
    void ShowAchievements() override {}
    void ShowLeaderboard() override {}
};

class PollSystem : public EngineSystem {
public:
    void AfterUpdate() override { Services::Poll(); }
};

struct Installed {
    std::unique_ptr<HostActivity> host;
    std::unique_ptr<RewardedVideo> video = std::make_unique<NoVideo>();
    std::unique_ptr<RemoteSettings> remote = std::make_unique<DefaultsOnly>();
    std::unique_ptr<GamesService> games = std::make_unique<NobodySignsIn>();
    PollSystem system;
    bool polled = false;  // the poll system is on the engine's list
};

// Built on first use, so an install made during static initialisation still finds its slots ready.
Installed& S() {
    static Installed s;
    return s;
}

// The flag lets AddSystem run once however many services are installed; Reset clears it, so a
// later install registers the system again.
void StartPolling() {
    if (S().polled) return;
    Engine::AddSystem(&S().system);
    S().polled = true;
}

template <class T, class Fallback>
void Put(std::unique_ptr<T>& slot, std::unique_ptr<T> value) {
    slot = value ? std::move(value) : std::make_unique<Fallback>();
    StartPolling();
}
}  // namespace

namespace Services {
HostActivity* Host() { return S().host.get(); }
RewardedVideo& Video() { return *S().video; }
RemoteSettings& Remote() { return *S().remote; }
GamesService& Games() { return *S().games; }

void InstallHost(std::unique_ptr<HostActivity> host) {
    S().host = std::move(host);
    StartPolling();
}
void InstallVideo(std::unique_ptr<RewardedVideo> video) { Put<RewardedVideo, NoVideo>(S().video, std::move(video)); }
void InstallRemote(std::unique_ptr<RemoteSettings> remote) {
    Put<RemoteSettings, DefaultsOnly>(S().remote, std::move(remote));
}
void InstallGames(std::unique_ptr<GamesService> games) { Put<GamesService, NobodySignsIn>(S().games, std::move(games)); }

void Poll() {
    Installed& s = S();
    if (s.host) s.host->Poll();
    s.video->Poll();
    s.remote->Poll();
    s.games->Poll();
}

void Reset() {
    Installed& s = S();
    // The system leaves the engine's list before the back-ends go.
    if (s.polled) Engine::RemoveSystem(&s.system);
    s.polled = false;
    s.host.reset();
    s.video = std::make_unique<NoVideo>();
    s.remote = std::make_unique<DefaultsOnly>();
    s.games = std::make_unique<NobodySignsIn>();
}
}  // namespace Services

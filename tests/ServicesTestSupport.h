#pragma once
// Stand-ins for the outside services in tests: a host activity that records its calls, a
// rewarded-video service that answers as told. Install them for a test with
// ServicesForTest, which puts the do-nothing stand-ins back when it ends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Services.h"

class RecordingHost : public HostActivity {
public:
    int shows = 0;
    std::vector<std::string> events;
    bool hasActivity = true;  // false: the host is there but has no activity now

    bool s() override {
        if (!hasActivity) return false;
        ++shows;
        return true;
    }
    bool l(const std::string& event) override {
        if (!hasActivity) return false;
        events.push_back(event);
        return true;
    }
};

// Ready when told; a shown video ends when the test calls End (or at once with `answer`).
class ScriptedVideo : public RewardedVideo {
public:
    bool ready = true;
    bool initialized = false;
    int shows = 0;

    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return initialized; }
    void Initialize(const std::string&) override { initialized = true; }
    bool IsReady() const override { return ready && !done_; }
    void Show(std::function<void(VideoResult)> done) override {
        ++shows;
        done_ = std::move(done);
    }
    bool IsShowing() const override { return static_cast<bool>(done_); }
    void End(VideoResult result) {
        auto done = std::move(done_);
        done_ = nullptr;
        if (done) done(result);
    }

private:
    std::function<void(VideoResult)> done_;
};

class FixedRemote : public RemoteSettings {
public:
    int adCountTime = 40;
    int GetInt(const std::string& name, int fallback) const override {
        return name == "AdCountTime" ? adCountTime : fallback;
    }
    std::string GetString(const std::string&, const std::string& fallback) const override { return fallback; }
};

struct ServicesForTest {
    RecordingHost* host = nullptr;
    ScriptedVideo* video = nullptr;
    FixedRemote* remote = nullptr;

    ServicesForTest() {
        auto h = std::make_unique<RecordingHost>();
        auto v = std::make_unique<ScriptedVideo>();
        auto r = std::make_unique<FixedRemote>();
        host = h.get();
        video = v.get();
        remote = r.get();
        Services::InstallHost(std::move(h));
        Services::InstallVideo(std::move(v));
        Services::InstallRemote(std::move(r));
    }
    ~ServicesForTest() { Services::Reset(); }
    ServicesForTest(const ServicesForTest&) = delete;
    ServicesForTest& operator=(const ServicesForTest&) = delete;
};

#pragma once
// The desktop's rewarded videos: a full-screen panel that plays a short house video with
// a countdown and a skip button. Watched to its end the result is "finished"; skipped,
// "skipped". A mode fixes what every video does: "finished" plays it through, "skipped"
// skips it a second in, "failed" fails at once, "none" has no video ready. Headless with
// no mode no video is ready; in a window with no mode the player decides.
#include <functional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/services/Services.h"

struct DesktopVideoOptions {
    bool headless = false;
    std::string mode;       // "", "finished", "skipped", "failed", "none"
    float seconds = 5;      // the video's length, in real seconds
    float skipAfter = 1;    // "skipped": when the skip is pressed
    std::string layout = "UI/video_panel.json";
};

class DesktopVideo : public RewardedVideo {
public:
    explicit DesktopVideo(DesktopVideoOptions options);
    ~DesktopVideo() override;

    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return initialized_; }
    void Initialize(const std::string&) override { initialized_ = true; }
    bool IsReady() const override;
    void Show(std::function<void(VideoResult)> done) override;
    bool IsShowing() const override { return static_cast<bool>(done_); }
    void Poll() override;

    // The panel on screen, or null.
    GameObject* panel() const { return panel_.Get(); }
    // Builds the panel `played` seconds into a video and holds it there (screenshots).
    static GameObject* OpenPanel(const DesktopVideoOptions& options, float played);

private:
    void End(VideoResult result);

    DesktopVideoOptions options_;
    bool initialized_ = false;
    std::function<void(VideoResult)> done_;
    Handle<GameObject> panel_;
    bool failNextPoll_ = false;
};

#include "platform/services/desktop/DesktopVideo.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/desktop/Panel.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"

namespace {
constexpr const char* kSkip = "btnSkip";
constexpr const char* kCount = "Countdown/Text";
constexpr const char* kRing = "Countdown/Ring";
constexpr const char* kFill = "Bar/Fill";

// Plays the video on real time (the game may stand still under it) and ends it.
class VideoClock : public ComponentT<VideoClock> {
public:
    float length = 5;
    float played = 0;
    float autoSkipAt = -1;  // < 0: only the player skips
    bool running = true;
    std::function<void(VideoResult)> ended;

    void Update() override {
        if (!running) return;
        played += Time::unscaledDeltaTime;
        // Returns at once, since ending may close the panel this clock sits on.
        if (autoSkipAt >= 0 && played >= autoSkipAt) return End(VideoResult::Skipped);
        if (played >= length) return End(VideoResult::Finished);
        Refresh();
    }
    void Refresh() {
        // With length 5 and 1.5 played, 3.5 are left: the text reads 4, the ring is 0.7 full and
        // the bar 0.3.
        const float left = std::max(0.0f, length - played);
        Panel::SetText(gameObject(), kCount, std::to_string(static_cast<int>(std::ceil(left))));
        if (auto* ring = UI::Find<UIImage>(gameObject(), kRing)) ring->SetFillAmount(left / length);
        if (auto* fill = UI::Find<UIImage>(gameObject(), kFill)) fill->SetFillAmount(played / length);
    }
    void End(VideoResult result) {
        running = false;
        // The callback is moved to a local first, as it may close the panel and take this
        // component with it.
        if (auto done = std::move(ended)) done(result);
    }
};
}  // namespace

DesktopVideo::DesktopVideo(DesktopVideoOptions options) : options_(std::move(options)) {
    // Written as a negation so that NaN is caught too; the clock divides by this length.
    if (!(options_.seconds > 0)) options_.seconds = 5;
}

// The clock's callback holds a pointer to this object, so the panel must not outlive it.
DesktopVideo::~DesktopVideo() { Panel::Close(panel_.Get()); }

bool DesktopVideo::IsReady() const {
    if (!initialized_ || IsShowing() || options_.mode == "none") return false;
    return !(options_.headless && options_.mode.empty());
}

GameObject* DesktopVideo::OpenPanel(const DesktopVideoOptions& options, float played) {
    GameObject* root = Panel::Open(options.layout);
    if (!root) return nullptr;
    auto* clock = root->AddComponent<VideoClock>();
    clock->length = options.seconds;
    clock->played = played;
    clock->Refresh();
    return root;
}

void DesktopVideo::Show(std::function<void(VideoResult)> done) {
    if (!IsReady()) {
        if (done) done(VideoResult::Failed);
        return;
    }
    // A caller without a callback gets an empty one, because IsShowing tests done_.
    done_ = done ? std::move(done) : [](VideoResult) {};
    if (options_.mode == "failed") {
        failNextPoll_ = true;  // as a network would: the answer comes a moment later
        return;
    }
    GameObject* root = OpenPanel(options_, 0);
    if (!root) {
        Log::Error("rewarded video: the video panel cannot be built; the video failed");
        failNextPoll_ = true;
        return;
    }
    panel_ = root;
    auto* clock = root->GetComponent<VideoClock>();
    // Capped at half the length so the skip comes before the end: a 5 second video is skipped at
    // 1, a 1.2 second one at 0.6.
    if (options_.mode == "skipped") clock->autoSkipAt = std::min(options_.skipAfter, options_.seconds * 0.5f);
    clock->ended = [this](VideoResult result) { End(result); };
    Panel::OnClick(root, kSkip, [clock] { clock->End(VideoResult::Skipped); });
}

void DesktopVideo::End(VideoResult result) {
    Panel::Close(panel_.Get());
    panel_.Reset();
    failNextPoll_ = false;
    if (auto done = std::move(done_)) {
        // All state is cleared before the caller is answered, so the callback may call Show again.
        // A moved-from std::function need not be empty, hence the explicit null.
        done_ = nullptr;
        done(result);
    }
}

void DesktopVideo::Poll() {
    // Without a video the panel handle is empty too, and must not be taken for a failure.
    if (!IsShowing()) return;
    // Failed on purpose, or the panel went with a teardown before the video ended.
    if (failNextPoll_ || !panel_) End(VideoResult::Failed);
}

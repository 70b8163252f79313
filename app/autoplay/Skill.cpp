/*
 * Reads a skill from text and holds pointer events back by it. Each event is queued with the frame
 * it is due, and Pass, called with the current frame, releases those whose frame has come.
 */
#include "app/autoplay/Skill.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {
constexpr float kFramesPerSecond = 60;
}

std::optional<AutoPlaySkill> AutoPlaySkill::Parse(const std::string& text) {
    if (text == "full") return AutoPlaySkill{};
    if (text == "good") return AutoPlaySkill{0.08f, 0.02f, 12};
    if (text == "beginner") return AutoPlaySkill{0.15f, 0.04f, 10};
    AutoPlaySkill s;
    std::istringstream in(text);
    char a = 0, b = 0;
    // "0.1:0.02:12" passes; anything after the third number, even a space, fails the eof test.
    if (!(in >> s.reaction >> a >> s.noise >> b >> s.lookAhead) || a != ':' || b != ':' || !in.eof()) return std::nullopt;
    if (!(s.reaction >= 0 && s.reaction <= 2 && s.noise >= 0 && s.noise <= 1 && s.lookAhead >= 0 && s.lookAhead <= 50))
        return std::nullopt;
    return s;
}

SkillDelay::SkillDelay(const AutoPlaySkill& skill) : skill_(skill), random_(skill.seed * 0x9E3779B97F4A7C15ull + 1) {}

int SkillDelay::LagFrames() const {
    // Rounded up to stay an upper bound: 0.15 + 0.04 s is 11.4 frames, so 12.
    return static_cast<int>(std::ceil((skill_.reaction + skill_.noise) * kFramesPerSecond));
}

SkillDelay::Touch& SkillDelay::TouchOf(int pointerId) {
    for (auto& [id, t] : touches_)
        if (id == pointerId) return t;
    touches_.push_back({pointerId, Touch{}});
    return touches_.back().second;
}

void SkillDelay::Pass(int frame, const std::vector<PointerEvent>& in, std::vector<PointerEvent>& out) {
    for (const PointerEvent& e : in) {
        Touch& t = TouchOf(e.pointerId);
        if (e.type == PointerEvent::Type::Down) {
            std::uniform_real_distribution<float> jitter(-skill_.noise, skill_.noise);
            // Drawn on Down only, so the touch's later events share its delay; clamped because
            // noise may exceed reaction.
            const float seconds = std::max(0.0f, skill_.reaction + jitter(random_));
            t.delay = static_cast<int>(std::lround(seconds * kFramesPerSecond));
        }
        // A finger's events keep their order: a touch never arrives before the last one ended.
        const int at = std::max(frame + t.delay, t.lastFrame);
        // If a touch's Up is due at frame 111 and the next Down at 109, that Down waits until 111
        // too.
        t.lastFrame = at;
        held_.push_back({at, e});
    }
    // Released in the order they were made, each once its frame has come.
    std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) { return a.frame < b.frame; });
    while (!held_.empty() && held_.front().frame <= frame) {
        out.push_back(held_.front().event);
        held_.pop_front();
    }
}

#pragma once
// A skill-limited player for the autoplayer: the full-skill bot's decisions, seen through a
// human's limits. Its finger acts `reaction` seconds after the bot decides, give or take up to
// `noise` seconds on each touch (drawn afresh for every press, the whole touch moved alike), and
// it scans only `lookAhead` units ahead for gaps (half that for hazards; the full bot scans 14). Seeded on its own, so the level's draw stays the run's.
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Input.h"

struct AutoPlaySkill {
    float reaction = 0;   // seconds from deciding to touching
    float noise = 0;      // seconds, at most, either way on each touch
    float lookAhead = 0;  // units scanned ahead; 0: as far as the full bot (14)
    uint64_t seed = 1;

    bool Full() const { return reaction <= 0 && noise <= 0 && lookAhead <= 0; }
    // "full", "good", "beginner", or REACTION:NOISE:LOOKAHEAD (seconds, seconds, units).
    static std::optional<AutoPlaySkill> Parse(const std::string& text);
};

// Holds the bot's pointer events back by the skill's delay.
class SkillDelay {
public:
    explicit SkillDelay(const AutoPlaySkill& skill);

    // `in`: what the bot's fingers do at `frame`; `out` gets what reaches the screen now.
    void Pass(int frame, const std::vector<PointerEvent>& in, std::vector<PointerEvent>& out);
    float Reaction() const { return skill_.reaction; }
    // Frames a touch may take at the most to reach the screen.
    int LagFrames() const;

private:
    struct Held { int frame; PointerEvent event; };
    struct Touch { int delay = 0; int lastFrame = 0; };
    Touch& TouchOf(int pointerId);

    AutoPlaySkill skill_;
    std::mt19937_64 random_;
    std::deque<Held> held_;
    std::vector<std::pair<int, Touch>> touches_;
};

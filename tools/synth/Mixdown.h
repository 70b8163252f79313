#pragma once
// The finishing steps that turn a clip's summed voices into its final samples: echo, reverb,
// DC removal, folding tails round the loop point, edge fades, trimming and scaling to a peak.
#include <cstddef>
#include <string>
#include <vector>

namespace synth {

// The loudest a finished clip may be: -1 dBFS, headroom for resampling and the game's mixer.
constexpr double kMaxPeak = 0.891250938;  // 10^(-1/20)

struct Echo {
    double time = 0.0;      // seconds between repeats; 0 = off
    double feedback = 0.35; // level of each repeat relative to the one before
    double mix = 0.3;       // level of the repeats against the dry sound
};

struct Reverb {
    double mix = 0.0;  // 0 = off
    double size = 0.5; // 0..1, longer tail when larger
    double damp = 0.4; // 0..1, darker tail when larger
};

// Both grow the buffer so the tail is kept.
void ApplyEcho(std::vector<float>& samples, int rate, const Echo& echo);
void ApplyReverb(std::vector<float>& samples, int rate, const Reverb& reverb);
void RemoveDc(std::vector<float>& samples, int rate);
// Adds everything past `length` back onto the start, so notes ringing over the loop point
// carry on into the next pass instead of being cut.
void FoldLoop(std::vector<float>& samples, size_t length);
void FadeEdges(std::vector<float>& samples, int rate, double fadeIn, double fadeOut);
// Drops the quiet end of a one-shot clip.
void TrimTail(std::vector<float>& samples, float threshold);
float Peak(const std::vector<float>& samples);
// Scales to `peak`; false (and unchanged) when the clip is silent.
bool Normalize(std::vector<float>& samples, double peak);

// The game's mixer sums every effect over the music at full volume: the loudest music ("music_"
// clips) and the loudest one-shot played together must stay within kMaxPeak. Loops other than
// music are enemies' idle sounds, heard from ten units off at a tenth, so they are left out.
struct ClipPeak {
    std::string name;
    bool loop = false;
    float peak = 0;
};
// Empty when the set has that headroom; otherwise names the two clips and their sum.
std::string CheckMixHeadroom(const std::vector<ClipPeak>& clips);

}  // namespace synth

/*
 * Checks the generated sound clips as files and the synth code that turns recipes into samples.
 * The GeneratedSounds tests read sounds.txt for the expected clips, then parse each WAV with a
 * small reader of their own, so the build must have written the sounds first. The SynthRecipes
 * tests need no files: they feed JSON, note strings or peak lists to the synth functions and look
 * at the results and error texts. Broken input is expected to come back as a message, not as an
 * exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/data/Resources.h"
#include "synth/Mixdown.h"
#include "synth/Recipe.h"

// The clips written by the build (the `sounds` target) and the toolkit that writes them.

namespace {
// Ends with a slash, so file names are appended directly.
const std::string kSoundsDir = std::string(ZUMBORA_BINARY_DIR) + "/generated-assets/Sounds/";

// Format fields stay 0 when no usable "fmt " chunk is found. Samples are decoded as 16-bit
// whatever bits says, so a caller must check bits before trusting them.
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
    std::string error;  // empty when the file is a well-formed RIFF/WAVE
};

// Reads a little-endian number of up to four bytes, highest byte first: the bytes 44 AC (hex) give
// 0xAC44, which is 44100. The cast to unsigned char stops bytes of 0x80 and above from being
// sign-extended. The caller must make sure the range lies inside b.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

Wav ReadWav(const std::string& path) {
    Wav wav;
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and ends here too, so a missing clip is reported
    // with its path.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        wav.error = "no RIFF/WAVE header in " + path;
        return wav;
    }
    // The RIFF size leaves out the first eight bytes, so a file of 1044 bytes must say 1036.
    // Parsing goes on after a mismatch, and a later chunk error replaces this message.
    if (Le(b, 4, 4) != b.size() - 8) wav.error = "RIFF size does not match the file";
    bool haveData = false;
    // Chunks start after the 12-byte header, and each needs 8 bytes for its id and size. Unknown
    // chunks are stepped over.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = Le(b, at + 4, 4);
        // Once this check has passed, all reads inside the chunk are within the file.
        if (at + 8 + size > b.size()) {
            wav.error = "chunk " + id + " runs past the end";
            break;
        }
        // The fields read below reach up to payload byte 15, hence the minimum size of 16.
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(Le(b, at + 8, 2));
            wav.channels = static_cast<int>(Le(b, at + 10, 2));
            wav.rate = static_cast<int>(Le(b, at + 12, 4));
            wav.bits = static_cast<int>(Le(b, at + 22, 2));
        } else if (id == "data") {
            haveData = true;
            // Stops before an odd last byte: a size of 5 gives two samples.
            for (uint32_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(Le(b, at + 8 + i, 2)));
        }
        // RIFF pads chunks to an even length without counting the pad byte, so a chunk of size 5
        // moves the position by 14.
        at += 8 + size + (size & 1);
    }
    // An earlier error is kept, as it is likely the reason why the data was not reached.
    if (!haveData && wav.error.empty()) wav.error = "no data chunk";
    return wav;
}

struct Listed {
    std::string name;
    double seconds = 0.0;
    bool loop = false;
};

// A missing list gives an empty vector and no error, so tests that loop over the result should
// first assert that it is not empty.
std::vector<Listed> ReadList() {
    std::vector<Listed> clips;
    std::ifstream in(kSoundsDir + "sounds.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Listed c;
        std::string loop;
        // Words are split on whitespace. When the third is absent, loop stays empty and the clip
        // counts as not looping.
        words >> c.name >> c.seconds >> loop;
        c.loop = loop == "yes";
        clips.push_back(c);
    }
    return clips;
}

std::vector<Listed> LoopsOf(const std::vector<Listed>& clips) {
    std::vector<Listed> loops;
    std::copy_if(clips.begin(), clips.end(), std::back_inserter(loops), [](const Listed& c) { return c.loop; });
    return loops;
}
}  // namespace

TEST(GeneratedSounds, EveryListedClipIsAWellFormedWavOfItsListedLength) {
    const auto clips = ReadList();
    ASSERT_FALSE(clips.empty()) << "no clips listed in " << kSoundsDir << "sounds.txt";
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        const Wav wav = ReadWav(kSoundsDir + c.name + ".wav");
        ASSERT_EQ(wav.error, "");
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
        ASSERT_FALSE(wav.samples.empty());
        // With one channel, samples divided by rate is the length in seconds. The tolerance of a
        // millisecond is about 22 samples at 22050 Hz and 44 at 44100 Hz.
        EXPECT_NEAR(static_cast<double>(wav.samples.size()) / wav.rate, c.seconds, 0.001);
        int peak = 0;
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The extra 1 leaves room for rounding to whole sample values.
        EXPECT_LE(peak, static_cast<int>(synth::kMaxPeak * 32767 + 1)) << "above -1 dBFS";
        // 3000 of 32767 is about 9 percent of full scale, or roughly -21 dBFS.
        EXPECT_GT(peak, 3000) << "barely audible";
    }
}

TEST(GeneratedSounds, TheClipsTheGameAsksForExist) {
    std::set<std::string> names;
    for (const auto& c : ReadList()) names.insert(c.name);
    // The shared button sound, the hero's own clips and every music track, found where the game looks.
    for (const std::string name : {"click", "jump", "surf", "roll", "revive", "dead_1", "level_complete",
                                   "level_failed", "music_menu", "music_play_1", "music_play_2", "music_special"}) {
        EXPECT_TRUE(names.count(name)) << name;
        EXPECT_TRUE(Resources::Exists("Sounds/" + name + ".wav")) << name;
    }
    std::set<std::string> loops;
    // LoopsOf returns copies, so its result stays valid after the temporary list passed to it is
    // gone.
    for (const auto& c : LoopsOf(ReadList())) loops.insert(c.name);
    for (const char* loop : {"music_menu", "music_play_1", "music_play_2", "music_special", "wave"})
        EXPECT_TRUE(loops.count(loop)) << loop;
    // Every chapter has its own in-game loop, a minute long at least.
    for (const auto& c : LoopsOf(ReadList()))
        if (c.name.rfind("music_chapter_", 0) == 0) EXPECT_GE(c.seconds, 60.0) << c.name;
    // The length check above passes when no chapter track is listed at all; this loop is what
    // catches a missing one.
    for (int chapter = 1; chapter <= 6; ++chapter)
        EXPECT_TRUE(loops.count("music_chapter_" + std::to_string(chapter))) << chapter;
}

TEST(GeneratedSounds, LoopsJoinWithoutAClick) {
    const auto loops = LoopsOf(ReadList());
    ASSERT_FALSE(loops.empty());
    for (const auto& c : loops) {
        SCOPED_TRACE(c.name);
        const auto s = ReadWav(kSoundsDir + c.name + ".wav").samples;
        // An unreadable file has no samples and stops here. The size also keeps the two 32-sample
        // windows below inside the clip and apart from each other.
        ASSERT_GT(s.size(), 64u);
        // The step from the last sample back to the first must look like its neighbours.
        int around = 0;
        // Finds the largest step between neighbouring samples within 32 samples of either end, as
        // a measure of how fast the sound normally moves there.
        for (size_t i = 1; i < 32; ++i) {
            around = std::max(around, std::abs(s[i] - s[i - 1]));
            around = std::max(around, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
        }
        // Scales with the sound: if the largest nearby step is 100, the join may jump by 364. The
        // fixed 64 keeps near-silent ends, where the steps are close to 0, from failing over tiny
        // differences.
        EXPECT_LE(std::abs(s.back() - s.front()), 3 * around + 64);
        if (c.name.rfind("music_", 0) == 0) {
            // 330 is about one percent of full scale, so a track can start or stop at its ends
            // without an audible jump.
            EXPECT_LT(std::abs(s.front()), 330) << "music starts away from silence";
            EXPECT_LT(std::abs(s.back()), 330) << "music ends away from silence";
        }
    }
}

TEST(SynthRecipes, BrokenRecipesAreNamedAndSkippedWhileGoodOnesLoad) {
    struct Case {
        const char* clip;
        const char* expect;  // part of the error line
    };
    // Each clip has one mistake. "long" puts a note of 5 beats into a loop of one bar, and the
    // last case is valid by itself but repeats the name of the good clip placed before it.
    const Case cases[] = {
        {R"({"name": "typo", "layers": [{"wave": "sine", "frq": 440}]})", "clip \"typo\" layer 1: unknown field \"frq\""},
        {R"({"name": "wave_kind", "layers": [{"wave": "sinus"}]})", "\"wave\" must be sine"},
        {R"({"name": "gain", "layers": [{"gain": "loud"}]})", "\"gain\" must be a number"},
        {R"({"name": "pitch", "tracks": [{"instrument": "beep", "notes": "C4:1 H4:1"}]})", "unknown pitch \"H4\""},
        {R"({"name": "instrument", "tracks": [{"instrument": "tuba", "notes": "C4"}]})", "unknown instrument \"tuba\""},
        {R"({"name": "endless", "loop": true, "layers": [{}]})", "a loop needs \"seconds\" or \"bars\""},
        {R"({"name": "long", "loop": true, "bars": 1, "tracks": [{"instrument": "beep", "notes": "C4:5"}]})",
         "track 1: lasts 5"},
        {R"({"name": "Bad Name", "layers": [{}]})", "\"name\" must be lowercase"},
        {R"({"name": "empty"})", "needs \"layers\" or \"tracks\""},
        {R"({"name": "loud", "peak": 0.95, "layers": [{}]})", "\"peak\" must be a number from 0.01 to 0.89"},
        {R"({"name": "good", "layers": [{}]})", "used twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // A good clip comes first in each document, so the test also shows that one bad neighbour
        // does not stop it from loading.
        const auto doc = nlohmann::json::parse(std::string(R"({"instruments": {"beep": {"voices": [{}]}}, "clips": [)") +
                                               R"({"name": "good", "layers": [{}]}, )" + c.clip + "]}");
        std::vector<std::string> errors;
        const auto clips = synth::LoadRecipes(doc, errors);
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].name, "good");
        ASSERT_FALSE(errors.empty());
        // The first error must be the expected one; further errors are allowed.
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
    }
}

TEST(SynthRecipes, NotesParseToPitchesAndBeats) {
    EXPECT_NEAR(*synth::NoteFrequency("A4"), 440.0, 1e-9);
    // C4 lies nine semitones below A4: 440 divided by 2 to the power 9/12 is 261.626.
    EXPECT_NEAR(*synth::NoteFrequency("C4"), 261.626, 1e-3);
    // Two spellings of the same key.
    EXPECT_NEAR(*synth::NoteFrequency("Bb3"), *synth::NoteFrequency("A#3"), 1e-9);
    // H is not accepted as a note letter, and the next line shows that the octave number is
    // required.
    EXPECT_FALSE(synth::NoteFrequency("H2"));
    EXPECT_FALSE(synth::NoteFrequency("C"));

    std::string error;
    // Lengths carry over; rests take time but play nothing; "+" makes a chord.
    const auto list = synth::ParseNotes("C4:1/2 E4 | r:1 C4+E4+G4:2:0.5 x", error);
    ASSERT_TRUE(list) << error;
    // The sum is 0.5 + 0.5 + 1 + 2 + 2. E4 takes over the half beat, x takes over the 2 beats of
    // the chord, and the bar line adds nothing.
    EXPECT_DOUBLE_EQ(list->beats, 6.0);
    ASSERT_EQ(list->notes.size(), 4u);
    EXPECT_DOUBLE_EQ(list->notes[1].beat, 0.5);
    // The rest fills beats 1 to 2 and is not in the list, so the chord is the third note and
    // starts at beat 2.
    EXPECT_DOUBLE_EQ(list->notes[2].beat, 2.0);
    EXPECT_EQ(list->notes[2].freqs.size(), 3u);
    EXPECT_DOUBLE_EQ(list->notes[2].velocity, 0.5);
    EXPECT_DOUBLE_EQ(list->notes[3].beats, 2.0);
    // An x is a note without pitch, stored as the single frequency 0.
    EXPECT_EQ(list->notes[3].freqs, std::vector<double>{0.0});
    EXPECT_FALSE(synth::ParseNotes("C4:0", error));
    EXPECT_FALSE(synth::ParseNotes("C4:1:2:3", error));
}

TEST(SynthRecipes, ARingingNoteWrapsRoundTheLoopAndSilenceIsAnError) {
    // A note ringing past the end of a loop carries on at its start instead of being cut off.
    const auto doc = nlohmann::json::parse(R"({"clips": [
        {"name": "ring", "loop": true, "seconds": 0.5, "rate": 8000,
         "layers": [{"freq": 200, "start": 0.4, "length": 0.3, "env": {"attack": 0.001, "decay": 0, "sustain": 1}}]},
        {"name": "mute", "layers": [{"gain": 0}]}]})");
    std::vector<std::string> errors;
    const auto clips = synth::LoadRecipes(doc, errors);
    // The mute clip is a valid recipe; its silence comes to light when it is rendered.
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(clips.size(), 2u);
    std::string error;
    const auto ring = synth::RenderClip(clips[0], error);
    ASSERT_TRUE(ring) << error;
    // Half a second at 8000 samples a second. The loop keeps this length although the note ends at
    // 0.7 s.
    ASSERT_EQ(ring->samples.size(), 4000u);
    // The note runs 0.2 s past the end, which is 1600 samples wrapped to the start. Nothing else
    // sounds there, so a note that was cut off would leave this stretch silent.
    EXPECT_GT(synth::Peak(std::vector<float>(ring->samples.begin(), ring->samples.begin() + 1600)), 0.5f);
    // At 200 Hz a cycle lasts 40 samples, so a full-scale sine moves by at most about 0.16 per
    // sample, and a join below 0.2 looks like an ordinary step.
    EXPECT_LT(std::fabs(ring->samples.back() - ring->samples.front()), 0.2f);

    EXPECT_FALSE(synth::RenderClip(clips[1], error));
    EXPECT_NE(error.find("\"mute\" renders only silence"), std::string::npos);
}

// Effects are summed over the music at full volume: the loudest of each must fit under -1 dBFS
// together. Idle loops (heard far off) do not count; a set with no music or no effect passes.
TEST(SynthRecipes, TheLoudestMusicAndEffectTogetherKeepTheMixUnderMinusOneDb) {
    struct Case {
        const char* name;
        std::vector<synth::ClipPeak> clips;
        const char* named;  // in the error; nullptr: passes
    };
    // The first case reaches 0.35 + 0.53 = 0.88, just under the limit of about 0.891; adding the
    // jump as well would give 1.18, so just the loudest effect may count. The two failing cases
    // reach 1.13 and 1.20, and the error must name the louder clip of the pair. The hum would give
    // 1.15 if it were summed as an effect.
    const Case cases[] = {
        {"the game's gains", {{"music_a", true, 0.35f}, {"boom", false, 0.53f}, {"jump", false, 0.3f}}, nullptr},
        {"loud music", {{"music_a", true, 0.6f}, {"boom", false, 0.53f}}, "\"music_a\""},
        {"loud effect", {{"music_a", true, 0.35f}, {"quiet", false, 0.2f}, {"boom", false, 0.85f}}, "\"boom\""},
        {"a loud idle loop is not an effect", {{"music_a", true, 0.35f}, {"hum", true, 0.8f}}, nullptr},
        {"no music", {{"boom", false, 0.85f}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string means that the mix fits.
        const std::string error = synth::CheckMixHeadroom(c.clips);
        if (!c.named) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.named), std::string::npos) << error;
        }
    }
}

/*
 * Drives the sound layer through engine frames and checks clip lengths, playback time, volume,
 * fades and what the listener lets through. The helpers build WAV and Ogg bytes in memory, and the
 * fixture writes clips into a scratch resource root, so their lengths are known exactly. Engine,
 * clip cache, resource root and listener settings are process-wide, so SetUp and TearDown reset
 * them around each test. Most tests use the silent backend, where time passes only through
 * Engine::Frame; the last two open SDL_mixer, and the final one compares the samples it puts out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/data/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace fs = std::filesystem;

namespace {
using Bytes = std::vector<unsigned char>;

// Writes the low n bytes of v, lowest first, as both RIFF and Ogg store numbers: 8000 in 2 bytes
// becomes 0x40, 0x1f.
void Put(Bytes& b, uint64_t v, int n) {
    // Fields wider than 8 bytes are zero beyond the value (shifting a 64-bit value by 64 or more is undefined).
    for (int i = 0; i < n; ++i) b.push_back(i < 8 ? static_cast<unsigned char>(v >> (8 * i)) : 0);
}
// Reads exactly four characters, so shorter tags need padding, as in "fmt " with its space. No
// terminator is written.
void Put(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

// A PCM WAV holding `data` as its samples.
Bytes Wav(int rate, int channels, int bits, const Bytes& data) {
    // Bytes in one frame, a sample for each channel: 16-bit stereo gives 2 * 16 / 8 = 4.
    const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    const uint32_t size = static_cast<uint32_t>(data.size());
    Bytes b;
    Put(b, "RIFF");
    Put(b, 36 + size + (size & 1), 4);
    Put(b, "WAVE");
    Put(b, "LIST");  // a chunk the reader must step over
    // The chunk states 3 bytes but 4 follow, since RIFF pads chunks to an even length. A reader
    // that skips only the stated size lands one byte before "fmt ".
    Put(b, 3, 4);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    Put(b, "fmt ");
    Put(b, 16, 4);
    Put(b, 1, 2);
    Put(b, static_cast<uint64_t>(channels), 2);
    Put(b, static_cast<uint64_t>(rate), 4);
    // Bytes per second: 22050 frames of 4 bytes make 88200.
    Put(b, rate * block, 4);
    Put(b, block, 2);
    Put(b, static_cast<uint64_t>(bits), 2);
    Put(b, "data");
    Put(b, size, 4);
    b.insert(b.end(), data.begin(), data.end());
    // The pad byte is not counted in the chunk's size. The 8-bit case of 0.2 s at 11025 Hz has
    // 2205 bytes and needs it.
    if (size & 1) b.push_back(0);
    return b;
}

// A PCM WAV of silence, `seconds` long.
Bytes Wav(int rate, int channels, int bits, float seconds) {
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    // 8-bit WAV samples are unsigned with silence at 128, while 16-bit ones are signed with
    // silence at 0. Half a second of 16-bit mono at 8000 Hz is 4000 frames, or 8000 bytes.
    return Wav(rate, channels, bits, Bytes(frames * static_cast<uint32_t>(channels * bits / 8), bits == 8 ? 128 : 0));
}

// Mono 16-bit samples as WAV data.
Bytes Samples(const std::vector<int16_t>& samples) {
    Bytes b;
    for (int16_t v : samples) Put(b, static_cast<uint16_t>(v), 2);
    return b;
}

// Just enough of an Ogg Vorbis stream to tell its length: the identification page and
// pages whose last granule position is the sample count.
Bytes OggHeaderOnly(int rate, int channels, uint64_t samples) {
    // Writes a page with a single packet in a single segment. The one length byte limits this to
    // packets under 255 bytes; those used here have 30 and 20.
    auto page = [](Bytes& b, int type, uint64_t granule, const Bytes& packet) {
        Put(b, "OggS");
        b.push_back(0);
        b.push_back(static_cast<unsigned char>(type));
        Put(b, granule, 8);
        Put(b, 7, 4);  // stream serial
        Put(b, 0, 4);  // page number
        Put(b, 0, 4);  // checksum, not checked for the length
        b.push_back(1);
        b.push_back(static_cast<unsigned char>(packet.size()));
        b.insert(b.end(), packet.begin(), packet.end());
    };
    Bytes id = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    Put(id, 0, 4);
    id.push_back(static_cast<unsigned char>(channels));
    Put(id, static_cast<uint64_t>(rate), 4);
    // Three 4-byte bitrate fields left at zero; this is the call that makes Put handle more than 8
    // bytes.
    Put(id, 0, 12);
    id.push_back(0xb8);
    id.push_back(1);
    Bytes b;
    page(b, 2, 0, id);
    page(b, 0, samples, Bytes(20, 0x55));
    // An all-ones granule is no sample count, so the reader has to fall back on the page before:
    // 66150 samples at 44100 Hz give 1.5 s.
    page(b, 0, ~0ull, Bytes(20, 0x55));  // cut short: no packet ends on the last page

    return b;
}

struct AudioTest : ::testing::Test {
    fs::path dir;
    std::string oldRoot;
    LogCapture log;

    void SetUp() override {
        Engine::Reset();
        dir = fs::temp_directory_path() / ("zumbora-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Sounds");
        Write("Sounds/half.wav", Wav(8000, 1, 16, 0.5f));
        Write("Sounds/second.wav", Wav(22050, 2, 16, 1.0f));
        oldRoot = Resources::Root();
        Resources::SetRoot(dir.string());
        // Clips are cached by name, and so are failed loads; clearing after the root has changed
        // keeps results from another root out of this test.
        AudioClip::ClearCache();
        Audio::Init(true);
        SceneManager::Register("AudioTest", [](Scene&) {});
        SceneManager::LoadSceneNow("AudioTest");
    }
    void TearDown() override {
        Engine::Reset();
        Audio::Shutdown();
        // These statics are changed by the tests. Resetting them here also covers a test that left
        // early on a failed assertion.
        AudioListener::pause = false;
        AudioListener::volume = 1;
        AudioClip::ClearCache();
        Resources::SetRoot(oldRoot);
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const Bytes& b) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be loaded straight after. The Sounds folder must already exist.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                          static_cast<std::streamsize>(b.size()));
    }
    static void Run(float seconds, float step = 0.1f) {
        // The small margin keeps rounding in the summed steps from adding a frame: Run(0.3f) makes
        // three, at t = 0, 0.1 and about 0.2.
        for (float t = 0; t < seconds - 1e-4f; t += step) Engine::Frame(step);
    }
    // Gives back a source that is set up but not started. Its clip is null when the load fails,
    // which the test of bad clips relies on.
    static AudioSource* Source(const std::string& clipName, bool loop = false, GameObject* owner = nullptr) {
        auto* s = (owner ? owner : GameObject::Create("speaker"))->AddComponent<AudioSource>();
        s->clip = AudioClip::Load(clipName);
        s->loop = loop;
        return s;
    }
    // Returns -1 unless exactly one sound is playing, so a stray second sound or a missing one
    // fails the volume comparisons too.
    static float Heard() {
        auto playing = AudioDebug::Playing();
        return playing.size() == 1 ? playing[0].heard : -1;
    }
};
}  // namespace

TEST_F(AudioTest, ClipLengthsComeFromTheirData) {
    struct Case {
        const char* what;
        Bytes bytes;
        float length;
        int frequency, channels;
    } cases[] = {
        {"mono 16-bit", Wav(8000, 1, 16, 0.5f), 0.5f, 8000, 1},
        {"stereo 16-bit", Wav(22050, 2, 16, 1.0f), 1.0f, 22050, 2},
        {"mono 8-bit, odd data size", Wav(11025, 1, 8, 0.2f), 0.2f, 11025, 1},
        {"ogg vorbis", OggHeaderOnly(44100, 2, 66150), 1.5f, 44100, 2},
    };
    for (auto& c : cases) {
        auto clip = AudioClip::FromBytes(c.what, c.bytes);
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_NEAR(clip->length(), c.length, 1e-3) << c.what;
        EXPECT_EQ(clip->frequency(), c.frequency) << c.what;
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
    }
    // A name without an extension tries .wav, then .ogg; clips are shared by name.
    Write("Sounds/tune.ogg", OggHeaderOnly(22050, 1, 22050 * 3));
    // Only tune.ogg exists, so the .wav attempt has to fail quietly; the empty error log at the
    // end of the test confirms it.
    auto tune = AudioClip::Load("Sounds/tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_NEAR(tune->length(), 3.0f, 1e-3);
    EXPECT_EQ(AudioClip::Load("Sounds/tune"), tune);
    EXPECT_EQ(AudioClip::Load("Sounds/half")->name(), "Sounds/half");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AudioTest, BadOrMissingClipsAreNullNamedOnceAndSilent) {
    Bytes truncated = Wav(8000, 1, 16, 0.5f);
    // The RIFF header takes bytes 0 to 11 and the LIST chunk 12 to 23, so "fmt " starts at 24 and
    // a length of 30 cuts its size field in half.
    truncated.resize(30);  // cut inside the format chunk
    Write("Sounds/noise.wav", Bytes(64, 0x42));
    Write("Sounds/cut.wav", truncated);
    for (const char* name : {"Sounds/nowhere", "Sounds/noise", "Sounds/cut"}) {
        const size_t before = log.Errors().size();
        EXPECT_EQ(AudioClip::Load(name), nullptr) << name;
        ASSERT_EQ(log.Errors().size(), before + 1) << name;
        EXPECT_NE(log.Errors().back().find(name), std::string::npos) << log.Errors().back();
        EXPECT_EQ(AudioClip::Load(name), nullptr);
        EXPECT_EQ(log.Errors().size(), before + 1) << "a known miss is not logged again: " << name;
    }
    // Neither a source with a null clip nor a one-shot of a null clip may start a sound or crash.
    AudioSource* s = Source("Sounds/nowhere");
    s->Play();
    AudioSource::PlayClipAtPoint(nullptr, {}, 1);
    Run(0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(AudioDebug::Playing().empty());
    EXPECT_TRUE(AudioDebug::OneShots().empty());
}

TEST_F(AudioTest, SourcePlaysForItsLengthInRealTime) {
    AudioSource* s = Source("Sounds/half");
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Time::timeScale = 0;  // a paused game does not stop its sounds
    Run(0.3f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Run(1.0f);
    EXPECT_NEAR(s->time(), 0.3f, 1e-4) << "paused sounds hold their place";
    s->UnPause();
    // Playback resumes from the held 0.3 s: this frame brings it to 0.4, still inside the clip,
    // and the next two would reach 0.6, past its 0.5 s.
    Run(0.1f);
    EXPECT_TRUE(s->isPlaying());
    Run(0.2f);
    EXPECT_FALSE(s->isPlaying()) << "ends once its 0.5 s have passed";
    EXPECT_EQ(s->time(), 0);

    s->Play();
    s->Play();  // again from the start, not a second copy
    EXPECT_EQ(AudioDebug::Playing().size(), 1u);
    Run(0.2f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, LoopingSourceKeepsPlayingAndWraps) {
    AudioSource* s = Source("Sounds/half", true);
    s->Play();
    Run(1.2f);
    EXPECT_TRUE(s->isPlaying());
    // 1.2 s is two full rounds of 0.5 s and 0.2 s into the third.
    EXPECT_NEAR(s->time(), 0.2f, 1e-3);
}

TEST_F(AudioTest, StartedDuringAFrameCountsFromTheNext) {
    struct Starter : ComponentT<Starter> {
        AudioSource* source = nullptr;
        void Update() override {
            // Play restarts a sound that is already playing, so without this check the time would
            // go back to 0 in each frame.
            if (!source->isPlaying()) source->Play();
        }
    };
    AudioSource* s = Source("Sounds/half");
    s->gameObject()->AddComponent<Starter>()->source = s;
    Engine::Frame(0.1f);
    // The source was started by Update within this frame, so the frame's 0.1 s must not count as
    // already played.
    EXPECT_EQ(s->time(), 0);
    Engine::Frame(0.1f);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
}

TEST_F(AudioTest, OneShotsAreLoggedAndEndOnTheirOwn) {
    auto clip = AudioClip::Load("Sounds/half");
    AudioSource::PlayClipAtPoint(clip, {3, 4, -10}, 0);  // sound switched off: played at volume 0
    // Volume 7 is clamped to 1, both in the log and in what is heard.
    AudioSource::PlayClipAtPoint(clip, {1, 0, 0}, 7);
    const auto& shots = AudioDebug::OneShots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "Sounds/half");
    EXPECT_EQ(shots[0].volume, 0);
    EXPECT_EQ(shots[0].position, (Vector3{3, 4, -10}));
    EXPECT_EQ(shots[1].volume, 1) << "volumes stay within 0..1";
    auto playing = AudioDebug::Playing();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_TRUE(playing[0].oneShot);
    EXPECT_EQ(playing[0].heard, 0);
    EXPECT_EQ(playing[1].heard, 1);
    Run(0.6f);
    EXPECT_TRUE(AudioDebug::Playing().empty());
    EXPECT_EQ(AudioDebug::OneShots().size(), 2u) << "the log outlives the sounds";
}

TEST_F(AudioTest, ListenerDecidesWhatIsHeard) {
    AudioSource* s = Source("Sounds/half", true);
    s->SetVolume(0.8f);
    s->Play();
    // Heard volume is the source's own volume times the listener's gain, so 0.8 here becomes 0.4
    // once the listener's volume is 0.5.
    EXPECT_FLOAT_EQ(Heard(), 0.8f) << "with no listener anywhere, sounds are heard";

    auto* listener = GameObject::Create("camera")->AddComponent<AudioListener>();
    AudioListener::volume = 0.5f;
    EXPECT_FLOAT_EQ(Heard(), 0.4f);
    AudioListener::volume = 1;

    // A listener that exists but is disabled gives a gain of 0, unlike having no listener at all,
    // which leaves sounds audible.
    listener->SetEnabled(false);
    EXPECT_EQ(Audio::ListenerGain(), 0);
    EXPECT_EQ(Heard(), 0);
    Run(0.2f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4) << "a switched-off listener only silences";
    EXPECT_TRUE(s->isPlaying());
    listener->SetEnabled(true);

    AudioListener::pause = true;
    AudioSource::PlayClipAtPoint(AudioClip::Load("Sounds/half"), {}, 1);
    Run(1.0f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4) << "pause holds every sound";
    ASSERT_EQ(AudioDebug::Playing().size(), 2u) << "the one-shot waits too";
    EXPECT_EQ(AudioDebug::Playing()[1].heard, 0);
    AudioListener::pause = false;
    // Two sounds are playing by now, so Heard() would return -1; index 0 is the looping source,
    // which started first.
    EXPECT_FLOAT_EQ(AudioDebug::Playing()[0].heard, 0.8f);

    s->mute = true;
    EXPECT_EQ(AudioDebug::Playing()[0].heard, 0);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, SpatialSourcesFadeWithDistanceFromTheListener) {
    auto* camera = GameObject::Create("camera");
    // Puts the listener 10 units from the speaker, which stays at the origin.
    camera->transform().SetPosition(Vector3{0, 0, -10});
    camera->AddComponent<AudioListener>();
    AudioSource* s = Source("Sounds/half", true);
    s->Play();
    EXPECT_FLOAT_EQ(Heard(), 1) << "flat by default";
    s->spatialBlend = 1;
    // Beyond minDistance the volume falls as minDistance / distance: 1 / 10 = 0.1. With
    // minDistance at 20 the listener is inside it and hears full volume; with maxDistance at 5 the
    // distance counts as 5, giving 1 / 5 = 0.2.
    EXPECT_FLOAT_EQ(Heard(), 0.1f) << "minDistance 1 at 10 units";
    s->minDistance = 20;
    EXPECT_FLOAT_EQ(Heard(), 1);
    s->minDistance = 1;
    s->maxDistance = 5;
    EXPECT_FLOAT_EQ(Heard(), 0.2f) << "no quieter than at maxDistance";
}

TEST_F(AudioTest, FadeReachesItsTargetAndChains) {
    AudioSource* s = Source("Sounds/second", true);
    s->Play();
    int done = 0;
    // The callback starts the next fade from inside the end of the first, so finishing a fade must
    // not wipe out the one just set. It captures done and s by reference, and both outlive the
    // fades.
    s->FadeVolume(0.2f, 0.5f, [&] {
        ++done;
        s->FadeVolume(1, 0.2f, [&] { ++done; });
    });
    Run(0.25f, 0.05f);
    // Half of the 0.5 s has passed, so the volume is halfway from 1 to 0.2: 1 - 0.8 / 2 = 0.6.
    EXPECT_NEAR(s->volume(), 0.6f, 1e-3);
    Time::timeScale = 0;
    Run(1.0f);
    EXPECT_NEAR(s->volume(), 0.6f, 1e-3) << "a game-time fade waits while the game is paused";
    Time::timeScale = 1;
    Run(0.25f, 0.05f);
    EXPECT_FLOAT_EQ(s->volume(), 0.2f);
    EXPECT_EQ(done, 1);
    Run(0.2f, 0.05f);
    EXPECT_FLOAT_EQ(s->volume(), 1);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(s->IsFading());

    Time::timeScale = 0;
    s->FadeVolume(0, 0.3f, {}, TimeKind::Real);
    Run(0.3f);
    EXPECT_FLOAT_EQ(s->volume(), 0) << "a real-time fade runs at any time scale";
}

TEST_F(AudioTest, EnablingPlaysOnAwakeAndDisablingStops) {
    // The object starts inactive so that activating it can be observed, and its volume of 3 lies
    // out of range to show that loaded values are clamped to 1 as well.
    nlohmann::json objects = nlohmann::json::parse(R"([{"name": "music", "active": false, "components": [
        {"type": "AudioSource", "clip": "Sounds/half", "loop": true, "volume": 3}]}])");
    ASSERT_TRUE(SceneManager::BuildFromData(objects, nullptr, "test"));
    GameObject* music = GameObject::Find("music");
    ASSERT_EQ(music, nullptr) << "hidden objects are not found";
    // Find skips inactive objects, so the object is fetched as the first root of the scene.
    music = SceneManager::GetActiveScene()->GetRoot(0);
    auto* s = music->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->volume(), 1);
    EXPECT_FALSE(s->isPlaying());

    music->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    music->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a hidden source does not play";

    music->SetActive(true);
    auto* copy = GameObject::Instantiate(music);
    EXPECT_TRUE(copy->GetComponent<AudioSource>()->isPlaying()) << "a copy starts its own sound";
    EXPECT_EQ(AudioDebug::Playing().size(), 2u);
    GameObject::Destroy(music);
    GameObject::Destroy(copy);
    // The sounds of destroyed objects are checked after a frame has run, not right after Destroy.
    Engine::Frame(0.1f);
    EXPECT_TRUE(AudioDebug::Playing().empty());
}

TEST_F(AudioTest, MixerKeepsTheSameTime) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // a real device is not needed to drive the mixer
    // Replaces the silent backend that SetUp started with the real mixer.
    Audio::Init(false);
    if (Audio::IsSilent()) GTEST_SKIP() << "no sound device here";
    EXPECT_STREQ(Audio::BackendName(), "SDL_mixer");
    AudioSource* music = Source("Sounds/second", true);
    AudioSource* click = Source("Sounds/half");
    music->Play();
    click->Play();
    // Together with the two sources this makes 42 sounds at once, more than the 8 channels
    // SDL_mixer starts with.
    for (int i = 0; i < 40; ++i) AudioSource::PlayClipAtPoint(click->clip, {}, 0.5f);  // past the first channels
    music->Pause();
    music->FadeVolume(0.3f, 0.2f);
    Run(0.6f);
    EXPECT_FALSE(click->isPlaying());
    // The half-second sounds are over, and the one left is the music: a paused source stays in
    // this list although its isPlaying() is false. Its fade went on during the pause, as the
    // volume below shows.
    EXPECT_EQ(AudioDebug::Playing().size(), 1u);
    music->UnPause();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// What the device hears, written to a file by SDL's disk driver: a clip at the mix's own
// rate comes out sample for sample, and a looping clip at another rate comes out at the
// right pitch with no seam where it wraps; the same when the clips are long enough to be
// read from their files as they play.
TEST_F(AudioTest, MixerPlaysClipsAsTheirFilesHoldThem) {
    const fs::path heard = dir / "heard.raw";
    // Put back when the test ends, however it ends.
    struct Restore {
        struct Env {
            const char* name;
            std::string old;
            // Tells a variable that was unset from one set to an empty text, so the destructor
            // knows whether to set it back or remove it.
            bool had;
        } env[2] = {{"SDL_AUDIODRIVER", "", false}, {"SDL_DISKAUDIOFILE", "", false}};
        size_t streamFrom = AudioClip::StreamFrom();
        Restore() {
            for (auto& e : env)
                if (const char* v = ::getenv(e.name)) e.old = v, e.had = true;
        }
        ~Restore() {
            for (auto& e : env)
                if (e.had) ::setenv(e.name, e.old.c_str(), 1);
                else ::unsetenv(e.name);
            AudioClip::SetStreamFrom(streamFrom);
        }
    } restore;
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);

    std::vector<int16_t> effect(4410);  // 0.1 s at 44.1 kHz, no two neighbours alike
    // Values run from 500 to 12499 and are never 0, so the first non-zero sample in the recording
    // marks the start of the effect.
    for (size_t i = 0; i < effect.size(); ++i) effect[i] = static_cast<int16_t>(500 + (i * 7919) % 12000);
    constexpr int kCycle = 50;  // 441 Hz at 22.05 kHz; the loop holds 44 whole cycles
    constexpr double kAmplitude = 8000;
    std::vector<int16_t> tone(44 * kCycle);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * M_PI * double(i) / kCycle)));
    Write("Sounds/effect.wav", Wav(44100, 1, 16, Samples(effect)));
    Write("Sounds/tone.wav", Wav(22050, 1, 16, Samples(tone)));

    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "read as they play" : "held in memory");
        AudioClip::ClearCache();
        // A threshold of 1 makes even these short clips stream from their files; the other pass
        // uses the threshold saved in restore. The streamFile() check below confirms which way was
        // taken.
        AudioClip::SetStreamFrom(fromFile ? 1 : restore.streamFrom);
        Audio::Init(false);
        const bool silent = Audio::IsSilent();
        if (!silent) {
            const AudioClipRef clip = AudioClip::Load("Sounds/effect");
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->streamFile().empty(), !fromFile);
            AudioSource::PlayClipAtPoint(clip, {}, 1);
            // The device runs in real time, not by Engine::Frame, so the test has to sleep. 200 ms
            // lets the 0.1 s effect finish and leaves silence before the tone.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Source("Sounds/tone", true)->Play();
            // One loop lasts 2200 / 22050, about 0.1 s, so 450 ms leaves room for the three loops
            // examined below.
            std::this_thread::sleep_for(std::chrono::milliseconds(450));
        }
        Audio::Init(true);  // closes the device, so the file is complete
        if (silent) GTEST_SKIP() << "SDL has no disk audio driver here";

        std::ifstream in(heard, std::ios::binary);
        std::vector<int16_t> out;
        // Joins two bytes, low one first, into a sample. The uint8_t casts stop a negative char
        // from spreading its sign into the upper bits.
        for (char b[2]; in.read(b, 2);) out.push_back(static_cast<int16_t>(uint8_t(b[0]) | (uint8_t(b[1]) << 8)));
        const auto first = std::find_if(out.begin(), out.end(), [](int16_t v) { return v != 0; });
        ASSERT_NE(first, out.end()) << "nothing was heard";
        // Must hold before std::equal, which would otherwise read past the end of out.
        ASSERT_GE(std::distance(first, out.end()), static_cast<long>(effect.size()));
        EXPECT_TRUE(std::equal(effect.begin(), effect.end(), first)) << "the effect is heard as its file holds it";

        // The tone begins after the effect's silence; three loops (at twice the samples) must be there.
        const auto begin =
            std::find_if(first + static_cast<long>(effect.size()), out.end(), [](int16_t v) { return v != 0; });
        // The tone's 2200 samples at 22050 Hz become 4400 in the 44100 Hz mix.
        const long loop = static_cast<long>(tone.size()) * 2;
        ASSERT_GE(std::distance(begin, out.end()), 3 * loop) << "the tone did not play on";
        const std::vector<int16_t> t(begin, begin + 3 * loop);
        // Each loop repeats the last exactly (a wrong rate, a gap or a lost sample breaks the
        // period), and no step is steeper than the sine's own (a seam would jump).
        const long warm = 64;  // the resampler's start
        // Stopping at two loops keeps i + loop inside the three that were copied.
        for (long i = warm; i < 2 * loop; ++i) ASSERT_EQ(t[i], t[i + loop]) << "sample " << i;
        // A sine's largest step is amplitude * 2 pi / period. The period here is 100 output
        // samples, so that is about 503, and the extra tenth allows for rounding and resampling,
        // giving about 553.
        const double steepest = kAmplitude * 2 * M_PI / (2 * kCycle) * 1.1;
        for (long i = warm; i < 3 * loop; ++i) ASSERT_LE(std::abs(t[i] - t[i - 1]), steepest) << "sample " << i;
        int crossings = 0;
        // Counts sign changes over exactly one loop. Each cycle has two, so 44 cycles give 88;
        // starting at warm only shifts the window.
        for (long i = warm; i < warm + loop; ++i) crossings += (t[i - 1] < 0) != (t[i] < 0);
        EXPECT_EQ(crossings, 88) << "44 cycles a loop: the pitch of the file";
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

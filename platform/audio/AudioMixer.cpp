// SDL_mixer back-end. Everything plays on a channel of its own, music too, so volumes,
// loops and pauses work the same for every sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/data/Resources.h"
#include "platform/engine/Log.h"

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;
// Every sound of the game is mono and the game pans nothing, so the mix is mono too: half
// the work and half the memory of stereo, and SDL spreads it over the speakers. The rate is
// the effects' own, so they play straight from their files; music is converted as it plays.
constexpr int kRate = 44100;
constexpr int kChannels = 1;

class MixerBackend final : public AudioBackend {
public:
    ~MixerBackend() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (auto& [serial, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_FreeChunk(silence_);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
            return false;
        }
        Mix_Init(MIX_INIT_OGG);  // without it Ogg clips fail alone, at their first play
        // No changes allowed: SDL converts to whatever the device wants, so the mix is always
        // in this format and clips in it need no copy.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
            Log::Info(std::string("audio: the sound device did not open (") + Mix_GetError() + "); playing silently");
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_QuerySpec(&freq_, &format_, &channels_);
        silence_ = Mix_QuickLoad_RAW(silentSamples_, sizeof silentSamples_);
        owner_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
        streamed_.assign(owner_.size(), 0);
        open_ = true;
        return true;
    }

    const char* Name() const override { return "SDL_mixer"; }

    void Start(AudioVoice& v, float heard) override {
        const AudioClip& clip = *v.clip;
        const bool stream = (!InDeviceFormat(clip) || !clip.streamFile().empty()) && CanStream(clip);
        Mix_Chunk* chunk = stream ? nullptr : ChunkFor(clip);
        if (!stream && !chunk) return;
        const int channel = FreeChannel();
        if (channel < 0) {
            Log::Error("audio: every channel is busy; " + clip.name() + " is not heard");
            return;
        }
        // Volume first, so the opening samples are not heard at the channel's old level.
        Mix_Volume(channel, Level(heard));
        const bool started = stream ? StartStream(channel, clip, v.loop) : Mix_PlayChannel(channel, chunk, v.loop ? -1 : 0) >= 0;
        if (!started) {
            Log::Error("audio: " + clip.name() + " did not start: " + Mix_GetError());
            return;
        }
        v.channel = channel;
        owner_[static_cast<size_t>(channel)] = v.id;
        streamed_[static_cast<size_t>(channel)] = stream ? clip.serial() : 0;
    }

    void Stop(AudioVoice& v) override {
        if (!Owns(v)) return;
        Halt(v.channel);
        v.channel = -1;
    }

    void SetHeld(AudioVoice& v, bool held) override {
        if (!Owns(v)) return;
        if (held) Mix_Pause(v.channel);
        else Mix_Resume(v.channel);
    }

    void SetVolume(AudioVoice& v, float heard) override {
        if (Owns(v)) Mix_Volume(v.channel, Level(heard));
    }

    void Release(uint64_t serial) override {
        // A channel still reading the clip must let go first.
        auto it = chunks_.find(serial);
        for (int c = 0; c < static_cast<int>(owner_.size()); ++c)
            if (streamed_[static_cast<size_t>(c)] == serial || (it != chunks_.end() && Mix_GetChunk(c) == it->second))
                Halt(c);
        if (it == chunks_.end()) return;
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }

private:
    static int Level(float heard) { return static_cast<int>(std::lround(heard * MIX_MAX_VOLUME)); }

    void Halt(int channel) {
        Mix_HaltChannel(channel);  // a stream's converter goes with it (StreamDone)
        owner_[static_cast<size_t>(channel)] = 0;
        streamed_[static_cast<size_t>(channel)] = 0;
    }

    // The channel may have finished on its own and been given to a later sound.
    bool Owns(const AudioVoice& v) const {
        return v.channel >= 0 && v.channel < static_cast<int>(owner_.size()) &&
               owner_[static_cast<size_t>(v.channel)] == v.id;
    }

    int FreeChannel() {
        for (int c = 0; c < static_cast<int>(owner_.size()); ++c)
            if (!Mix_Playing(c)) return c;
        const int had = static_cast<int>(owner_.size());
        if (had >= kMostChannels) return -1;
        owner_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(had * 2, kMostChannels))), 0);
        streamed_.resize(owner_.size(), 0);
        return static_cast<int>(owner_.size()) > had ? had : -1;
    }

    bool InDeviceFormat(const AudioClip& clip) const {
        const auto& pcm = clip.pcm();
        return pcm.size > 0 && clip.frequency() == freq_ && clip.channels() == channels_ &&
               format_ == (pcm.bits == 16 ? AUDIO_S16LSB : AUDIO_U8);
    }

    // A clip in the device's format plays from the file's own bytes; anything that is
    // neither that nor streamable PCM (Ogg, compressed WAV) the mixer decodes whole.
    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (auto it = chunks_.find(clip.serial()); it != chunks_.end()) return it->second;
        if (failed_.count(clip.serial())) return nullptr;
        const auto& bytes = clip.bytes();
        Mix_Chunk* chunk = nullptr;
        if (InDeviceFormat(clip)) {
            // Not owned (allocated stays 0): the clip's bytes outlive it, as ~AudioClip releases it first.
            chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(bytes.data() + clip.pcm().offset),
                                      static_cast<Uint32>(clip.pcm().size));
        } else {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            if (chunk) Shrink(*chunk);
        }
        if (!chunk) {
            Log::Error("audio clip " + clip.name() + ": the mixer cannot decode it (" + Mix_GetError() +
                       "); it will not be heard");
            failed_.insert(clip.serial());
            return nullptr;
        }
        chunks_[clip.serial()] = chunk;
        return chunk;
    }

    // Gives back what the mixer's loader allocated beyond the sound.
    static void Shrink(Mix_Chunk& chunk) {
        if (!chunk.allocated || chunk.alen == 0) return;
        if (auto* exact = static_cast<Uint8*>(SDL_malloc(chunk.alen))) {
            std::memcpy(exact, chunk.abuf, chunk.alen);
            SDL_free(chunk.abuf);
            chunk.abuf = exact;
        }
    }

    // PCM in another format is converted a piece at a time as the mixer asks for it, so
    // only the file stays in memory, never the whole sound at the device's rate (a chapter's
    // music loop would take twice its file, and converting it at once stalls a frame); a
    // long clip is not even held: its pieces are read from its file as they are needed. The
    // channel plays a looping silent chunk whose samples an effect replaces with the clip's;
    // a loop wraps inside the converter, so it joins without a seam. Pause, volume and halt
    // work on the channel as for any chunk.
    static constexpr size_t kPiece = 16 * 1024;
    struct Stream {
        const Uint8* data = nullptr;  // the samples in memory, or null: read from `file`
        SDL_RWops* file = nullptr;
        Sint64 fileOffset = 0;  // of the samples in it
        std::vector<Uint8> piece;
        size_t size = 0, at = 0;
        bool loop = false, flushed = false;
        SDL_AudioStream* converter = nullptr;
        ~Stream() {
            if (converter) SDL_FreeAudioStream(converter);
            if (file) SDL_RWclose(file);
        }
        // The `n` (at most kPiece) bytes of samples from `at`; null when the file no longer has them.
        const Uint8* Next(size_t n) {
            if (data) return data + at;
            if (SDL_RWseek(file, fileOffset + static_cast<Sint64>(at), RW_SEEK_SET) < 0) return nullptr;
            return SDL_RWread(file, piece.data(), 1, n) == n ? piece.data() : nullptr;
        }
    };

    // On the audio thread, with the device locked.
    static void SDLCALL StreamSamples(int, void* out, int len, void* arg) {
        auto& s = *static_cast<Stream*>(arg);
        while (SDL_AudioStreamAvailable(s.converter) < len) {
            if (s.at == s.size && s.loop) s.at = 0;
            if (s.at < s.size) {
                const size_t n = std::min(kPiece, s.size - s.at);
                const Uint8* samples = s.Next(n);
                if (!samples) {
                    // The file changed under a playing clip: it ends here rather than loop on nothing.
                    s.size = s.at;
                    s.loop = false;
                    continue;
                }
                if (SDL_AudioStreamPut(s.converter, samples, static_cast<int>(n)) != 0) break;
                s.at += n;
            } else {
                // The end of a clip that does not loop: out with what the resampler holds back.
                if (!s.flushed) SDL_AudioStreamFlush(s.converter);
                s.flushed = true;
                break;
            }
        }
        const int got = std::max(SDL_AudioStreamGet(s.converter, out, len), 0);
        std::memset(static_cast<Uint8*>(out) + got, 0, static_cast<size_t>(len - got));
    }
    static void SDLCALL StreamDone(int, void* arg) { delete static_cast<Stream*>(arg); }

    bool CanStream(const AudioClip& clip) const {
        return clip.pcm().size > 0 && clip.channels() <= 8 && format_ == AUDIO_S16SYS;
    }

    // Begins `clip` on `channel` through a converter; false (nothing started) if SDL refuses.
    bool StartStream(int channel, const AudioClip& clip, bool loop) {
        auto s = std::make_unique<Stream>();
        if (clip.streamFile().empty()) {
            s->data = clip.bytes().data() + clip.pcm().offset;
        } else {
            s->file = Resources::Open(clip.streamFile());
            if (!s->file) return false;
            s->fileOffset = static_cast<Sint64>(clip.pcm().offset);
            s->piece.resize(kPiece);  // not on the audio thread
        }
        s->size = clip.pcm().size;
        s->loop = loop;
        s->converter = SDL_NewAudioStream(clip.pcm().bits == 16 ? AUDIO_S16LSB : AUDIO_U8,
                                          static_cast<Uint8>(clip.channels()), clip.frequency(), format_,
                                          static_cast<Uint8>(channels_), freq_);
        if (!s->converter) return false;
        // Registered before the channel starts, so its very first samples are the clip's.
        if (!Mix_RegisterEffect(channel, StreamSamples, StreamDone, s.get())) return false;
        s.release();  // StreamDone frees it when the channel stops
        if (Mix_PlayChannel(channel, silence_, -1) >= 0) return true;
        Mix_UnregisterEffect(channel, StreamSamples);  // which calls StreamDone
        return false;
    }

    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
    std::unordered_set<uint64_t> failed_;
    std::vector<uint64_t> owner_;     // voice id per channel, 0 when free
    std::vector<uint64_t> streamed_;  // the clip a channel converts as it plays, 0 for none
    Mix_Chunk* silence_ = nullptr;
    Uint8 silentSamples_[8192] = {};
    int freq_ = 0, channels_ = 0;
    Uint16 format_ = 0;
    bool open_ = false;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend() {
    auto backend = std::make_unique<MixerBackend>();
    if (!backend->Open()) return nullptr;
    return backend;
}

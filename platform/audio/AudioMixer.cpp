// SDL_mixer back-end. Everything plays as a chunk on its own channel, music too, so
// volumes, loops and pauses work the same for every sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Log.h"

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

class MixerBackend final : public AudioBackend {
public:
    ~MixerBackend() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (auto& [serial, chunk] : chunks_) Mix_FreeChunk(chunk);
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
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Info(std::string("audio: the sound device did not open (") + Mix_GetError() + "); playing silently");
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        owner_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
        open_ = true;
        return true;
    }

    const char* Name() const override { return "SDL_mixer"; }

    void Start(AudioVoice& v, float heard) override {
        Mix_Chunk* chunk = ChunkFor(*v.clip);
        if (!chunk) return;
        const int channel = FreeChannel();
        if (channel < 0) {
            Log::Error("audio: every channel is busy; " + v.clip->name() + " is not heard");
            return;
        }
        // Volume first, so the opening samples are not heard at the channel's old level.
        Mix_Volume(channel, Level(heard));
        if (Mix_PlayChannel(channel, chunk, v.loop ? -1 : 0) < 0) {
            Log::Error("audio: " + v.clip->name() + " did not start: " + Mix_GetError());
            return;
        }
        v.channel = channel;
        owner_[static_cast<size_t>(channel)] = v.id;
    }

    void Stop(AudioVoice& v) override {
        if (!Owns(v)) return;
        Mix_HaltChannel(v.channel);
        owner_[static_cast<size_t>(v.channel)] = 0;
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
        auto it = chunks_.find(serial);
        if (it == chunks_.end()) return;
        // A channel still reading it must let go first.
        for (int c = 0; c < static_cast<int>(owner_.size()); ++c)
            if (Mix_GetChunk(c) == it->second) {
                Mix_HaltChannel(c);
                owner_[static_cast<size_t>(c)] = 0;
            }
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }

private:
    static int Level(float heard) { return static_cast<int>(std::lround(heard * MIX_MAX_VOLUME)); }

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
        return static_cast<int>(owner_.size()) > had ? had : -1;
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (auto it = chunks_.find(clip.serial()); it != chunks_.end()) return it->second;
        if (failed_.count(clip.serial())) return nullptr;
        const auto& bytes = clip.bytes();
        Mix_Chunk* chunk = WavChunk(bytes);
        if (!chunk) {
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

    // A WAV converted to the device's format piece by piece into a buffer of exactly its
    // size. The mixer's own loader converts in one buffer several times larger than the
    // sound (four times for a mono 22 kHz loop) and keeps all of it: tens of megabytes per
    // music loop. Null when the bytes are not a WAV SDL reads (the mixer's loader then tries).
    Mix_Chunk* WavChunk(const std::vector<unsigned char>& bytes) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
        SDL_AudioSpec spec;
        Uint8* raw = nullptr;
        Uint32 rawLen = 0;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &raw, &rawLen)) return nullptr;
        SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, format,
                                                     static_cast<Uint8>(channels), freq);
        if (!stream || spec.channels == 0 || spec.freq <= 0) {
            if (stream) SDL_FreeAudioStream(stream);
            SDL_FreeWAV(raw);
            return nullptr;
        }
        const int inFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
        const int outFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
        // Written straight into the chunk's buffer, sized from the rate ratio and grown if short.
        size_t capacity = static_cast<size_t>(static_cast<double>(rawLen / inFrame) * freq / spec.freq + 256) * outFrame;
        size_t used = 0;
        auto* buffer = static_cast<Uint8*>(SDL_malloc(capacity));
        bool ok = buffer != nullptr;
        // The stream holds back the last few frames for its resampler until it sees what
        // follows; silence after the end brings them out, and the sound is cut to its length.
        const size_t inFrames = rawLen / static_cast<Uint32>(inFrame);
        const size_t want = static_cast<size_t>(std::ceil(static_cast<double>(inFrames) * freq / spec.freq)) * outFrame;
        std::vector<Uint8> silence(static_cast<size_t>(4096 * inFrame), spec.format == AUDIO_U8 ? 0x80 : 0);
        const auto drain = [&] {
            for (int ready; ok && (ready = SDL_AudioStreamAvailable(stream)) > 0;) {
                if (used + static_cast<size_t>(ready) > capacity) {
                    capacity = std::max(capacity + capacity / 4, used + static_cast<size_t>(ready));
                    auto* grown = static_cast<Uint8*>(SDL_realloc(buffer, capacity));
                    if (!grown) {
                        ok = false;
                        break;
                    }
                    buffer = grown;
                }
                const int got = SDL_AudioStreamGet(stream, buffer + used, ready);
                ok = got >= 0;
                used += static_cast<size_t>(std::max(got, 0));
            }
        };
        constexpr Uint32 kPiece = 64 * 1024;
        for (Uint32 at = 0; ok && at < rawLen; at += kPiece) {
            ok = SDL_AudioStreamPut(stream, raw + at, static_cast<int>(std::min(kPiece, rawLen - at))) == 0;
            drain();
        }
        for (int pad = 0; ok && used < want && pad < 8; ++pad) {
            ok = SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0;
            drain();
        }
        if (ok && used < want) {
            ok = SDL_AudioStreamFlush(stream) == 0;
            drain();
        }
        used = std::min(used, want);
        SDL_FreeAudioStream(stream);
        SDL_FreeWAV(raw);
        used -= used % static_cast<size_t>(outFrame);
        if (!ok || used == 0) {
            SDL_free(buffer);
            return nullptr;
        }
        if (auto* exact = static_cast<Uint8*>(SDL_realloc(buffer, used))) buffer = exact;
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(used));
        if (!chunk) {
            SDL_free(buffer);
            return nullptr;
        }
        chunk->allocated = 1;  // the chunk owns the buffer: Mix_FreeChunk frees it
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

    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
    std::unordered_set<uint64_t> failed_;
    std::vector<uint64_t> owner_;  // voice id per channel, 0 when free
    bool open_ = false;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend() {
    auto backend = std::make_unique<MixerBackend>();
    if (!backend->Open()) return nullptr;
    return backend;
}

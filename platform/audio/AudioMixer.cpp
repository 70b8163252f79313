// SDL_mixer back-end. Everything plays as a chunk on its own channel, music too, so
// volumes, loops and pauses work the same for every sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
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
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            Log::Error("audio clip " + clip.name() + ": the mixer cannot decode it (" + Mix_GetError() +
                       "); it will not be heard");
            failed_.insert(clip.serial());
            return nullptr;
        }
        chunks_[clip.serial()] = chunk;
        return chunk;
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

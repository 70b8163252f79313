/*
 * Plays the run's music on one looping source of a child object, changing tracks through a
 * fade-out, a timer and a fade-in. ChangeSound records the choice in isSpecial at once; the
 * timer's callback reads it later to pick the clip. Start and OnDestroy take the sound over from
 * the menu music and give it back through SoundController.
 */
#include "audio/SoundsInGame.h"

#include "audio/ClipList.h"
#include "audio/SoundController.h"
#include "core/Modules.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Fields.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

REGISTER_COMPONENT(SoundsInGame);

void SoundsInGame::Awake() {
    Instance = this;
    const SoundsInGameDefaults defaults;
    if (backClips.empty()) backClips = LoadClips(defaults.backClips);
    if (!backSpecialClip) backSpecialClip = AudioClip::Load(defaults.backSpecialClip);
}

void SoundsInGame::Start() {
    GameObject* fx = GameObject::Create("BackFX", gameObject());
    auto* back = fx->AddComponent<AudioSource>();
    back->playOnAwake = false;
    sourceBack = back;
    // The track is drawn apart from the game's generator, so the music never changes a
    // seeded run; the same seed still gives the same tracks.
    trackDraw_.value.seed(static_cast<std::minstd_rand::result_type>(Random::CurrentSeed() % 2147483646 + 1));
    // Needs sourceBack set, or ChangeSound would return at once. The first track too waits out the
    // 0.5 s fade before it starts.
    ChangeSound(false);
    if (SoundController::Instance) SoundController::Instance->ChangeMusic(false);
}

void SoundsInGame::OnDestroy() {
    if (SoundController::Instance) SoundController::Instance->ChangeMusic(true);
    // A newer instance may have taken over in its Awake; the older one's end must not clear it.
    if (Instance == this) Instance = nullptr;
}

void SoundsInGame::ChangeSound(bool special) {
    AudioSource* back = sourceBack.Get();
    if (!back || special == isSpecial) return;
    isSpecial = special;
    const float fade = SoundsInGameDefaults{}.fadeSeconds;
    back->FadeVolume(0, fade);
    // A quicker second switch replaces the first: only the last request picks the track.
    switch_->Cancel();
    switch_.value = DelayAction(fade, [this, fade] {
        AudioSource* source = sourceBack.Get();
        if (!source) return;
        AudioClipRef next = backSpecialClip;
        // The special track uses up no draw. With two clips a draw of 7 gives 7 % 2 = 1, the
        // second; the empty check keeps the remainder from dividing by zero.
        if (!isSpecial) next = backClips.empty() ? nullptr : backClips[(*trackDraw_)() % backClips.size()];
        source->clip = next;
        source->loop = true;
        source->SetVolume(0);
        source->Play();
        // musicSetting is read when the timer fires, so a switch changed during the fade-out sets
        // the target.
        source->FadeVolume(static_cast<float>(Modules::musicSetting), fade);
    });
}

void SoundsInGame::SoundChangeSpinShow() {
    if (AudioSource* back = sourceBack.Get()) {
        back->CancelFade();
        back->SetVolume(SoundsInGameDefaults{}.spinVolume);
    }
}

void SoundsInGame::ReadFields(const nlohmann::json& j) {
    std::vector<std::string> names;
    Fields::Read(j, "backClips", names);
    if (!names.empty()) backClips = LoadClips(names);
    std::string special;
    Fields::Read(j, "backSpecialClip", special);
    if (!special.empty()) backSpecialClip = AudioClip::Load(special);
}

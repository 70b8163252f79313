/*
 * Plays a clip at the main camera's position, or at the origin without a camera, with the sound
 * setting as volume; an empty clip or name is ignored.
 */
#include "audio/CameraSound.h"

#include "core/Modules.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"

namespace CameraSound {
void Play(const AudioClipRef& clip) {
    if (!clip) return;
    const Camera* cam = Camera::main();
    AudioSource::PlayClipAtPoint(clip, cam ? cam->transform().position() : Vector3{},
                                 static_cast<float>(Modules::soundSetting));
}

void Play(const std::string& clipName) {
    if (!clipName.empty()) Play(AudioClip::Load(clipName));
}
}  // namespace CameraSound

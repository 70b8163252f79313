#include "ui/ClickSound.h"

#include "core/Modules.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"

void PlayClickSound() {
    static const AudioClipRef click = AudioClip::Load("Sounds/click");
    const Camera* cam = Camera::main();
    AudioSource::PlayClipAtPoint(click, cam ? cam->transform().position() : Vector3{},
                                 static_cast<float>(Modules::soundSetting));
}

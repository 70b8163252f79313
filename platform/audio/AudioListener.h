#pragma once
// The ears of the scene, usually on the main camera. While the listeners are all switched
// off nothing is heard, though sounds keep their time; while `pause` is set nothing is
// heard and every sound, one-shots too, holds its place until it is cleared. With no
// listener in any loaded scene, sounds are heard as if one stood next to them.
#include "platform/engine/Object.h"

class AudioListener : public ComponentT<AudioListener> {
public:
    static bool pause;
    static float volume;  // master volume, 0..1

    AudioListener();
    AudioListener(const AudioListener& o);
    ~AudioListener() override;

    // The app in the background holds its sound like `pause` does.
    void OnApplicationPause(bool paused) override;
};

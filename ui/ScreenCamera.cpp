#include "ui/ScreenCamera.h"

#include "platform/audio/AudioListener.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"

GameObject* BuildScreenCamera() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition(Vector3{0, 0, -10});
    camera->AddComponent<Camera>()->orthographicSize = 5;
    camera->AddComponent<AudioListener>();
    return camera;
}

/*
 * Builds the camera object of a UI screen and, on request, two tiled background layers as its
 * children, so that they stay in place in the view wherever the camera goes.
 */
#include "ui/ScreenCamera.h"

#include "platform/audio/AudioListener.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// An orthographic size is half the view's height: 5.4 up and 5.4 down make 10.8 units.
constexpr float kHalfHeight = 5.4f;  // the 10.8-unit pictures fill the view's height
}

GameObject* BuildScreenCamera(bool jungle) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition(Vector3{0, 0, -10});
    camera->AddComponent<Camera>()->orthographicSize = kHalfHeight;
    camera->AddComponent<AudioListener>();
    if (!jungle) return camera;
    int order = 0;
    for (const char* sprite : {"Sprites/Background/far.svg", "Sprites/Background/near.svg"}) {
        GameObject* layer = GameObject::Create(sprite, camera);
        // The layers sit at 20 and 19 in front of the camera, which is world z 10 and 9 with the
        // camera at -10. The near picture also gets the higher sorting order, 1 against 0, so both
        // agree on what is in front.
        layer->transform().SetLocalPosition({0, 0, 20.0f - order});
        auto* r = layer->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->drawMode = SpriteDrawMode::Tiled;
        // Tiled drawing repeats the picture over this width: three times 19.2, or 57.6 units.
        r->size = {3 * 19.2f, 10.8f};  // wider than any phone's screen
        r->sortingLayerName = "Background";
        r->sortingOrder = order++;
    }
    return camera;
}

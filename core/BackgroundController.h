#pragma once
// Lays background pictures chosen at random from `sprites`. On start it lays one at its own
// position (moved right by twice `lastSize`, which is 0 then). During a run it lays the next
// one edge to edge after the last once the hero has reached the last one's left edge, so a
// whole picture always lies ahead: at most one a frame, and at most `keep` pictures at once, the oldest going first, so a
// hero standing still never piles up pictures. Without a hero only the first is laid.
// Each picture is a child object named after the controller's parent.
//
// Data: {"type": "BackgroundController", "sprites": ["Sprites/Background/far.svg", ...],
//        "sortingLayerName": "Background", "sortingOrder": 0}
#include <string>
#include <vector>

#include "platform/engine/Object.h"

struct BackgroundControllerDefaults {
    int keep = 3;
    std::string sortingLayerName = "Background";
};

class BackgroundController : public ComponentT<BackgroundController> {
public:
    std::vector<std::string> sprites;
    Vector2 lastPos;      // the middle of the last picture laid
    float lastSize = 0;   // its width in world units
    std::string sortingLayerName = BackgroundControllerDefaults{}.sortingLayerName;
    int sortingOrder = 0;

    void Start() override;
    void Update() override;
    void ReadFields(const nlohmann::json& fields) override;

    size_t pictureCount() const { return laid_->size(); }

private:
    GameObject* LayPicture(Vector2 at);

    Transient<std::vector<Handle<GameObject>>> laid_;  // oldest first
};

#pragma once
// Stands in for the hero in level stream tests: an object tagged "Player" that runs right at
// a steady speed, through everything.
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

struct MarkerRunner : ComponentT<MarkerRunner> {
    float speed = 5;
    void Update() override { transform().Translate({speed * Time::deltaTime, 0, 0}); }

    static GameObject* Spawn(Vector2 at = {0, -3}, const std::string& name = "Marker") {
        // It takes the place of the scene's own hero, which would otherwise stand at the start.
        if (GameObject* hero = GameObject::Find("Hero"); hero && hero->GetComponent<MarkerRunner>() == nullptr)
            hero->SetActive(false);
        GameObject* g = GameObject::Create(name);
        g->tag = "Player";
        g->transform().SetPosition(at);
        g->AddComponent<MarkerRunner>();
        return g;
    }
};

#pragma once
// The play scene of level 1 with a stream that lays only the busiest piece (the most
// colliders) among those the hero can run through alone (no river to cross), started.
// The hero owns an endless lucky charm, so rocks, fire and the wave never end the run.
#include <memory>
#include <string>

#include "core/GroundController.h"
#include "core/LevelData.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "persistence/DataManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "player/PlayerController.h"
#include "world/Obstacle.h"

struct BusiestPiece {
    std::shared_ptr<DataManager> manager;  // a fresh game in memory: the stock and upgrade levels
    PlayerController* hero = nullptr;
    int piece = 0;  // its number in the level data
    size_t colliders = 0;
};

inline BusiestPiece StartOnBusiestPiece(float step) {
    Engine::Reset();
    Log::SetQuiet(true);
    BusiestPiece out;
    Store::Install(std::make_unique<MemoryStore>());
    out.manager = std::make_shared<DataManager>();
    out.manager->Awake();
    Modules::runEndless = false;
    Modules::levelRun = 1;
    SceneManager::LoadSceneNow("Play");
    GroundController* stream = GroundController::Instance;
    GameObject* parent = stream->parentGround.Get();
    size_t busiest = 0;
    for (size_t k = 0; k < parent->childCount(); ++k) {
        GameObject* piece = parent->GetChild(k);
        bool river = false;
        for (Obstacle* o : piece->GetComponentsInChildren<Obstacle>(true))
            river = river || o->obstacleType == ObstacleType::River;
        const size_t n = piece->GetComponentsInChildren<Collider2D>(true).size();
        if (!river && n > out.colliders) out.colliders = n, busiest = k;
    }
    stream->mapString.clear();
    for (int i = 0; i < 1000; ++i) stream->mapString += std::to_string(busiest + 1) + ";";
    stream->map = LevelText::Split(stream->mapString);
    stream->current = 0;
    Engine::Frame(step);
    PagePlay::Instance->StartPlay();
    out.hero = PlayerController::Instance;
    Modules::luckyCharm = true;
    out.hero->totalLuckyCharm = 1e9f;
    out.piece = static_cast<int>(busiest + 1);
    return out;
}

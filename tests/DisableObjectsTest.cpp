/*
 * Checks two components that hide an object when called, one the object it is pointed at and the
 * other its own, and that a repeated call or a missing target does no harm.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "world/DisableGameobject.h"
#include "world/DisableMe.h"

TEST(DisableObjects, HideTheirTargetAndStayHidden) {
    Engine::Reset();
    SceneManager::Register("Empty", [](Scene&) {});
    SceneManager::LoadSceneNow("Empty");
    auto* effect = GameObject::Create("effect");
    auto* target = GameObject::Create("target");
    auto* dg = effect->AddComponent<DisableGameobject>();
    dg->disableGameObject = target;
    auto* dm = effect->AddComponent<DisableMe>();

    for (int i = 0; i < 2; ++i) {  // a second call on a hidden object leaves it hidden
        dg->DisableGameObjectAction();
        EXPECT_FALSE(target->activeSelf());
    }
    for (int i = 0; i < 2; ++i) {
        dm->DiasableMeNow();
        EXPECT_FALSE(effect->activeSelf());
    }
    // Built without an owning object, so the call can lean on neither a target nor an owner.
    DisableGameobject unbound;
    unbound.DisableGameObjectAction();  // no target: nothing happens
    Engine::Reset();
}

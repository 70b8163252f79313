/*
 * Two small components that switch an object off when called: one its target, if set, the other
 * its own.
 */
#include "platform/engine/Scene.h"
#include "world/DisableGameobject.h"
#include "world/DisableMe.h"

void DisableGameobject::DisableGameObjectAction() {
    if (GameObject* g = disableGameObject.Get()) g->SetActive(false);
}

void DisableMe::DiasableMeNow() { gameObject()->SetActive(false); }

REGISTER_COMPONENT(DisableGameobject);
REGISTER_COMPONENT(DisableMe);

/*
 * Climbs from the given object to its topmost ancestor and keeps that whole tree; null is ignored.
 */
#include "core/Persistent.h"

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

void KeepAcrossScenes(GameObject* obj) {
    if (!obj) return;
    while (obj->parent()) obj = obj->parent();
    SceneManager::DontDestroyOnLoad(obj);
}

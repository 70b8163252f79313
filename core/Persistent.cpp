#include "core/Persistent.h"

#include "platform/Object.h"
#include "platform/Scene.h"

void KeepAcrossScenes(GameObject* obj) {
    if (!obj) return;
    while (obj->parent()) obj = obj->parent();
    SceneManager::DontDestroyOnLoad(obj);
}

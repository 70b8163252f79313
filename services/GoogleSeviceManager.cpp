#include "services/GoogleSeviceManager.h"

#include "platform/engine/Scene.h"

REGISTER_COMPONENT(GoogleSeviceManager);

GoogleSeviceManager::~GoogleSeviceManager() {
    if (Instance == this) Instance = nullptr;
}

void GoogleSeviceManager::Awake() {
    if (!Instance) Instance = this;
}

void GoogleSeviceManager::SettingPopupGravity() {}

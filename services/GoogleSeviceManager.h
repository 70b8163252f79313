#pragma once
// The games service, seen from the game. For now only the sign-in the settings popup asks
// for, with no service behind it: the request is accepted and nothing answers.
#include "platform/engine/Object.h"

class GoogleSeviceManager : public ComponentT<GoogleSeviceManager> {
public:
    static inline GoogleSeviceManager* Instance = nullptr;

    GoogleSeviceManager() = default;
    GoogleSeviceManager(const GoogleSeviceManager&) = default;
    ~GoogleSeviceManager() override;

    void Awake() override;

    // Asks the games service to sign the player in (the settings popup's button).
    void SettingPopupGravity();
};

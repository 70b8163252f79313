#pragma once
// The games service, seen from the game: sign-in, the achievements screen and the
// leaderboard screen. Fire-and-forget: nothing in play waits on its answers. One lives
// on the persistent managers object; a later copy stays idle.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class GoogleSeviceManager : public ComponentT<GoogleSeviceManager> {
public:
    static inline GoogleSeviceManager* Instance = nullptr;

    bool signInOnStart = false;  // scene-set: the first scene signs the player in as the game opens

    GoogleSeviceManager() = default;
    GoogleSeviceManager(const GoogleSeviceManager&) = default;
    ~GoogleSeviceManager() override;

    void Awake() override;
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;

    // The local player is signed in.
    static bool Authenticated();

    // Asks to sign in; "Login GoogleSevice" is logged when the answer comes, whatever it is.
    void SignIn();
    // The same request; the line is logged only on success (the settings popup's button).
    void SettingPopupGravity();
    // Signed in: the line "ShowAchivementUI" and the achievements screen; else nothing.
    void ShowAchivementUI();
    // Signed in: the leaderboard screen; else nothing.
    void ShowLeaderbroadUI();

    // Accepted and ignored: the game reports nothing to the service.
    void UnlockAchivement(const std::string& id);
    void IncrementAchivemnet(const std::string& id, int steps);
    void PostScoreLeaderbroad(int score);
    void ConfigGoogleSevice();
    void ShowLeaderbroadUIWithID(const std::string& id);
    void SignOut();
};

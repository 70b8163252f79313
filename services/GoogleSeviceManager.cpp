/*
 * Wraps the games service in calls the game's buttons can make. Sign-in is requested at start or
 * from the settings popup, and its answer is only logged; the two screens ask the service itself
 * whether the player is signed in, so no copy of that state is kept here.
 */
#include "services/GoogleSeviceManager.h"

#include "core/Persistent.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/services/Services.h"

REGISTER_COMPONENT(GoogleSeviceManager);

GoogleSeviceManager::~GoogleSeviceManager() {
    if (Instance == this) Instance = nullptr;
}

void GoogleSeviceManager::Awake() {
    if (!Instance) Instance = this;
    KeepAcrossScenes(gameObject());
}

void GoogleSeviceManager::Start() {
    // A later copy fails the first test, so it sends no second sign-in request.
    if (Instance == this && signInOnStart) SignIn();
}

void GoogleSeviceManager::ReadFields(const nlohmann::json& fields) { Fields::Read(fields, "signInOnStart", signInOnStart); }

bool GoogleSeviceManager::Authenticated() { return Services::Games().IsAuthenticated(); }

void GoogleSeviceManager::SignIn() {
    Services::Games().SignIn([](bool) { Log::Info("Login GoogleSevice"); });
}

void GoogleSeviceManager::SettingPopupGravity() {
    Services::Games().SignIn([](bool success) {
        if (success) Log::Info("Login GoogleSevice");
    });
}

void GoogleSeviceManager::ShowAchivementUI() {
    // A signed-out player is not prompted to sign in; the call just ends.
    if (!Authenticated()) return;
    Log::Info("ShowAchivementUI");
    Services::Games().ShowAchievements();
}

void GoogleSeviceManager::ShowLeaderbroadUI() {
    if (Authenticated()) Services::Games().ShowLeaderboard();
}

void GoogleSeviceManager::UnlockAchivement(const std::string&) {}
void GoogleSeviceManager::IncrementAchivemnet(const std::string&, int) {}
void GoogleSeviceManager::PostScoreLeaderbroad(int) {}
void GoogleSeviceManager::ConfigGoogleSevice() {}
void GoogleSeviceManager::ShowLeaderbroadUIWithID(const std::string&) {}
// Authenticated() gives the same answer after this call as before it.
void GoogleSeviceManager::SignOut() {}

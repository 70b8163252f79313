#pragma once
// The desktop's games service: a local player who signs in a moment after being asked (or
// fails to, by option), and the achievements and leaderboard screens drawn as overlays
// from what this service holds (assets/Data/games_service.json: the player's name, the
// achievements with their states, the leaderboard's scores).
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/services/Services.h"

struct LocalGamesOptions {
    bool signInSucceeds = true;
    float signInSeconds = 1;  // real seconds until the answer
    std::string data = "Data/games_service.json";  // "" reads nothing
    std::string achievementsLayout = "UI/games_achievements.json";
    std::string leaderboardLayout = "UI/games_leaderboard.json";
};

class LocalGames : public GamesService {
public:
    struct Achievement {
        std::string id, title, description;
        bool unlocked = false;
    };
    struct Score {
        std::string name;
        long long score = 0;
    };

    explicit LocalGames(LocalGamesOptions options);
    ~LocalGames() override;

    void SignIn(std::function<void(bool)> done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void ShowAchievements() override;
    void ShowLeaderboard() override;
    void Poll() override;

    // Takes what a data file says (the constructor reads options.data from the assets):
    // a field of the wrong kind is reported and keeps its default, a bad entry is left out.
    void ReadData(const std::string& text);

    const std::string& player() const { return player_; }
    const std::vector<Achievement>& achievements() const { return achievements_; }
    const std::vector<Score>& scores() const { return scores_; }
    // The overlay on screen, or null.
    GameObject* overlay() const { return overlay_.Get(); }

private:
    void Load();
    void Open(const std::string& layout, const std::string& rowsPath, size_t rows,
              const std::function<void(GameObject* row, size_t i)>& fill);

    LocalGamesOptions options_;
    std::string player_ = "Player";
    std::string leaderboardTitle_ = "Leaderboard";
    std::vector<Achievement> achievements_;
    std::vector<Score> scores_;
    bool signedIn_ = false;
    std::vector<std::function<void(bool)>> waiting_;
    float waited_ = 0;
    Handle<GameObject> overlay_;
};

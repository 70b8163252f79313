/*
 * Plays the games service with a local player, achievements and scores read from one JSON
 * resource. The constructor loads that data, leaving out bad entries and logging them, so the
 * screens can work from clean lists. SignIn just queues its callback; Poll answers the whole queue
 * once the wait is over. Both screens are built by Open, which fills one row per entry through a
 * callback, after which the caller sets its own heading or count. One overlay handle serves both,
 * so opening a screen closes the one before.
 */
#include "platform/services/desktop/LocalGames.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/data/Fields.h"
#include "platform/data/Resources.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/desktop/Panel.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace {
constexpr const char* kClose = "Panel/btnClose";
constexpr const char* kPlayer = "Panel/Player";

// Puts a comma wherever a multiple of three digits is still to come: 1234567 gets one before the 2
// and one before the 5, giving 1,234,567. The test for i > 0 keeps 123456 from starting with a
// comma. The sign is added last so it does not count as a digit.
std::string Grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
}
}  // namespace

LocalGames::LocalGames(LocalGamesOptions options) : options_(std::move(options)) { Load(); }

LocalGames::~LocalGames() { Panel::Close(overlay_.Get()); }

void LocalGames::Load() {
    // An empty name means no data at all and is not an error, unlike a named resource that is
    // missing.
    if (options_.data.empty()) return;
    const std::optional<std::string> text = Resources::ReadText(options_.data);
    if (!text) {
        Log::Error("games service: " + options_.data + " is missing; the screens show no achievements and no scores");
        return;
    }
    ReadData(*text);
}

void LocalGames::ReadData(const std::string& text) {
    const std::string& where = options_.data;
    const nlohmann::json doc = Fields::ParseJson(text);
    if (!doc.is_object()) {
        Log::Error("games service: " + where + " is not a JSON object; the screens show no achievements and no scores");
        return;
    }
    Fields::Scope scope(doc, where, {"achievements", "leaderboard"});
    Fields::Read(doc, "player", player_);
    // Each list entry is read on its own: a bad one is left out, the rest stay.
    const auto entries = [&](const nlohmann::json& j, const char* key) -> std::vector<const nlohmann::json*> {
        // The pointers lead into the parsed document, so they hold as long as doc does. A missing
        // key gives an empty list without a complaint; a value that is not a list is reported.
        std::vector<const nlohmann::json*> out;
        const auto it = j.find(key);
        if (it == j.end()) return out;
        if (!it->is_array()) Fields::Fault(key, "expected a list, found " + Fields::detail::Shown(*it) + "; none shown");
        else
            for (const auto& e : *it) out.push_back(&e);
        return out;
    };
    const auto achievements = entries(doc, "achievements");
    for (size_t i = 0; i < achievements.size(); ++i) {
        const nlohmann::json& a = *achievements[i];
        const std::string at = where + ": achievements[" + std::to_string(i) + "]";
        Achievement got;
        if (a.is_object()) {
            Fields::Scope entry(a, at);
            Fields::Read(a, "id", got.id);
            // The id stands in as the title, to be replaced by a title from the file.
            got.title = got.id;
            Fields::Read(a, "title", got.title);
            Fields::Read(a, "description", got.description);
            Fields::Read(a, "unlocked", got.unlocked);
        }
        // Catches entries that are not objects as well, since their id was left empty.
        if (got.id.empty()) {
            Log::Error("games service: " + at + ": an achievement without an id is left out");
            continue;
        }
        achievements_.push_back(std::move(got));
    }
    const auto board = doc.find("leaderboard");
    if (board != doc.end() && !board->is_object()) {
        Fields::Fault("leaderboard", "expected an object, found " + Fields::detail::Shown(*board) + "; no scores shown");
    } else if (board != doc.end()) {
        Fields::Scope boardScope(*board, where + ": leaderboard", {"id", "entries"});
        Fields::Read(*board, "title", leaderboardTitle_);
        const auto rows = entries(*board, "entries");
        for (size_t i = 0; i < rows.size(); ++i) {
            const nlohmann::json& e = *rows[i];
            const std::string at = where + ": leaderboard entries[" + std::to_string(i) + "]";
            long long score = 0;
            // The order matters: contains needs an object, and indexing a const JSON object with a
            // key it lacks is undefined.
            if (!e.is_object() || !e.contains("score") || !Fields::detail::Number(e["score"], score)) {
                Log::Error("games service: " + at + ": no whole-number \"score\"; left out");
                continue;
            }
            Fields::Scope row(e, at, {"score"});
            // A row without a name is still shown, under a question mark; the score is the part it
            // cannot do without.
            Score got{"?", score};
            Fields::Read(e, "name", got.name);
            scores_.push_back(std::move(got));
        }
    }
    // Highest first; equal scores keep their order in the file. The leaderboard takes ranks
    // straight from this order.
    std::stable_sort(scores_.begin(), scores_.end(), [](const Score& a, const Score& b) { return a.score > b.score; });
}

void LocalGames::SignIn(std::function<void(bool)> done) {
    // The wait is timed from the first request in the queue. Later ones join it and are answered
    // together with it, without starting the clock again.
    if (waiting_.empty()) waited_ = 0;
    waiting_.push_back(done ? std::move(done) : [](bool) {});
}

void LocalGames::Poll() {
    if (waiting_.empty()) return;
    waited_ += Time::unscaledDeltaTime;
    // A player already signed in is answered at the next Poll, with no second wait.
    if (waited_ < options_.signInSeconds && !signedIn_) return;
    // Once true this stays true, so a later request cannot sign the player out.
    signedIn_ = signedIn_ || options_.signInSucceeds;
    Log::Info(signedIn_ ? "games service: " + player_ + " signed in" : std::string("games service: sign-in failed"));
    const auto answers = std::move(waiting_);
    // The queue is emptied before the callbacks run, so one that calls SignIn again starts a new
    // wait and does not disturb this loop.
    waiting_.clear();
    for (const auto& done : answers) done(signedIn_);
}

void LocalGames::Open(const std::string& layout, const std::string& rowsPath, size_t rows,
                      const std::function<void(GameObject* row, size_t i)>& fill) {
    Panel::Close(overlay_.Get());
    GameObject* root = Panel::Open(layout);
    if (!root) return;
    overlay_ = root;
    Panel::SetText(root, kPlayer, player_);
    Panel::OnClick(root, kClose, [root] { Panel::Close(root); });
    GameObject* list = root->FindChild(rowsPath);
    // The layout must supply at least one child under rowsPath as the pattern. Without it the
    // panel stays open with no rows filled.
    GameObject* model = list && list->childCount() > 0 ? list->GetChild(0) : nullptr;
    if (!model) {
        Log::Error(layout + ": no row under " + rowsPath + " to copy");
        return;
    }
    // The first child is the row to copy; copies stack down from it.
    const UIRect* modelRect = model->GetComponent<UIRect>();
    // The row's height plus a gap of 12: rows 80 high sit 92 apart, so the third is 184 below the
    // first. Without a rect to measure, the step is 100.
    const float step = modelRect ? modelRect->sizeDelta.y + 12 : 100;
    for (size_t i = 0; i < rows; ++i) {
        // Row 0 is the model itself and is filled before the copies are made, so a copy may start
        // with row 0's contents. The fill callback must therefore set everything that differs
        // between rows.
        GameObject* row = i == 0 ? model : GameObject::Instantiate(model, list);
        if (auto* rect = row->GetComponent<UIRect>(); rect && modelRect)
            rect->anchoredPosition = {modelRect->anchoredPosition.x, modelRect->anchoredPosition.y - step * i};
        fill(row, i);
    }
    // With no entries the model would otherwise stand there with the layout's placeholder text.
    model->SetActive(rows > 0);
}

void LocalGames::ShowAchievements() {
    // The callback runs inside Open and is not kept, so it can refer to the lists directly.
    Open(options_.achievementsLayout, "Panel/List", achievements_.size(), [this](GameObject* row, size_t i) {
        const Achievement& a = achievements_[i];
        Panel::SetText(row, "Title", a.title);
        Panel::SetText(row, "Description", a.description);
        Panel::Show(row, "Unlocked", a.unlocked);
        // Both marks are set either way, because a copied row may carry the other state from row
        // 0.
        Panel::Show(row, "Locked", !a.unlocked);
    });
    const auto unlocked = std::count_if(achievements_.begin(), achievements_.end(), [](auto& a) { return a.unlocked; });
    // Empty when no panel could be opened. The count covers the whole list, such as "2 of 5
    // unlocked".
    if (GameObject* root = overlay_.Get())
        Panel::SetText(root, "Panel/Count",
                       std::to_string(unlocked) + " of " + std::to_string(achievements_.size()) + " unlocked");
}

void LocalGames::ShowLeaderboard() {
    Open(options_.leaderboardLayout, "Panel/List", scores_.size(), [this](GameObject* row, size_t i) {
        // Ranks are plain positions counted from 1, so two equal scores at the top read 1 and 2.
        Panel::SetText(row, "Rank", std::to_string(i + 1));
        Panel::SetText(row, "Name", scores_[i].name);
        // A score of 12345 is shown as "12,345 m".
        Panel::SetText(row, "Score", Grouped(scores_[i].score) + " m");
    });
    if (GameObject* root = overlay_.Get()) Panel::SetText(root, "Panel/Title", leaderboardTitle_);
}

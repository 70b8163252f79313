#pragma once
// The more-games box: asks the maker's server for its list of games (a form POST,
// "table" = "MoreGame") and shows one icon button per answer line, each opening the
// store page of the advertised games. Until a list arrives (and for good when the
// request fails, the answer is "null" or empty) its waiting indicator stays on screen.
// Showing the box starts over; hiding it drops what is in flight.
//
// Answer: one game a line, fields split by ";", field 1 the icon's address (a line with
// no ";" is skipped, and an answer of none is no list; past kMaxGames, lines are dropped). Each icon
// shows its lower-left corner, at most 128 x 128 pixels; an icon that does not arrive
// leaves the template's picture.
//
// Data: {"type": "BoxMoreGame", "containIcon": "Panel/Icons", "loading": "Panel/Loading",
//        "btnConfirm": "Panel/btnClose", "iconColumns": 4, "iconSpacing": 40}
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/net/WebRequest.h"

class ButtonIconGame : public ComponentT<ButtonIconGame> {
public:
    std::string linkClick;  // opened on press

    void ButIconClick();
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;
};

class BoxMoreGame : public ComponentT<BoxMoreGame> {
public:
    static constexpr int kIconSize = 128;
    // A server's list is short; a longer answer (an error page, garbage) is cut here, so
    // that it cannot become thousands of buttons and downloads.
    static constexpr size_t kMaxGames = 48;

    std::string containIcon = "Panel/Icons";  // its first child is the icon button template
    std::string loading = "Panel/Loading";
    std::string btnConfirm = "Panel/btnClose";
    int iconColumns = 4;
    float iconSpacing = 40;
    // Texture names of the icons that arrived, one entry per game ("" until it does).
    std::vector<std::string> iconMoreGame;

    // Hides the icon list, shows the waiting indicator and sends the request.
    void CallStart();
    void ButConfirmClick();
    // What an answer means: the icon address of each game; nothing for "null", "" or no game line.
    static std::optional<std::vector<std::string>> ParseAnswer(const std::string& text);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    struct IconLoad {
        WebRequest request;
        Handle<GameObject> button;
        size_t index = 0;
    };
    void CheckList();
    bool ShowList(const std::string& text);
    void CheckIcons();
    void ShowIcon(IconLoad& load);

    struct InFlight {
        WebRequest list;
        std::vector<IconLoad> icons;
    };
    Transient<InFlight> net_;  // a copy of the box starts with nothing in flight
    TimerHandle listCheck_, iconCheck_;
    std::string templateSprite_;  // the template's own picture, put back at each opening
    bool templateRead_ = false;
};

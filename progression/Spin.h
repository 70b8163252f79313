#pragma once
// The lucky wheel, for now in its smallest form: a popup that can be closed. On the
// play wheel (mainMenu false) closing it opens the result screen of the run that just
// ended, the one the persistent manager's game_Finish names. Spinning comes later.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct SpinDefaults {
    static constexpr const char* btnExit = "Panel/btnExit";
};

class Spin : public ComponentT<Spin> {
public:
    std::string btnExit = SpinDefaults::btnExit;  // child path of the close button
    bool mainMenu = false;                          // the menu's wheel (true) or the play scene's

    void ActionExit();

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
};

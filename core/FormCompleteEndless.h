#pragma once
// The endless result screen: the high score as it stood before this run, the badge
// and the new record when this run beat it, the run's bananas added to the balance.
// The score, time and banana labels follow the line table; with none loaded they keep
// their scene text.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct FormEndlessCompleteDefaults {
    static constexpr const char* containHigh = "Panel/containHigh";
    static constexpr const char* textScore = "Panel/textScore";
    static constexpr const char* textTime = "Panel/textTime";
    static constexpr const char* txtHighScore = "Panel/txtHighScore";
    static constexpr const char* txtCoinColecct = "Panel/Coins/txtCoinColecct";
    static constexpr const char* btnReplay = "Panel/Buttons/btnReplay";
    static constexpr const char* btnHome = "Panel/Buttons/btnHome";
};

class FormEndlessComplete : public ComponentT<FormEndlessComplete> {
public:
    std::string containHigh = FormEndlessCompleteDefaults::containHigh;  // the new-record badge
    std::string textScore = FormEndlessCompleteDefaults::textScore;
    std::string textTime = FormEndlessCompleteDefaults::textTime;
    std::string txtHighScore = FormEndlessCompleteDefaults::txtHighScore;
    std::string txtCoinColecct = FormEndlessCompleteDefaults::txtCoinColecct;
    std::string btnReplay = FormEndlessCompleteDefaults::btnReplay;
    std::string btnHome = FormEndlessCompleteDefaults::btnHome;

    void CallStart();
    void ButReplayClick();
    void ButHomeClick();

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
};

#pragma once
// The level-failed screen: the bananas of the run go to the balance at once and both
// labels show them; no stars, no unlock. Replay and home leave the scene (the back
// key reaches ButChapterClick).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct FormLevelFailedDefaults {
    static constexpr const char* txtColectBanana = "Panel/Rows/Collected/txtColectBanana";
    static constexpr const char* txtTotalBanana = "Panel/Rows/Total/txtTotalBanana";
    static constexpr const char* btnReplay = "Panel/Buttons/btnReplay";
    static constexpr const char* btnHome = "Panel/Buttons/btnHome";
};

class FormLevelFailed : public ComponentT<FormLevelFailed> {
public:
    std::string txtColectBanana = FormLevelFailedDefaults::txtColectBanana;
    std::string txtTotalBanana = FormLevelFailedDefaults::txtTotalBanana;
    std::string btnReplay = FormLevelFailedDefaults::btnReplay;
    std::string btnHome = FormLevelFailedDefaults::btnHome;

    void CallStart();
    void ButReplayClick();
    void ButChapterClick();
    void ButHomeClick();

    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    void BindButtons();
};

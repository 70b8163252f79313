#pragma once
// The level-complete screen. On opening it works out the stars (one for finishing,
// one per goal met, three at most), keeps the best stars of the level, unlocks the
// next level and counts the pass once (a replay counts nothing), then shows the stars
// one by one on real time. Only when the last star is shown does it show the banana
// rows and add them to the balance: leaving earlier grants none.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct FormLevelCompleteDefaults {
    static constexpr int maxStar = 3;
    static constexpr float starWait = 0.5f;    // real seconds before each star and before the totals
    static constexpr int bonusPerStar = 20;    // bananas
    static constexpr const char* containStar = "Panel/containStar";  // slots; a slot's first child is its lit star
    static constexpr const char* containGet = "Panel/containGet";    // rows: collected, bonus, total
    static constexpr const char* amount = "Amount";                  // a row's amount label
    static constexpr const char* textTime = "Panel/textTime";
    static constexpr const char* btnReplay = "Panel/Buttons/btnReplay";
    static constexpr const char* btnChapter = "Panel/Buttons/btnChapter";
    static constexpr const char* btnHome = "Panel/Buttons/btnHome";
};

class FormLevelComplete : public ComponentT<FormLevelComplete> {
public:
    std::string containStar = FormLevelCompleteDefaults::containStar;
    std::string containGet = FormLevelCompleteDefaults::containGet;
    std::string textTime = FormLevelCompleteDefaults::textTime;
    std::string btnReplay = FormLevelCompleteDefaults::btnReplay;
    std::string btnChapter = FormLevelCompleteDefaults::btnChapter;
    std::string btnHome = FormLevelCompleteDefaults::btnHome;
    int maxStar = FormLevelCompleteDefaults::maxStar;  // stars won in this run
    int countStar = 0;                                 // stars shown so far

    // After the play screen shows it.
    void CallStart();
    void ButReplayClick();
    void ButChapterClick();
    void ButHomeClick();

    // The stars have all been shown and the bananas granted.
    bool TotalsShown() const { return totalsShown_; }

    void ReadFields(const nlohmann::json& fields) override;

private:
    void StarStep();
    void ShowTotals();
    void SetRow(size_t row, int amount);
    void RecordLevel();

    Transient<TimerHandle> starAnimation_;
    bool totalsShown_ = false;
};

/*
 * Covers how SaveLoad turns stored text into game values and what it falls back on when the text
 * is missing, altered or malformed. Most tests write a record through SaveLoadData or directly
 * into the store, call the matching loader, and check its return value or the Modules field it
 * fills. Protected records need both of their halves to agree; the language code, dates and day
 * flags are single clear entries. The last test checks the date format by itself, without a store.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FreshGame.h"
#include "persistence/DateText.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/engine/Log.h"

using SaveLoadTest = FreshGame;

namespace {
// Joins n copies with semicolons and no trailing one: Repeat("3", 3) gives "3;3;3", and n = 0
// gives an empty string.
std::string Repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? ";" : "") + piece;
    return out;
}
}  // namespace

TEST_F(SaveLoadTest, TamperedRecordsReadAsTheirDefaults) {
    Modules::totalCoin = 1500;
    Modules::megaSale = false;
    // Saved as 0 because the fallback is 1; a load that wrongly accepted the record would then be
    // visible.
    Modules::musicSetting = 0;
    Modules::dataLevel.assign(72, 3);
    SaveLoad::SaveTotalCoin();
    SaveLoad::SaveMegaSale();
    SaveLoad::SaveAudioSetting();
    SaveLoad::SaveLevelData(Modules::dataLevel);

    store->SetString("TotalCoin", "999999");
    store->SetString("MegaSale", "1");  // granting oneself the pack
    store->DeleteKey("MusicSettingmh");
    // Only the last of 72 entries differs and the length is unchanged, yet the whole record is
    // refused: the 71 matching entries are not salvaged, and the list becomes 0 for level 1 and -1
    // after it.
    store->SetString("LevelData", Repeat("3", 71) + ";2");
    EXPECT_EQ(SaveLoad::LoadTotalCoin(), 0);
    EXPECT_FALSE(SaveLoad::LoadMegaSale());
    SaveLoad::LoadAudioSetting();
    EXPECT_EQ(Modules::musicSetting, 1);
    const std::vector<int> levels = SaveLoad::LoadLevelData();
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[1], -1);

    // The next save writes both copies again.
    Modules::totalCoin = 20;
    SaveLoad::SaveTotalCoin();
    EXPECT_EQ(SaveLoad::LoadTotalCoin(), 20);
}

TEST_F(SaveLoadTest, LevelDataIsFittedToTheNumberOfLevels) {
    // A short list is filled up with -1 and a long one is cut: 60 stored entries give 60 twos and
    // 12 fillers, while 80 give 72 twos and lose the last 8.
    const struct { int stored; size_t keptStars; } cases[] = {{60, 60}, {72, 72}, {80, 72}, {1, 1}};
    for (const auto& c : cases) {
        SaveLoadData::SaveData("LevelData", Repeat("2", c.stored), true);
        const std::vector<int> levels = SaveLoad::LoadLevelData();
        ASSERT_EQ(levels.size(), 72u) << c.stored;
        // std::count returns a signed type, hence the casts. keptStars is at most 72, so the
        // unsigned subtraction below cannot wrap.
        EXPECT_EQ(std::count(levels.begin(), levels.end(), 2), static_cast<long>(c.keptStars)) << c.stored;
        EXPECT_EQ(std::count(levels.begin(), levels.end(), -1), static_cast<long>(72 - c.keptStars)) << c.stored;
    }
}

TEST_F(SaveLoadTest, RecordsThatPassTheCheckButAreNoNumbersLoadAsDefaults) {
    LogCapture log;
    // Saving through SaveLoadData makes both halves agree, so these records get past the
    // comparison and it is the parsing that must refuse them.
    SaveLoadData::SaveData("TotalCoin", "lots", true);
    EXPECT_EQ(SaveLoad::LoadTotalCoin(), 0);
    EXPECT_TRUE(log.Contains("'TotalCoin'"));

    // Bad entries are replaced one by one: "x" is no number and 7 is out of range, so both become
    // -1, while the 2 after them keeps its place.
    SaveLoadData::SaveData("LevelData", "3;x;7;2", true);
    EXPECT_EQ(SaveLoad::LoadLevelData()[1], -1);
    EXPECT_EQ(SaveLoad::LoadLevelData()[2], -1);
    EXPECT_EQ(SaveLoad::LoadLevelData()[3], 2);
    SaveLoadData::SaveData("LevelData", "a;3", true);
    EXPECT_EQ(SaveLoad::LoadLevelData()[0], 0);  // level 1 stays playable
    EXPECT_TRUE(log.Contains("'LevelData'"));

    // The fallback here is the value already in Modules, not a constant, so it must be set before
    // the load; the stored 9 is refused and 2 comes back.
    Modules::levelRhino = 2;  // the catalogue's level
    SaveLoadData::SaveData("LevelRhino", "9", true);
    EXPECT_EQ(SaveLoad::LoadLevelRhino(), 2);
    SaveLoadData::SaveData("SoundSetting", "5", true);
    SaveLoad::LoadAudioSetting();
    EXPECT_EQ(Modules::soundSetting, 1);
    SaveLoadData::SaveData("Tutorial", "yes", true);
    EXPECT_FALSE(SaveLoad::LoadFirstTutorial());
    // A lower bound, not an exact count: the first LevelData text alone is loaded three times.
    EXPECT_GE(log.Errors().size(), 6u);
}

TEST_F(SaveLoadTest, TaskDataOfTheWrongLengthAppliesTheEntriesItHas) {
    SaveLoadData::SaveData("TaskData", "3;2", true);
    SaveLoad::LoadTaskState();
    // A reference to the live list, so the checks after the second load see its new states.
    const auto& tasks = Achievements::listTask;
    EXPECT_EQ(tasks[0].stateTask, 3);
    EXPECT_EQ(tasks[1].stateTask, 2);
    // This check has to come before the second load, whose 100 entries reach past index 9.
    EXPECT_EQ(tasks[9].stateTask, 1);  // untouched by the short list

    SaveLoadData::SaveData("TaskData", Repeat("3", 100), true);
    SaveLoad::LoadTaskState();
    // The list does not grow to fit the record: 88 tasks take the first 88 entries and the other
    // 12 are dropped.
    EXPECT_EQ(tasks.size(), 88u);
    EXPECT_EQ(tasks[87].stateTask, 3);
}

TEST_F(SaveLoadTest, CodeLanguageIsAClearRecord) {
    // A value written without any copy is accepted here, unlike the protected records above.
    store->SetString("CodeLanguage", "VN");
    EXPECT_EQ(SaveLoad::LoadCodeLanguage(), "VN");
    Modules::codeLanguage = "FR";
    SaveLoad::SaveCodeLanguage();
    EXPECT_EQ(store->GetString("CodeLanguage"), "FR");
    EXPECT_FALSE(store->HasKey("CodeLanguagemh"));
}

TEST(CountryCodeTest, DeviceLanguagesMapToCodes) {
    // An unknown or empty language gives "EN", which differs from the "US" that English itself
    // maps to.
    const struct { const char* language; const char* code; } cases[] = {
        {"Czech", "HK"}, {"English", "US"}, {"Basque", "US"}, {"Greek", "JR"},
        {"Chinese (traditional)", "CN"}, {"Vietnamese", "VN"}, {"", "EN"}, {"Klingon", "EN"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveLoad::ToCountryCode(c.language), c.code) << c.language;
}

TEST_F(SaveLoadTest, DatesAndDayFlagsAreDirectEntries) {
    // Cut to whole seconds because the stored text has no fraction; otherwise the loaded date
    // would not equal this one.
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    // Start-up may already have flushed, so the test compares against this count instead of zero.
    // Neither save below may add a flush.
    const int flushes = store->FlushCount();
    SaveLoad::SaveDate(SaveID::TimeOpenGame, now);
    SaveLoad::SaveDayFlag(SaveID::FreeSpin, true);
    EXPECT_EQ(store->FlushCount(), flushes);
    EXPECT_EQ(SaveLoad::LoadDate(SaveID::TimeOpenGame), now);
    EXPECT_TRUE(SaveLoad::LoadDayFlag(SaveID::FreeSpin));
    EXPECT_FALSE(store->HasKey("FreeSpinmh"));
    // The flag text is matched strictly: "True" in this spelling does not count as set.
    store->SetString(SaveID::FreeSpin, "True");
    EXPECT_FALSE(SaveLoad::LoadDayFlag(SaveID::FreeSpin));

    // Start-up writes the opening and new-day dates; the quit date waits for the quit.
    EXPECT_EQ(SaveLoad::LoadDate(SaveID::TimeQuitGame), std::nullopt);
    // Started after the load of the absent date, so the message found below comes from the
    // malformed text.
    LogCapture log;
    store->SetString(SaveID::TimeQuitGame, "05/03/2024 10:00");
    EXPECT_EQ(SaveLoad::LoadDate(SaveID::TimeQuitGame), std::nullopt);
    EXPECT_TRUE(log.Contains("'TimeQuitGame'"));
}

TEST(DateTextTest, ParsesOnlyItsOwnForm) {
    const auto t = DateText::Parse("2024-03-05 23:59:07");
    // ASSERT stops the test here on failure, since the next line dereferences the optional.
    ASSERT_TRUE(t);
    EXPECT_EQ(DateText::Format(*t), "2024-03-05 23:59:07");
    // Fields are checked against the calendar as well as the layout: February 2024 has 29 days, so
    // the 30th is refused, as are hour 24, unpadded numbers and a trailing space.
    for (const char* bad : {"2024-02-30 10:00:00", "2024-13-01 10:00:00", "2024-03-05 24:00:00", "2024-3-5 10:00:00",
                            "2024-03-05T10:00:00", "2024-03-05 10:00:00 ", "yesterday", ""})
        EXPECT_EQ(DateText::Parse(bad), std::nullopt) << bad;
}

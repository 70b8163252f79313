// The settings file as a player or a download may leave it: every value of the wrong
// kind, or a number the field cannot hold, is one error line naming the key, and the
// caller's default holds.
#include <gtest/gtest.h>

#include "platform/data/Settings.h"
#include "platform/engine/Log.h"

namespace {
// One settings text and one question to it. read holds the expected answer as text, so that a
// single table can cover all four getters.
struct Case {
    const char* file;
    const char* key;
    enum { Int, Float, Bool, Text } kind;
    const char* read;  // what the getter gives (fallback 7, 7.5, true, "fallback")
    bool error;
};

// Asks through the getter for the case's kind and turns the answer into text. std::to_string
// writes a float with six decimals, so the fallback 7.5 shows as "7.500000". The fallbacks differ
// from the values the valid rows hold, so an answer shows where it came from.
std::string Got(const Case& c) {
    switch (c.kind) {
        case Case::Int: return std::to_string(Settings::GetInt(c.key, 7));
        case Case::Float: return std::to_string(Settings::GetFloat(c.key, 7.5f));
        case Case::Bool: return Settings::GetBool(c.key, true) ? "true" : "false";
        case Case::Text: return Settings::GetString(c.key, "fallback");
    }
    return "";
}
}  // namespace

TEST(SettingsFile, WrongKindsAndHugeNumbersKeepTheDefaultWithOneLine) {
    const Settings::Saved saved = Settings::Save();
    // 3.0 passes as an int because it is whole, and 2.5 does not. 1099511627776 is 2^40, too large
    // for a 32-bit int, and 1e300 is a valid double that a float cannot hold. A null or absent key
    // gives the fallback without an error.
    const Case cases[] = {
        {R"({"n": 40})", "n", Case::Int, "40", false},
        {R"({"n": 3.0})", "n", Case::Int, "3", false},
        {R"({"n": 1e300})", "n", Case::Int, "7", true},
        {R"({"n": 1099511627776})", "n", Case::Int, "7", true},
        {R"({"n": 2.5})", "n", Case::Int, "7", true},
        {R"({"n": "40"})", "n", Case::Int, "7", true},
        {R"({"f": 2})", "f", Case::Float, "2.000000", false},
        {R"({"f": 1e300})", "f", Case::Float, "7.500000", true},
        {R"({"f": [1]})", "f", Case::Float, "7.500000", true},
        {R"({"b": false})", "b", Case::Bool, "false", false},
        {R"({"b": "no"})", "b", Case::Bool, "true", true},
        {R"({"s": 5})", "s", Case::Text, "fallback", true},
        {R"({"s": null})", "s", Case::Text, "fallback", false},
        {R"({"other": 1})", "s", Case::Text, "fallback", false},
    };
    for (const Case& c : cases) {
        // Keys from the previous row would otherwise still be there to answer for this one.
        Settings::Clear();
        Settings::LoadText(c.file);
        // Capture starts after loading, so the count covers only what the getter reports. The next
        // test starts it before loading, because there the load itself has to complain.
        LogCapture log;
        EXPECT_EQ(Got(c), c.read) << c.file;
        ASSERT_EQ(log.Errors().size(), c.error ? 1u : 0u) << c.file;
        if (c.error) EXPECT_NE(log.Errors()[0].find(std::string("settings.json: \"") + c.key + "\""), std::string::npos)
            << log.Errors()[0];
    }
    Settings::Restore(saved);
}

TEST(SettingsFile, TextThatIsNotAnObjectLeavesTheDefaults) {
    const Settings::Saved saved = Settings::Save();
    // 1e309 is beyond the range of a double, so the number spoils the whole text, unlike 1e300
    // above, which costs only its own key. The list and the bare string are valid JSON but not
    // objects.
    for (const char* text : {"", "[1, 2]", "{\"n\": 1e309}", "{\"n\": 4", "\"settings\""}) {
        Settings::Clear();
        LogCapture log;
        Settings::LoadText(text);
        // Asking for a key after a failed load adds no second error; the count below still has to
        // be one.
        EXPECT_EQ(Settings::GetInt("n", 7), 7) << text;
        ASSERT_EQ(log.Errors().size(), 1u) << text;
        EXPECT_EQ(log.Errors()[0].rfind("settings.json: ", 0), 0u) << log.Errors()[0];
    }
    Settings::Restore(saved);
}

TEST(SettingsFile, AKeySpeltNearlyLikeOneAskedForIsWarnedOfOnce) {
    const Settings::Saved saved = Settings::Save();
    Settings::Clear();
    // The key in the file lacks one "s" of the name asked for below. "other" resembles neither
    // name, so it must not be mentioned.
    Settings::LoadText(R"({"remoteSettingUrl": "http://127.0.0.1/", "other": 1})");
    LogCapture log;
    EXPECT_EQ(Settings::GetString("remoteSettingsUrl", "fallback"), "fallback");
    // The same question again: the answer stays the fallback, but the warning must not be
    // repeated, since settings may be read many times in a run.
    EXPECT_EQ(Settings::GetString("remoteSettingsUrl", "fallback"), "fallback");
    EXPECT_EQ(Settings::GetInt("videoSeconds", 7), 7);  // nothing near it: no word
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("settings.json: no \"remoteSettingsUrl\", but a key \"remoteSettingUrl\""),
              std::string::npos)
        << log.Warnings()[0];
    EXPECT_TRUE(log.Errors().empty());
    Settings::Restore(saved);
}

/*
 * Checks the text side of localization without screens: XML dictionaries looked up by key, line
 * tables looked up by number, and the language code that selects a folder of tables, fonts and
 * flags. Parser tests pass strings straight to ReadXML and LineTable::Parse, while fixture tests
 * read through Resources, either from a temporary folder they fill themselves or from the shipped
 * assets. Language, Modules, the store and the resource root are global, so the fixtures reset
 * what their tests rely on. Reported problems are part of the contract, which is why a LogCapture
 * is opened before the calls whose messages are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "StoreTestSupport.h"
#include "core/Modules.h"
#include "localization/Language.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"

namespace {
using Dict = Language::Dictionary;

// An assets folder of the test's own, with the language state and globals reset.
struct LanguageAssets : ::testing::Test {
    TempDir dir;
    // Read while the fixture is constructed, before SetUp points the root at the temporary folder,
    // so TearDown has the real root to put back.
    std::string oldRoot = Resources::Root();
    // Not owned: the installed store holds the object, and tests use this pointer to see what was
    // saved.
    MemoryStore* store = nullptr;

    void SetUp() override {
        Resources::SetRoot(dir.Path());
        auto s = std::make_unique<MemoryStore>();
        store = s.get();
        Store::Install(std::move(s));
        Language::Reset();
        Modules::codeLanguage = "EN";
        // These lists outlive a test. Without clearing them, a test that expects no table or no
        // flags could see those of an earlier one.
        Modules::listTextFont.clear();
        Modules::listFont.clear();
        Modules::listFlag.clear();
    }
    // The root must go back, because ShippedLanguages sets none of its own and reads whatever root
    // is current.
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        Language::Reset();
    }
    // Takes a name relative to the assets root, creates its folders and replaces a file already
    // there. Binary mode keeps line ends exactly as given, and the temporary stream closes at the
    // end of the statement, so the file is complete on return.
    void Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

// The shipped assets, with the language state reset around each test.
struct ShippedLanguages : ::testing::Test {
    // Leaves the Modules lists and the language code alone; a test that needs them sets the code
    // and loads the table itself.
    void SetUp() override {
        Store::Install(std::make_unique<MemoryStore>());
        Language::Reset();
    }
    void TearDown() override { Language::Reset(); }
};

constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
}  // namespace

TEST(LanguageReadXML, FollowsTheFileFormat) {
    const struct {
        const char* name;
        std::string xml;
        Dict expected;
    } cases[] = {
        {"root of any name", std::string(kDecl) + "<strings><item key=\"a\">A</item><item key=\"b\">B</item></strings>",
         {{"a", "A"}, {"b", "B"}}},
        {"other children skipped", std::string(kDecl) + "<r><entry key=\"x\">X</entry><item key=\"a\">A</item></r>",
         {{"a", "A"}}},
        {"whole nested text", std::string(kDecl) + "<r><item key=\"a\">Hello <b>big <i>wide</i></b> world</item></r>",
         {{"a", "Hello big wide world"}}},
        {"CDATA is text", std::string(kDecl) + "<r><item key=\"a\"><![CDATA[<3 & more]]></item></r>",
         {{"a", "<3 & more"}}},
        {"trailing CRLF from the file", std::string(kDecl) + "<r>\r\n<item key=\"a\">Line one\r\n</item>\r\n</r>",
         {{"a", "Line one"}}},
        {"trailing CR LF as characters", std::string(kDecl) + "<r><item key=\"a\">One&#13;&#10;</item></r>",
         {{"a", "One"}}},
        {"bare CR is kept", std::string(kDecl) + "<r><item key=\"a\">One&#13;</item></r>", {{"a", "One\r"}}},
        {"only one line break goes", std::string(kDecl) + "<r><item key=\"a\">Two\n\n</item></r>", {{"a", "Two\n"}}},
        {"inner line breaks stay", std::string(kDecl) + "<r><item key=\"a\">A\nB</item></r>", {{"a", "A\nB"}}},
        {"last duplicate wins", std::string(kDecl) + "<r><item key=\"a\">1</item><item key=\"a\">2</item></r>",
         {{"a", "2"}}},
        {"UTF-8 text", std::string(kDecl) + "<r><item key=\"a\">Nam châm</item></r>", {{"a", "Nam châm"}}},
    };
    // The line break rows add up to one rule: a single trailing LF or CR LF is cut from an item's
    // text and nothing more. "Two\n\n" therefore keeps one break, and a lone trailing CR stays.
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Language::ReadXML(c.xml), c.expected) << c.name;
        // Skipping a child with another name, such as entry, is no error. Warnings are not checked
        // here.
        EXPECT_TRUE(log.Errors().empty()) << c.name;
    }
}

TEST(LanguageReadXML, BadFilesGiveAnEmptyTableAndSayWhy) {
    const struct {
        const char* name;
        std::string xml;
        const char* why;
    } cases[] = {
        {"malformed", std::string(kDecl) + "<r>\n<item key=\"a\">A</itm>\n</r>", "line 3"},
        {"empty", "", "No document element"},
        {"no declaration", "<r><item key=\"a\">A</item></r>", "XML declaration"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_TRUE(Language::ReadXML(c.xml, "LanguagesVersion2/en.xml").empty()) << c.name;
        // Has to stop the test on a wrong count, since the lines below index the first error.
        ASSERT_EQ(log.Errors().size(), 1u) << c.name;
        EXPECT_NE(log.Errors()[0].find("LanguagesVersion2/en.xml"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.why), std::string::npos) << log.Errors()[0];
    }
    // A misspelt element or attribute is skipped with one warning naming it and what was meant.
    for (const auto& [xml, warning] : {
             std::pair{std::string(kDecl) + "<r>\n<itme key=\"a\">A</itme><item key=\"b\">B</item></r>",
                       "f.xml: unknown element 'itme' at line 3, column 2 (skipped; did you mean 'item'?)"},
             std::pair{std::string(kDecl) + "<r>\n<item kye=\"a\">A</item><item key=\"b\">B</item></r>",
                       "f.xml: unknown attribute 'kye' at line 3, column 2 (skipped; did you mean 'key'?)"},
         }) {
        // A new capture for each text, so the count of one warning covers this parse alone.
        LogCapture log;
        EXPECT_EQ(Language::ReadXML(xml, "f.xml"), (Dict{{"b", "B"}}));
        ASSERT_EQ(log.Warnings().size(), 1u) << xml;
        EXPECT_NE(log.Warnings()[0].find(warning), std::string::npos) << log.Warnings()[0];
    }
    // An item without a key is skipped, the rest of the file still counts.
    LogCapture log;
    EXPECT_EQ(Language::ReadXML(std::string(kDecl) + "<r>\n<item>lost</item>\n<item key=\"b\">B</item></r>", "f.xml"),
              (Dict{{"b", "B"}}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("f.xml: item without a \"key\" attribute at line 3"), std::string::npos)
        << log.Errors()[0];

    // Markup nested 100,000 deep in an item: that item is left out with an error, not a stack overflow.
    std::string deep;
    // Opening and closing tags balance, so the markup is well formed and depth is the only thing
    // wrong with it.
    for (int i = 0; i < 100000; ++i) deep += "<b>";
    for (int i = 0; i < 100000; ++i) deep += "</b>";
    // A separate capture, so the error about the item without a key is not counted again.
    LogCapture nested;
    // Item b comes after the deep one and must still be read, which shows that the limit costs one
    // item and not the whole file.
    EXPECT_EQ(Language::ReadXML(std::string(kDecl) + "<r><item key=\"a\">" + deep + "</item><item key=\"b\">B</item></r>",
                                "g.xml"),
              (Dict{{"b", "B"}}));
    ASSERT_EQ(nested.Errors().size(), 1u);
    EXPECT_NE(nested.Errors()[0].find("g.xml: item \"a\""), std::string::npos) << nested.Errors()[0];
}

TEST_F(LanguageAssets, KeysFallBackToThemselves) {
    EXPECT_EQ(Language::GetKey("SHOP_TITLE_ITEM"), "SHOP_TITLE_ITEM");  // nothing loaded yet
    // Both files are written before the first LoadLanguageFile, because that call reads the text
    // of every language at once. The GetKey above did not trigger the reading.
    Write("LanguagesVersion2/en.xml", std::string(kDecl) + "<r><item key=\"SHOP_TITLE_SHOP\">SHOP</item></r>");
    Write("LanguagesVersion2/vn.xml", std::string(kDecl) + "<r><item key=\"SHOP_TITLE_SHOP\">CỬA HÀNG</item></r>");
    Language::LoadLanguageFile(Languages::en);
    EXPECT_EQ(Language::GetKey("SHOP_TITLE_SHOP"), "SHOP");
    EXPECT_EQ(Language::GetKey("SHOP_TITLE_ITEM"), "SHOP_TITLE_ITEM");
    // The fallback returns the key itself, so an empty key gives an empty text.
    EXPECT_EQ(Language::GetKey(""), "");
    // Both files were read on first use.
    EXPECT_EQ(Language::languageResource.size(), 2u);
}

TEST_F(LanguageAssets, LoadsSwitchTablesAndReadEachFileOnce) {
    Write("LanguagesVersion2/en.xml", std::string(kDecl) + "<r><item key=\"k\">English</item></r>");
    Write("LanguagesVersion2/vn.xml", std::string(kDecl) + "<r><item key=\"k\">Tiếng Việt</item></r>");
    // Asking for Vietnamese also reads the English text, which is what lets the file be removed
    // below.
    Language::LoadLanguageFile(Languages::vn);
    EXPECT_EQ(Language::GetKey("k"), "Tiếng Việt");
    std::filesystem::remove(dir / "LanguagesVersion2/en.xml");  // its text was read at first use
    LogCapture log;
    Language::LoadLanguageFile(Languages::en);
    EXPECT_EQ(Language::GetKey("k"), "English");
    // Drops the parsed tables but not the text they came from. The English file is gone by now, so
    // the table can only be rebuilt from the text kept in memory.
    Language::ForgetParsedTables();  // parsing again gives the same table
    Language::LoadLanguageFile(Languages::en);
    EXPECT_EQ(Language::GetLanguageDictionary(), (Dict{{"k", "English"}}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LanguageAssets, AMissingOrBrokenFileShowsKeysAndReportsOnce) {
    Write("LanguagesVersion2/vn.xml", std::string(kDecl) + "<r><item key=\"k\">V</item>");  // unclosed root
    LogCapture log;
    // Stands for three labels starting one after another. A failed load is remembered like a good
    // one, so the second and third calls add no errors.
    for (int label = 0; label < 3; ++label) Language::LoadLanguageFile(Languages::en);
    Language::LoadLanguageFile(Languages::vn);
    // The Vietnamese file does hold k, but its root is never closed, so the whole table is dropped
    // and the key shows instead of "V".
    EXPECT_EQ(Language::GetKey("k"), "k");
    // One line for the unreadable English file, one for its empty text, one for the Vietnamese fault.
    ASSERT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(log.Contains("LanguagesVersion2/en.xml"));
    EXPECT_NE(log.Errors()[2].find("LanguagesVersion2/vn.xml"), std::string::npos) << log.Errors()[2];
}

TEST(LineTableParse, SplitsTextAndFont) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, int>> expected;
        size_t errors;
    } cases[] = {
        {"text and font", "PLAY|1\nLevel [?]|0", {{"PLAY", 1}, {"Level [?]", 0}}, 0},
        {"trailing line feeds ignored", "A|0\nB|1\n\n\n", {{"A", 0}, {"B", 1}}, 0},
        {"CRLF lines", "A|0\r\nB|1\r\n", {{"A", 0}, {"B", 1}}, 0},
        {"further bars ignored", "A|1|note|x\n", {{"A", 1}}, 0},
        {"empty text", "|2\n", {{"", 2}}, 0},
        {"blank inside the file", "A|0\n\nB|0", {{"A", 0}, {"", 0}, {"B", 0}}, 1},
        {"no bar", "Level\n", {{"Level", 0}}, 1},
        {"no number", "Level|\n", {{"Level", 0}}, 1},
        {"not a number", "Level|bold\n", {{"Level", 0}}, 1},
        {"negative", "Level|-1\n", {{"Level", 0}}, 1},
        {"empty file", "", {}, 0},
    };
    // A bad line is reported but keeps its place with font 0, because lines are looked up by
    // number. In "A|0\n\nB|0" the blank line stays as entry 1 and B remains entry 2; dropping it
    // would shift every later line. An empty text with a number, "|2", is valid.
    for (const auto& c : cases) {
        LogCapture log;
        std::vector<std::pair<std::string, int>> got;
        for (const ListTextFont& e : LineTable::Parse(c.text, "Languages/0/Text.txt"))
            got.emplace_back(e.textValue, e.indexFont);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(log.Errors().size(), c.errors) << c.name;
    }
    LogCapture log;
    LineTable::Parse("A|0\nLevel\n", "Languages/1/Text.txt");
    EXPECT_TRUE(log.Contains("Languages/1/Text.txt line 1: expected \"text|font number\", got 'Level'"));
}

TEST(LineTableParse, FontsAreTheDistinctNumbersAscending) {
    // The numbers appear as 2, 0, 2, 1, so the result has to be both sorted and rid of the
    // repeated 2.
    const auto table = LineTable::Parse("a|2\nb|0\nc|2\nd|1\n", "t");
    EXPECT_EQ(LineTable::FontNumbers(table), (std::vector<int>{0, 1, 2}));
}

TEST(LineTableFill, ReplacesEveryPlaceholder) {
    EXPECT_EQ(LineTable::Fill("Level [?]", 12), "Level 12");
    EXPECT_EQ(LineTable::Fill("[?] of [?]", 3), "3 of 3");
    EXPECT_EQ(LineTable::Fill("No number", 3), "No number");
    // Only the exact three characters [?] count as a placeholder; near misses are left as they
    // stand.
    EXPECT_EQ(LineTable::Fill("[? ] [?", 3), "[? ] [?");
    // The float nearest to 12.345 is about 12.3450003, slightly above the midpoint, so two
    // decimals give 12.35.
    EXPECT_EQ(LineTable::Fill("Time: [?] s", LineTable::FormatF2(12.345f)), "Time: 12.35 s");
    EXPECT_EQ(LineTable::Fill("[?]", "[?]"), "[?]");  // the value is not searched again
}

TEST(LinesTest, GoalAndTaskLines) {
    EXPECT_EQ(Lines::Goal(TypeTaskLevel::CollectBanana), 93);
    EXPECT_EQ(Lines::Goal(TypeTaskLevel::Teeter), 95);
    EXPECT_EQ(Lines::Goal(TypeTaskLevel::GetMagnet), 103);
    EXPECT_EQ(Lines::Goal(static_cast<TypeTaskLevel>(10)), 93);
    EXPECT_EQ(Lines::Goal(static_cast<TypeTaskLevel>(-1)), 93);
    EXPECT_EQ(Lines::TaskTitle(TypeTask::CollectStar), 53);
    EXPECT_EQ(Lines::TaskNote(TypeTask::RunStupidBird), 80);
}

TEST_F(LanguageAssets, StoredCodeChoosesTheLanguage) {
    // A code's row in this file is its language index, so EN is 0 and VN is 1.
    Write("Languages/Info.txt", "EN\nVN\n");
    const struct { const char* stored; int index; const char* settled; } cases[] = {
        {"VN", 1, "VN"}, {"EN", 0, "EN"}, {"FR", 0, "EN"}, {"vn", 0, "EN"}, {"", 0, "EN"},
    };
    // GetIndexLanguage also settles the code: whatever it decides is written to
    // Modules::codeLanguage and to the store. An unknown code such as FR becomes EN, and so does
    // "vn", because the match is case-sensitive.
    for (const auto& c : cases) {
        Modules::codeLanguage = c.stored;
        EXPECT_EQ(Modules::GetIndexLanguage(), c.index) << c.stored;
        EXPECT_EQ(Modules::codeLanguage, c.settled) << c.stored;
        EXPECT_EQ(store->GetString("CodeLanguage"), c.settled) << c.stored;
    }
}

// With no list to check against, the index is 0 but the code stays VN and nothing is saved, so a
// list that cannot be read does not overwrite the player's choice.
TEST_F(LanguageAssets, WithoutALanguageListTheCodeIsKept) {
    Modules::codeLanguage = "VN";
    LogCapture log;
    EXPECT_EQ(Modules::GetIndexLanguage(), 0);
    EXPECT_EQ(Modules::codeLanguage, "VN");
    EXPECT_FALSE(store->HasKey("CodeLanguage"));
    EXPECT_TRUE(log.Contains("Languages/Info.txt"));
}

TEST_F(LanguageAssets, LineTableWithTwoFontsDrawsInTheLinesFont) {
    Write("Languages/Info.txt", "EN\nVN\n");
    std::string text;
    for (int k = 0; k < 15; ++k) text += "x|0\n";
    text += "Level [?]|1\n";
    Write("Languages/1/Text.txt", text);
    // A font is either a file in the language's own folder or a .ref text naming another resource.
    // The contents here are dummies, since only names are compared; the line feed ending the .ref
    // is not part of the name.
    Write("Languages/1/Fonts/0.ttf", "regular");
    Write("Fonts/Bold.ttf", "bold");
    Write("Languages/1/Fonts/1.ref", "Fonts/Bold.ttf\n");
    // One flag as SVG and one as PNG, as either format is accepted.
    Write("Languages/0/Flag.svg", "<svg/>");
    Write("Languages/1/Flag.png", "png");
    Modules::codeLanguage = "VN";
    LogCapture log;
    // Loads only the folder of the current code, here Languages/1. GetFlagLanguage goes through
    // the whole list, so both flags are expected below.
    Modules::SetListTextFont();
    Modules::GetFlagLanguage();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    EXPECT_EQ(Modules::listTextFont.size(), 16u);
    EXPECT_EQ(Modules::listFont, (std::vector<std::string>{"Languages/1/Fonts/0.ttf", "Fonts/Bold.ttf"}));
    const auto line = LineTable::Get(Lines::LevelCaption, 12);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "Level 12");
    // The line ends in |1, which picks position 1 of listFont.
    EXPECT_EQ(line->font, "Fonts/Bold.ttf");
    ASSERT_EQ(Modules::listFlag.size(), 2u);
    EXPECT_EQ(Modules::listFlag[0].codeFlag, "EN");
    EXPECT_EQ(Modules::listFlag[0].iconFlag, "Languages/0/Flag.svg");
    EXPECT_EQ(Modules::listFlag[1].iconFlag, "Languages/1/Flag.png");

    // A line the table lacks leaves the label alone, and says so.
    EXPECT_FALSE(LineTable::Get(Lines::GoalLast));
    EXPECT_TRUE(log.Contains("has no line 103"));
}

TEST_F(LanguageAssets, BadLineTablesLeaveTheScreensTexts) {
    Write("Languages/Info.txt", "EN\n");
    LogCapture log;
    Modules::SetListTextFont();  // no Languages/0/Text.txt
    EXPECT_TRUE(Modules::listTextFont.empty());
    EXPECT_FALSE(LineTable::Get(Lines::ButtonPlay));
    EXPECT_TRUE(log.Contains("Languages/0/Text.txt"));

    // Fonts 0 and 2 without 1: the second font stands at position 1, and line "b" asks for position 2.
    Write("Languages/0/Text.txt", "a|0\nb|2\n");
    Write("Languages/0/Fonts/0.ttf", "0");
    Write("Languages/0/Fonts/2.ttf", "2");
    Modules::SetListTextFont();
    EXPECT_TRUE(log.Contains("without gaps; font 2 stands at position 1"));
    EXPECT_EQ(Modules::listFont.size(), 2u);
    EXPECT_EQ(LineTable::Get(1)->font, "");  // keeps the label's font
    EXPECT_EQ(LineTable::Get(0)->font, "Languages/0/Fonts/0.ttf");

    // A font or flag that is missing is reported and left empty.
    Write("Languages/0/Text.txt", "a|0\n");
    // Removed so that the .ref is the only source left for font 0.
    std::filesystem::remove(dir / "Languages/0/Fonts/0.ttf");
    Write("Languages/0/Fonts/0.ref", "Fonts/Gone.ttf");
    Modules::SetListTextFont();
    Modules::GetFlagLanguage();
    // An unresolved font keeps its position as an empty name, and the list is replaced on each
    // load, so the two fonts from before are gone.
    EXPECT_EQ(Modules::listFont, (std::vector<std::string>{""}));
    EXPECT_TRUE(log.Contains("names 'Fonts/Gone.ttf', which is not a resource"));
    // The language keeps its entry without an icon, so flag positions still match language
    // indices.
    ASSERT_EQ(Modules::listFlag.size(), 1u);
    EXPECT_EQ(Modules::listFlag[0].iconFlag, "");
    EXPECT_TRUE(log.Contains("no Languages/0/Flag.svg"));
}

TEST_F(ShippedLanguages, EnglishAndVietnameseLineTables) {
    // A count of one takes a line's singular form where the language has one.
    const struct { const char* code; int index; const char* level12; const char* goal150; const char* magnets1;
                   const char* magnets5; const char* surf1; } cases[] = {
        {"EN", 0, "Level 12", "Collect 150 bananas", "Use 1 magnet.", "Use 5 magnets.", "Surf once"},
        {"VN", 1, "Cấp độ 12", "Thu thập 150 quả chuối", "Dùng 1 nam châm.", "Dùng 5 nam châm.", "Lướt sóng 1 lần"},
    };
    // Each pass changes the code and reloads, so the second also shows that the Vietnamese table
    // replaces the English one.
    for (const auto& c : cases) {
        LogCapture log;
        Modules::codeLanguage = c.code;
        Modules::SetListTextFont();
        EXPECT_TRUE(log.Errors().empty()) << c.code;
        // ScreenLast is the number of the last line, so a table numbered from 0 has one more entry
        // than that.
        EXPECT_EQ(Modules::listTextFont.size(), static_cast<size_t>(Lines::ScreenLast + 1)) << c.code;
        EXPECT_EQ(Modules::listFont, (std::vector<std::string>{"Fonts/DejaVuSans.ttf", "Fonts/DejaVuSans-Bold.ttf"}));
        EXPECT_EQ(LineTable::Get(Lines::LevelCaption, 12)->text, c.level12);
        EXPECT_EQ(LineTable::Get(Lines::LevelCaption)->font, "Fonts/DejaVuSans-Bold.ttf");
        EXPECT_EQ(LineTable::Get(Lines::Goal(TypeTaskLevel::CollectBanana), 150)->text, c.goal150);
        // English has separate wordings for 1 and 5, while the Vietnamese ones differ only in the
        // number. "Surf once" shows that a singular form may leave the number out.
        EXPECT_EQ(LineTable::Get(Lines::TaskNote(TypeTask::CollectMagnet), 1)->text, c.magnets1);
        EXPECT_EQ(LineTable::Get(Lines::TaskNote(TypeTask::CollectMagnet), 5)->text, c.magnets5);
        EXPECT_EQ(LineTable::Get(Lines::Goal(TypeTaskLevel::Surfing), 1)->text, c.surf1);
    }
}

TEST_F(ShippedLanguages, LineTablesAgreeOnEveryUsedLine) {
    std::vector<int> used{Lines::ButtonPlay, Lines::ButtonEndless, Lines::LevelCaption, Lines::LevelLocked,
                          Lines::AudioOn,    Lines::AudioOff,      Lines::PlayTime,     Lines::EndlessScore,
                          Lines::TaskReward};
    // Covers task types 0 to 13, with a title and a note for each.
    for (int k = 0; k < 14; ++k) {
        used.push_back(Lines::TaskTitle(static_cast<TypeTask>(k)));
        used.push_back(Lines::TaskNote(static_cast<TypeTask>(k)));
    }
    // Starts at -1 to include the fallback line along with goals 0 to 9.
    for (int k = -1; k < 10; ++k) used.push_back(Lines::Goal(static_cast<TypeTaskLevel>(k)));
    for (int line = Lines::ScreenFirst; line <= Lines::ScreenLast; ++line) used.push_back(line);
    // Counts the places where a value goes, so "[?] of [?]" gives 2.
    const auto placeholders = [](const std::string& s) {
        size_t n = 0;
        for (size_t at = s.find("[?]"); at != std::string::npos; at = s.find("[?]", at + 1)) ++n;
        return n;
    };
    // Parsed directly instead of through Modules, which holds one language at a time, so that both
    // tables can be compared line by line. The files must exist, as the result of ReadText is
    // dereferenced unchecked.
    const auto en = LineTable::Parse(*Resources::ReadText(LineTable::TextName(0)), "en");
    const auto vn = LineTable::Parse(*Resources::ReadText(LineTable::TextName(1)), "vn");
    // Equal sizes let one bounds check per line, against the English table, cover both.
    ASSERT_EQ(en.size(), vn.size());
    for (int line : used) {
        ASSERT_LT(static_cast<size_t>(line), en.size());
        const auto& e = en[static_cast<size_t>(line)];
        const auto& v = vn[static_cast<size_t>(line)];
        // A lone dash does not count as a text, so no line in use may hold one.
        EXPECT_NE(e.textValue, "-") << line;
        EXPECT_NE(v.textValue, "-") << line;
        // A differing count would show the number in one language and lose or repeat it in the
        // other.
        EXPECT_EQ(placeholders(e.textValue), placeholders(v.textValue)) << line;
        EXPECT_EQ(e.indexFont, v.indexFont) << line;
    }
    // Checking the English text is enough, as the loop above already required the same count in
    // Vietnamese.
    for (int line : {Lines::LevelCaption, Lines::LevelLocked, Lines::PlayTime, Lines::EndlessScore,
                     Lines::TaskTitle(TypeTask::PassLevel), Lines::TaskNote(TypeTask::PassLevel),
                     Lines::Goal(TypeTaskLevel::Surfing)})
        EXPECT_EQ(placeholders(en[static_cast<size_t>(line)].textValue), 1u) << line;
}

TEST_F(ShippedLanguages, EveryCatalogueKeyIsTranslated) {
    const auto shop = nlohmann::json::parse(*Resources::ReadText("Data/shop.json"));
    // Starts with the four titles, which are not taken from the catalogue; the loops add the name
    // and Desc of each entry that has them.
    std::set<std::string> keys{"SHOP_TITLE_ITEM", "SHOP_TITLE_UPGRADE", "SHOP_TITLE_SHOP", "SHOP_TITLE_SPECIAL"};
    for (const char* list : {"shop_Items", "shop_Upgrades", "shop_Packs", "shop_Specials"})
        for (const auto& entry : shop.at(list))
            for (const char* field : {"name", "Desc"})
                if (entry.contains(field)) keys.insert(entry.at(field).get<std::string>());
    // Guards against a nearly empty catalogue, with which the loops below would pass without
    // testing much.
    ASSERT_GT(keys.size(), 30u);
    for (Languages lang : {Languages::en, Languages::vn}) {
        LogCapture log;
        Language::LoadLanguageFile(lang);
        EXPECT_TRUE(log.Errors().empty());
        // GetKey returns the key when it has no text for it, so any other result means a
        // translation was found.
        for (const std::string& key : keys) EXPECT_NE(Language::GetKey(key), key) << Name(lang) << " " << key;
        // Goes through the loaded dictionary rather than the collected keys, so upgrade
        // descriptions the catalogue does not name are checked too. Each needs a place for its
        // value.
        for (const auto& [key, text] : Language::dict) {
            if (key.ends_with("_desc") && key.starts_with("upgrade_")) {
                EXPECT_NE(text.find("[?]"), std::string::npos) << key;
            }
        }
    }
}

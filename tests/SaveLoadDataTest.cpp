/*
 * Exercises SaveLoadData on an in-memory store. A protected save writes the clear text under its
 * key and a scrambled copy under that key plus "mh"; a protected load gives the text back only
 * while the two agree, and an empty string otherwise. The fixture installs a new store before each
 * test and keeps a raw pointer to it, so a test can change one half directly and then see what a
 * load makes of the pair.
 */
#include <gtest/gtest.h>

#include "persistence/SaveLoadData.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {
struct SaveLoadDataTest : ::testing::Test {
    MemoryStore* store = nullptr;
    void SetUp() override {
        auto s = std::make_unique<MemoryStore>();
        // Ownership goes to Store on the next line, which leaves s null, so the pointer has to be
        // taken first.
        store = s.get();
        Store::Install(std::move(s));
    }
};
}  // namespace

TEST_F(SaveLoadDataTest, ProtectedValueRoundTripsWithScrambledCopy) {
    SaveLoadData::SaveData("TotalCoin", "1234", true);
    EXPECT_EQ(store->GetString("TotalCoin"), "1234");
    const std::string copy = store->GetString("TotalCoinmh");
    EXPECT_EQ(copy.size(), 4u);
    EXPECT_NE(copy, "1234");
    EXPECT_EQ(SaveLoadData::LoadData("TotalCoin", true), "1234");
    EXPECT_GE(store->FlushCount(), 1);
}

TEST_F(SaveLoadDataTest, TamperingMakesProtectedValueAbsent) {
    SaveLoadData::SaveData("TotalCoin", "1500", true);
    store->SetString("TotalCoin", "999999");
    {
        LogCapture log;
        EXPECT_EQ(SaveLoadData::LoadData("TotalCoin", true), "");
        ASSERT_EQ(log.Errors().size(), 1u) << "the disagreement is said, once";
        EXPECT_NE(log.Errors()[0].find("'TotalCoin'"), std::string::npos) << log.Errors()[0];
        // A second capture, because the first already holds the error about TotalCoin and could
        // not show that this load stays silent.
        LogCapture quiet;
        EXPECT_EQ(SaveLoadData::LoadData("NeverSaved", true), "");
        EXPECT_TRUE(quiet.Errors().empty()) << "a record never saved is no fault";
    }

    SaveLoadData::SaveData("HighScore", "77", true);
    // With the copy gone the protected load gives nothing, yet the clear entry stays: the
    // unprotected load below still reads "77".
    store->DeleteKey("HighScoremh");
    EXPECT_EQ(SaveLoadData::LoadData("HighScore", true), "");
    EXPECT_EQ(SaveLoadData::LoadData("HighScore", false), "77");

    // An unprotected save writes no copy, so reading the record as protected fails even though its
    // text was never altered.
    SaveLoadData::SaveData("CodeLanguage", "VN", false);
    EXPECT_EQ(SaveLoadData::LoadData("CodeLanguage", true), "");
}

TEST_F(SaveLoadDataTest, TextsThatRoundTripAndTextsThatNeverPass) {
    struct Case { const char* text; bool passes; };
    const Case cases[] = {
        {"-1;0;3", true}, {"0", true}, {"2147483647", true}, {"a,b.c/d", true},
        {"1 2", false}, {"12:30", false}, {"", false},
    };
    for (const auto& c : cases) {
        // Each save replaces both halves of "K". Texts with a space or a colon come back empty
        // although nothing touched them in between, so such values cannot be stored protected.
        SaveLoadData::SaveData("K", c.text, true);
        EXPECT_EQ(SaveLoadData::LoadData("K", true), c.passes ? c.text : "") << c.text;
    }
}

TEST_F(SaveLoadDataTest, KeyCodesFitTheKeyToTheText) {
    const std::string key = SaveLoadData::khoaBiMat();
    const auto& table = SaveLoadData::banKyTu();
    auto code = [&](char c) {
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i][0] == c) return static_cast<int>(i);
        return -1;
    };
    auto shortCodes = SaveLoadData::ViTriPhanTuKhoa("123", key);
    ASSERT_EQ(shortCodes.size(), 3u);
    EXPECT_EQ(shortCodes[2], code(key[2]));
    // A text longer than the key starts the key again: positions 6 and 7 take the codes of key[0]
    // and key[1].
    auto longCodes = SaveLoadData::ViTriPhanTuKhoa("12345678", key);
    ASSERT_EQ(longCodes.size(), 8u);
    EXPECT_EQ(longCodes[6], code(key[0]));
    EXPECT_EQ(longCodes[7], code(key[1]));
    EXPECT_TRUE(SaveLoadData::ViTriPhanTuKhoa("", key).empty());
    // A key character outside the table shifts later codes forward and leaves zeros at the end.
    auto odd = SaveLoadData::ViTriPhanTuKhoa("abc", "a b");
    EXPECT_EQ(odd[0], code('a'));
    EXPECT_EQ(odd[1], code('b'));
    // Zero is also the index of the table's first entry, so an unfilled slot looks like a real
    // code.
    EXPECT_EQ(odd[2], 0);
}

TEST_F(SaveLoadDataTest, DeleteVarAndDeleteAll) {
    SaveLoadData::SaveData("A", "1", true);
    SaveLoadData::SaveData("B", "2", true);
    // Written straight to the store, to show that DeleteAllVar also clears entries SaveLoadData
    // did not write.
    store->SetInt("LastdayReward", 5);
    SaveLoadData::DeleteVar("A");
    EXPECT_FALSE(store->HasKey("A"));
    EXPECT_FALSE(store->HasKey("Amh"));
    EXPECT_TRUE(store->HasKey("B"));
    // The argument does not narrow the deletion: B, its copy and LastdayReward all go, though none
    // has that name.
    SaveLoadData::DeleteAllVar("anything");
    EXPECT_TRUE(store->Entries().empty());
}

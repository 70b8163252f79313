/*
 * Runs the SQLite-backed store against real files in a temporary folder and checks what is on disk
 * afterwards. Most tests write through one store, let it go out of scope so the file is closed,
 * then open a second store on the same path, so the values they compare come from disk and not
 * from memory. Damage, foreign tables and locks are produced behind the store's back with plain
 * file writes or a separate SQLite connection. LogCapture has to be alive before the call whose
 * messages are checked. Tests that go through the global Store put a MemoryStore back before their
 * folder is removed.
 */
#include <unistd.h>
#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "tests/StoreTestSupport.h"

namespace {
using Value = KeyValueStore::Value;

// Binary mode keeps the bytes unchanged, which the byte-for-byte comparisons rely on. A missing
// file reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content. The stream is a temporary, so it is flushed and closed at the end of
// the statement and a store opened next sees all the bytes.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Keeps the permission bits and masks off the file type. A missing file gives -1, which equals no
// real mode, so a comparison with 0600 also proves that the file exists.
int Mode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Runs SQL on a file behind the store's back, as another program would.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // On success error is still null, and sqlite3_free accepts null, so no check is needed.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Matches names that begin with the prefix, since find must return position 0. Directory order is
// unspecified, so callers should rely on the count before they pick an element.
std::vector<std::string> CorruptCopies(const TempDir& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename().string().find("zumbora.db.corrupt-") == 0) found.push_back(e.path().string());
    return found;
}

struct SqliteStoreTest : ::testing::Test {
    TempDir dir;
    // Members are initialised in declaration order, so dir must stay above path.
    std::string path = dir / SqliteStore::kFileName;

    // The null check here is non-fatal and the null is still returned. A test that expects trouble
    // on opening must assert on the result itself before using it.
    std::unique_ptr<SqliteStore> Open(const SqliteStoreOptions& options = {}) {
        auto store = SqliteStore::Open(path, options);
        EXPECT_NE(store, nullptr);
        return store;
    }
};
}  // namespace

TEST_F(SqliteStoreTest, FlushedEntriesSurviveReopenWithTheirTypes) {
    {
        auto store = Open();
        store->SetString("CodeLanguage", "VN");
        store->SetInt("NumberReward", 3);
        // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating that literal would give a wider type.
        store->SetInt("Negative", -2147483647 - 1);
        store->SetString("Empty", "");
        EXPECT_TRUE(store->Flush());
    }
    auto store = Open();
    // Comparing the whole map also catches entries that should not be there, which single lookups
    // would miss.
    const std::map<std::string, Value> expected = {
        {"CodeLanguage", "VN"}, {"Empty", ""}, {"Negative", -2147483647 - 1}, {"NumberReward", 3}};
    EXPECT_EQ(store->Entries(), expected);
    EXPECT_EQ(store->GetInt("CodeLanguage", 7), 7);  // a string is not an integer
    EXPECT_EQ(store->GetString("NumberReward", "none"), "none");
    EXPECT_TRUE(store->HasKey("Empty"));
}

TEST_F(SqliteStoreTest, OnlyFlushedWritesReachTheDisk) {
    {
        auto store = Open();
        store->SetString("TotalCoin", "100");
        ASSERT_TRUE(store->Flush());
        // This second value stays unflushed. Closing the store must drop it, so the reopened file
        // still says 100 and not 250.
        store->SetString("TotalCoin", "250");
        store->SetInt("TimeOnDay", 60);
        // Readers see writes before they are flushed.
        EXPECT_EQ(store->GetString("TotalCoin"), "250");
        EXPECT_EQ(store->GetInt("TimeOnDay"), 60);
    }
    auto store = Open();
    EXPECT_EQ(store->GetString("TotalCoin"), "100");
    EXPECT_FALSE(store->HasKey("TimeOnDay"));
}

TEST_F(SqliteStoreTest, DeletesArePersistedByTheNextFlush) {
    {
        auto store = Open();
        store->SetString("A", "1");
        store->SetString("B", "2");
        store->SetString("C", "3");
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("A");
        ASSERT_TRUE(store->Flush());
        store->DeleteAll();  // not flushed: the next open still has B and C
    }
    {
        auto store = Open();
        EXPECT_EQ(store->Entries(), (std::map<std::string, Value>{{"B", "2"}, {"C", "3"}}));
        store->DeleteAll();
        store->SetInt("C", 9);  // a write after a delete-all lands after it
        EXPECT_FALSE(store->HasKey("B"));
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    // B is gone although it was on disk before, and C has changed from the string "3" to the
    // integer 9, so no trace of the old row or its type may remain.
    EXPECT_EQ(store->Entries(), (std::map<std::string, Value>{{"C", 9}}));
}

TEST_F(SqliteStoreTest, StoreFilesAndNewFoldersArePrivate) {
    const std::string nested = dir / "a/b";
    // Neither a nor a/b exists yet, so opening has to create both levels, and both modes are
    // checked below.
    ASSERT_TRUE(Store::OpenFile(nested));
    Store::Get().SetString("TotalCoin", "5");
    ASSERT_TRUE(Store::Get().Flush());
    const std::string db = nested + "/" + SqliteStore::kFileName;
    // The -wal and -shm files belong to an open database, so they must be checked before the store
    // is replaced.
    for (const std::string& file : {db, db + "-wal", db + "-shm"}) EXPECT_EQ(Mode(file), 0600) << file;
    EXPECT_EQ(Mode(dir / "a"), 0700);
    EXPECT_EQ(Mode(nested), 0700);
    // Replacing the global store closes the database, so the next OpenFile really opens the file
    // again and meets the loosened mode.
    Store::Install(std::make_unique<MemoryStore>());

    // A store file left readable by others is closed up when opened.
    ::chmod(db.c_str(), 0644);
    ASSERT_TRUE(Store::OpenFile(nested));
    EXPECT_EQ(Store::Get().GetString("TotalCoin"), "5");
    EXPECT_EQ(Mode(db), 0600);
    Store::Install(std::make_unique<MemoryStore>());
}

TEST_F(SqliteStoreTest, UnusableFileIsMovedAsideAndAnEmptyStoreStarts) {
    // A healthy store file whose table pages are overwritten below.
    auto damagedStore = [&] {
        {
            auto store = Open();
            // 400 values of 40 bytes make 16,000 bytes, so the rows must spread well beyond the
            // first 4096 bytes, which the damage leaves alone.
            for (int i = 0; i < 400; ++i) store->SetString("Key" + std::to_string(i), std::string(40, 'x'));
            store->Flush();
            // Moves the rows out of the write-ahead log into the main file, the one that is
            // damaged below.
            store->FlushDurable();
        }
        std::string bytes = ReadFile(path);
        // Starting at byte 4196 leaves the file header intact, so the file still looks like a
        // database and the harm lies deeper in. Every seventh byte is replaced: byte 4196 becomes
        // 28, the low eight bits of 130076.
        for (size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
        WriteFile(path, bytes);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // The first two files are no databases at all, the next two are valid databases with the wrong
    // tables, and the last has the right table but broken pages. The length 12 in the first case
    // takes in the literal's closing null byte.
    const Case cases[] = {
        {"garbage bytes", [&] { WriteFile(path, std::string("\x01\x02garbage\xff\xfe", 12) + std::string(5000, 'z')); }},
        {"a text file", [&] { WriteFile(path, "TotalCoin=1500\nHighScore=20\n"); }},
        {"another program's database", [&] { Sql(path, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
        {"our table with other columns", [&] { Sql(path, "CREATE TABLE entries (key TEXT, value TEXT)"); }},
        {"damaged pages", damagedStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, otherwise moved files from earlier cases would
        // spoil the count of one below.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        c.make();
        const std::string original = ReadFile(path);

        // Capture starts after the file is made, because the damaged case opens a store of its own
        // while making it.
        LogCapture log;
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->Entries().empty());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos) << log.Errors()[0];
        const auto moved = CorruptCopies(dir);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(log.Errors()[0].find(moved[0]), std::string::npos) << log.Errors()[0];
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not
        // thousands of raw bytes.
        EXPECT_TRUE(ReadFile(moved[0]) == original) << "not kept byte for byte";

        store->SetString("TotalCoin", "7");
        EXPECT_TRUE(store->Flush());
        // Closes the replacement store first, so the next line proves that it was saved under the
        // original path.
        store.reset();
        EXPECT_EQ(Open()->GetString("TotalCoin"), "7");
    }
}

TEST_F(SqliteStoreTest, EmptyFileIsANewStoreNotADamagedOne) {
    // SQLite treats a zero-length file as a new, empty database.
    WriteFile(path, "");
    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(CorruptCopies(dir).empty());
}

// A file that opens read-only (header write version 3, a newer format) or that this user may
// not write is unusable but not damaged: no store over it, and the file stays where it is.
TEST_F(SqliteStoreTest, AFileThatCannotBeWrittenIsRefusedAndKept) {
    {
        auto store = Open();
        store->SetInt("Coins", 5);
        ASSERT_TRUE(store->Flush());
    }
    {
        // Opening for both input and output keeps the existing content; output alone would
        // truncate the file.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // Byte 18 of the SQLite header holds the write version. The store is closed by now, so the
        // edit cannot be overwritten by it.
        f.seekp(18);
        f.put(3);
    }
    LogCapture log;
    EXPECT_EQ(SqliteStore::Open(path), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("read-only"), std::string::npos) << log.Errors()[0];
    EXPECT_TRUE(CorruptCopies(dir).empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    if (::geteuid() != 0) {  // root may write any file
        // Emptying the file removes the changed header, so the missing write permission is the
        // sole reason left for a refusal.
        WriteFile(path, "");
        ::chmod(path.c_str(), 0400);
        LogCapture other;
        EXPECT_EQ(SqliteStore::Open(path), nullptr);
        EXPECT_TRUE(CorruptCopies(dir).empty());
    }
}

TEST_F(SqliteStoreTest, EntryOfUnknownTypeIsSkippedAndTheRestLoads) {
    // The temporary store closes at the end of the statement without a flush, so "warm-up" is not
    // among the entries expected below.
    Open()->SetString("warm-up", "");  // creates the table
    Sql(path, "INSERT INTO entries VALUES ('Good', 'int', 4), ('Odd', 'float', 1.5), ('Wrong', 'int', 'ten')");
    LogCapture log;
    auto store = Open();
    EXPECT_EQ(store->Entries(), (std::map<std::string, Value>{{"Good", 4}}));
    // One error for the type name 'float', one for an 'int' row that holds text.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains("'Odd'"));
    EXPECT_TRUE(log.Contains("'Wrong'"));
}

TEST_F(SqliteStoreTest, KeysAndValuesAreStoredVerbatim) {
    // The explicit length 8 keeps the text after the embedded null. The empty text still gives a
    // usable key, because the loop puts "key " in front of it.
    const std::vector<std::string> texts = {
        "it's", "say \"hi\"", "a;b;c", "'); DROP TABLE entries; --", "\"; DELETE FROM entries WHERE 1=1; --",
        "Tiếng Việt", "猴子🍌", "line\nbreak", std::string("nul\0byte", 8), "%s%n", "",
    };
    {
        auto store = Open();
        for (const auto& t : texts) store->SetString("key " + t, "value " + t);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), texts.size());
    for (const auto& t : texts) EXPECT_EQ(store->GetString("key " + t), "value " + t) << t;
    // Sorted by key, byte-wise.
    std::vector<std::string> keys;
    for (const auto& [k, v] : entries) keys.push_back(k);
    // std::string compares bytes as unsigned values, so UTF-8 letters outside ASCII sort after the
    // ASCII ones.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST_F(SqliteStoreTest, FailedFlushKeepsChangesAndRetries) {
    // A one-millisecond timeout makes the blocked flushes fail at once instead of waiting for the
    // lock.
    auto store = Open({.busyTimeoutMs = 1});
    store->SetString("TotalCoin", "10");
    ASSERT_TRUE(store->Flush());

    // Another process holds the write lock: the flush cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, without having to write anything.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    {
        store->SetString("TotalCoin", "20");
        store->SetInt("TimeOnDay", 5);
        EXPECT_FALSE(store->Flush());
        // Added between two failed flushes, this change must join those already waiting; the final
        // comparison expects all three.
        store->SetString("HighScore", "3");
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(log.Errors().size(), 1u);  // one line for a run of failures
        EXPECT_TRUE(log.Contains(path));
        EXPECT_EQ(store->GetString("TotalCoin"), "20");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(log.Contains("again"));
    store.reset();
    EXPECT_EQ(Open()->Entries(),
              (std::map<std::string, Value>{{"HighScore", "3"}, {"TimeOnDay", 5}, {"TotalCoin", "20"}}));
}

TEST_F(SqliteStoreTest, FlushDurableCheckpointsIntoTheMainFile) {
    auto store = Open();
    store->SetString("TotalCoin", "42");
    EXPECT_TRUE(store->FlushDurable());
    // The main file alone, without its log, already holds the value.
    const std::string copy = dir / "copy.db";
    // Copied while the store is still open, so closing it cannot be what moved the value into the
    // main file. Under the new name SQLite finds no log beside the copy.
    WriteFile(copy, ReadFile(path));
    auto reopened = SqliteStore::Open(copy);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("TotalCoin"), "42");
}

TEST(StoreOpenFileTest, NoUsableFolderFallsBackToMemory) {
    TempDir dir;
    WriteFile(dir / "file", "not a folder");
    // The empty path names no folder, and the second runs through a regular file, so no folder can
    // be created there, even by root.
    for (const std::string& bad : {std::string(), dir / "file/sub"}) {
        LogCapture log;
        // False reports the failure, yet a working store is installed all the same, as the next
        // check shows.
        EXPECT_FALSE(Store::OpenFile(bad)) << bad;
        EXPECT_NE(dynamic_cast<MemoryStore*>(&Store::Get()), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("memory"), std::string::npos);
    }
    // The game can still play and save within the run.
    SaveLoadData::SaveData("TotalCoin", "12", true);
    EXPECT_EQ(SaveLoadData::LoadData("TotalCoin", true), "12");
}

TEST(StoreOpenFileTest, DefaultFolderIsTheUsersGameDataFolder) {
    TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. The pointer itself is
    // used later just to tell an unset variable from a set one.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(Store::DefaultDataDir(), dir / "Zumbora/zumbora");
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

#pragma once
// The device store in one SQLite file (WAL journal). All entries live in memory;
// writes wait there until Flush(), which commits them in one transaction, so a
// killed process leaves every key at its value from the last completed flush.
// Destroying the store drops unflushed writes, as a crash would.
#include <memory>
#include <optional>
#include <string>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

struct SqliteStoreOptions {
    // How long a flush waits for another process holding the write lock.
    int busyTimeoutMs = 200;
};

class SqliteStore : public KeyValueStore {
public:
    static constexpr const char* kFileName = "zumbora.db";

    // Opens (or creates, mode 0600) the store file at `path`. A file that is not a
    // usable store is renamed to `path`.corrupt-<time> and a fresh one is started.
    // Returns null, with an error line, when no store file can be opened at all.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, const SqliteStoreOptions& options = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void SetString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override {
        return view_.GetString(key, fallback);
    }
    void SetInt(const std::string& key, int value) override;
    int GetInt(const std::string& key, int fallback = 0) const override { return view_.GetInt(key, fallback); }
    bool HasKey(const std::string& key) const override { return view_.HasKey(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;
    bool FlushDurable() override;
    std::map<std::string, Value> Entries() const override { return view_.Entries(); }

private:
    SqliteStore(std::string path, sqlite3* db);
    bool Prepare();
    bool Load();
    bool Commit();
    void ReportFailure();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;

    MemoryStore view_;                                     // what readers see
    std::map<std::string, std::optional<Value>> pending_;  // not yet on disk; empty = deleted
    bool pendingDeleteAll_ = false;
    bool failing_ = false;  // the last flush failed: report again only after a success
};

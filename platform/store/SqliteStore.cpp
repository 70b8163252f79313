#include "platform/store/SqliteStore.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/engine/Log.h"

namespace {
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateDir = 0700;
constexpr const char* kTypeString = "string";
constexpr const char* kTypeInt = "int";
// SQLite gives its side files the mode of the main file; fix old ones left wider.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Makes `dir` and its missing parents, private to the owner.
bool MakeDirs(const std::string& dir) {
    std::filesystem::path sofar;
    for (const auto& part : std::filesystem::path(dir)) {
        sofar /= part;
        if (::mkdir(sofar.c_str(), kPrivateDir) != 0 && errno != EEXIST) return false;
    }
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec);
}

void SyncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string DirOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// Why an open attempt failed. A damaged file is moved aside; anything else
// (no space, no permission on the folder, a lock) is not the file's fault.
struct OpenError {
    bool damaged = false;
    std::string reason;
};

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
}

// Runs `sql` and returns its first column of every row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Our table is either absent (a new file) or exactly this; anything else is
// a file some other program wrote.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

// Sets `fresh` when the file holds no table yet. Only reads, so a file that
// turns out not to be ours is moved aside exactly as it was.
std::optional<OpenError> CheckSchema(sqlite3* db, bool& fresh) {
    std::vector<std::string> tables;
    int rc = Query(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", tables);
    if (rc != SQLITE_OK) return OpenError{IsDamage(rc), sqlite3_errmsg(db)};
    fresh = tables.empty();
    if (fresh) return std::nullopt;
    std::vector<std::string> columns;
    rc = Query(db, "SELECT name || ':' || pk FROM pragma_table_info('entries') ORDER BY cid", columns);
    if (rc != SQLITE_OK) return OpenError{IsDamage(rc), sqlite3_errmsg(db)};
    if (columns != std::vector<std::string>{"key:1", "type:0", "value:0"})
        return OpenError{true, "it has no table 'entries' (key, type, value)"};
    return std::nullopt;
}

// Renames a damaged store and its journal out of the way, keeping them for inspection.
bool MoveAside(const std::string& path, std::string& movedTo) {
    const std::string base = path + ".corrupt-" + Timestamp();
    movedTo = base;
    for (int n = 2; Exists(movedTo); ++n) movedTo = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), movedTo.c_str()) != 0) return false;
    for (const char* side : {"-wal", "-journal"})
        if (Exists(path + side)) ::rename((path + side).c_str(), (movedTo + side).c_str());
    ::unlink((path + "-shm").c_str());
    return true;
}
}  // namespace

SqliteStore::SqliteStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, erase_, eraseAll_}) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
}

namespace {
struct Opened {
    sqlite3* db = nullptr;
    OpenError error;
};

// Opens `path` as it stands and checks that it is a healthy store.
Opened OpenDatabase(const std::string& path, const SqliteStoreOptions& options) {
    const bool existed = Exists(path);
    // Create the file ourselves so it is private from its first byte; SQLite
    // then gives the -wal and -shm files the same mode.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kPrivateFile);
    if (fd < 0) return {nullptr, {existed, std::strerror(errno)}};
    struct stat st;
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0777) != kPrivateFile) ::fchmod(fd, kPrivateFile);
    ::close(fd);
    if (!existed) SyncDir(DirOf(path));
    for (const char* side : kSideFiles)
        if (Exists(path + side)) ::chmod((path + side).c_str(), kPrivateFile);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    auto fail = [&](bool damaged, std::string reason) {
        sqlite3_close_v2(db);
        return Opened{nullptr, {damaged, std::move(reason)}};
    };
    if (rc != SQLITE_OK) return fail(IsDamage(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, options.busyTimeoutMs);

    std::vector<std::string> rows;
    rc = Query(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return fail(IsDamage(rc), sqlite3_errmsg(db));
    if (rows.size() != 1 || rows[0] != "ok") {
        // The first finding is enough to name the damage.
        std::string finding = "no answer";
        for (const auto& row : rows)
            if (row.rfind("***", 0) != 0) {
                finding = row;
                break;
            }
        return fail(true, "integrity check failed: " + finding);
    }
    bool fresh = false;
    if (auto error = CheckSchema(db, fresh)) return fail(error->damaged, error->reason);

    rows.clear();
    rc = Query(db, "PRAGMA journal_mode = WAL", rows);
    if (rc != SQLITE_OK) return fail(IsDamage(rc), sqlite3_errmsg(db));
    if (rows.empty() || rows[0] != "wal") return fail(false, "it cannot use a write-ahead log");
    // NORMAL: a commit is a WAL append without fsync; it survives a killed
    // process, and a power cut can only lose the newest commits, never mix them.
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (fresh && sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(IsDamage(sqlite3_errcode(db)), sqlite3_errmsg(db));
    return {db, {}};
}
}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, const SqliteStoreOptions& options) {
    auto attempt = [&](OpenError& error) -> std::unique_ptr<SqliteStore> {
        Opened opened = OpenDatabase(path, options);
        if (!opened.db) {
            error = opened.error;
            return nullptr;
        }
        std::unique_ptr<SqliteStore> store(new SqliteStore(path, opened.db));
        if (store->Prepare() && store->Load()) {
            // SQLite opens some files read-only without a word (a newer file format): no save would land.
            if (sqlite3_db_readonly(opened.db, "main") != 1) return store;
            error = {false, "it opens read-only, so nothing could be saved"};
            return nullptr;
        }
        error = {IsDamage(sqlite3_errcode(opened.db)), sqlite3_errmsg(opened.db)};
        return nullptr;
    };

    // A file this user may not read and write (another user's) is not a damaged one: keep it.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && ::access(path.c_str(), R_OK | W_OK) != 0) {
        Log::Error("store: cannot open " + path + ": " + std::strerror(errno) + "; the file is left as it is");
        return nullptr;
    }
    OpenError error;
    if (auto store = attempt(error)) return store;
    if (!error.damaged) {
        Log::Error("store: cannot open " + path + ": " + error.reason);
        return nullptr;
    }
    std::string movedTo;
    if (!MoveAside(path, movedTo)) {
        Log::Error("store: " + path + " is not a usable store (" + error.reason +
                   ") and could not be moved aside: " + std::strerror(errno));
        return nullptr;
    }
    Log::Error("store: " + path + " is not a usable store (" + error.reason + "); moved it to " + movedTo +
               " and started an empty store");
    if (auto store = attempt(error)) return store;
    Log::Error("store: cannot create a new store at " + path + ": " + error.reason);
    return nullptr;
}

bool SqliteStore::Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)"},
        {&erase_, "DELETE FROM entries WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM entries"},
    };
    for (const auto& [stmt, sql] : statements)
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) return false;
    return true;
}

bool SqliteStore::Load() {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* keyBytes = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        std::string key = keyBytes ? std::string(keyBytes, sqlite3_column_bytes(stmt, 0)) : std::string();
        const unsigned char* typeText = sqlite3_column_text(stmt, 1);
        const std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
        if (type == kTypeInt && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                view_.SetInt(key, static_cast<int>(v));
                continue;
            }
        } else if (type == kTypeString && sqlite3_column_type(stmt, 2) != SQLITE_NULL) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            view_.SetString(key, text ? std::string(text, sqlite3_column_bytes(stmt, 2)) : std::string());
            continue;
        }
        // Left on disk untouched; only a later write or delete of the key replaces it.
        Log::Error("store: " + path_ + ": entry '" + key + "' has no valid " + (type.empty() ? "type" : type) +
                   " value; ignored");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    view_.SetString(key, value);
    pending_.insert_or_assign(key, value);
}

void SqliteStore::SetInt(const std::string& key, int value) {
    view_.SetInt(key, value);
    pending_.insert_or_assign(key, value);
}

void SqliteStore::DeleteKey(const std::string& key) {
    if (!view_.HasKey(key)) return;
    view_.DeleteKey(key);
    pending_.insert_or_assign(key, std::nullopt);
}

void SqliteStore::DeleteAll() {
    view_.DeleteAll();
    pending_.clear();
    pendingDeleteAll_ = true;
}

bool SqliteStore::Commit() {
    if (!sqlite3_get_autocommit(db_)) Step(rollback_);  // a failed rollback must not wedge every later flush
    if (Step(begin_) != SQLITE_DONE) return false;
    bool ok = !pendingDeleteAll_ || Step(eraseAll_) == SQLITE_DONE;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        const std::optional<Value>& value = it->second;
        sqlite3_stmt* stmt = value ? upsert_ : erase_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (auto* s = std::get_if<std::string>(&*value)) {
                sqlite3_bind_text(stmt, 2, kTypeString, -1, SQLITE_STATIC);
                sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_text(stmt, 2, kTypeInt, -1, SQLITE_STATIC);
                sqlite3_bind_int(stmt, 3, std::get<int>(*value));
            }
        }
        ok = Step(stmt) == SQLITE_DONE;
        sqlite3_clear_bindings(stmt);
    }
    if (ok && Step(commit_) == SQLITE_DONE) return true;
    return false;
}

void SqliteStore::ReportFailure() {
    // Keep the reason before the rollback replaces it.
    const std::string reason = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) Step(rollback_);
    if (failing_) return;  // once per run of failures, not at every save
    failing_ = true;
    Log::Error("store: could not write " + path_ + ": " + reason + "; keeping " +
               std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
               " unsaved changes and trying again at the next save");
}

bool SqliteStore::Flush() {
    if (pending_.empty() && !pendingDeleteAll_) return true;
    if (!Commit()) {
        ReportFailure();
        return false;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    if (failing_) {
        failing_ = false;
        Log::Info("store: saved to " + path_ + " again");
    }
    return true;
}

bool SqliteStore::FlushDurable() {
    const bool flushed = Flush();
    // Copies the log into the main file with an fsync of both: after this the
    // data survives a power cut, not just a killed process.
    int logFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
    if (rc != SQLITE_OK || copied < logFrames) {
        Log::Error("store: could not make " + path_ + " durable: " + sqlite3_errmsg(db_));
        return false;
    }
    return flushed;
}

namespace Store {
bool OpenFile(const std::string& dataDir) {
    auto fallback = [](const std::string& why) {
        Log::Error("store: " + why + "; progress is kept in memory only and is lost when the game quits");
        Install(std::make_unique<MemoryStore>());
        return false;
    };
    if (dataDir.empty()) return fallback("no data folder");
    if (!MakeDirs(dataDir)) return fallback("cannot create the data folder " + dataDir + ": " + std::strerror(errno));
    auto store = SqliteStore::Open((std::filesystem::path(dataDir) / SqliteStore::kFileName).string());
    if (!store) return fallback("no usable store file in " + dataDir);
    Install(std::move(store));
    return true;
}

std::string DefaultDataDir() {
    char* path = SDL_GetPrefPath("Zumbora", "zumbora");
    if (!path) {
        Log::Error(std::string("store: no per-user data folder: ") + SDL_GetError());
        return "";
    }
    std::string dir(path);
    SDL_free(path);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}
}  // namespace Store

#pragma once
// The device's persistent key-value store of strings and integers.
//
// Writes are held in memory and reach the disk together, in one transaction,
// at the next Flush(): after a crash every key holds its value from the last
// completed flush. Reads see unflushed writes.
#include <map>
#include <memory>
#include <string>
#include <variant>

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Writes pending changes. Returns false (with a log line) when the disk refused them;
    // they stay pending and are tried again at the next flush.
    virtual bool Flush() = 0;
    // Like Flush, and also waits until the data is durable on disk (pause, quit).
    virtual bool FlushDurable() { return Flush(); }

    using Value = std::variant<std::string, int>;
    // Every entry, sorted by key (for --dump-store and tests).
    virtual std::map<std::string, Value> Entries() const = 0;
};

// The store every game class uses. Until one is installed, an in-memory store stands in.
namespace Store {
KeyValueStore& Get();
void Install(std::unique_ptr<KeyValueStore> store);
// Installs `store` (an empty in-memory one when null) and hands back the one it replaces.
std::unique_ptr<KeyValueStore> Exchange(std::unique_ptr<KeyValueStore> store);
// Opens the SQLite store in `dataDir` (created if needed) and installs it; an unusable
// store file is moved aside and a fresh one is started. Returns false only when no
// file store could be opened at all, in which case an in-memory store is installed.
bool OpenFile(const std::string& dataDir);
// The per-user data folder SDL reports for this game, or "" when unavailable.
std::string DefaultDataDir();
}  // namespace Store

// A store that lives in memory only: tests, and the fallback when the disk is unusable.
class MemoryStore : public KeyValueStore {
public:
    void SetString(const std::string& key, const std::string& value) override { entries_[key] = value; }
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetInt(const std::string& key, int value) override { entries_[key] = value; }
    int GetInt(const std::string& key, int fallback = 0) const override;
    bool HasKey(const std::string& key) const override { return entries_.count(key) > 0; }
    void DeleteKey(const std::string& key) override { entries_.erase(key); }
    void DeleteAll() override { entries_.clear(); }
    bool Flush() override { ++flushes_; return true; }
    std::map<std::string, Value> Entries() const override { return entries_; }
    int FlushCount() const { return flushes_; }

private:
    std::map<std::string, Value> entries_;
    int flushes_ = 0;
};

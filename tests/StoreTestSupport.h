#pragma once
// Helpers for the store's tests and benchmarks: a private temporary folder, and
// a loop that SIGKILLs a saving child process and checks the store after each kill.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "persistence/SaveLoadData.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zumbora-store-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct CrashLoopResult {
    int kills = 0;
    int lastSave = -1;    // sequence number of the newest save that survived
    std::string failure;  // empty when every check held
};

// The child makes protected saves numbered 0, 1, 2, ... round-robin over the
// keys, each with a direct entry written just before it. A store whose flushes
// are atomic and ordered always holds, for the newest surviving save S, the
// last K numbers up to S, one per key, and the direct entry S.
inline CrashLoopResult RunStoreCrashLoop(const std::string& dir, int kills, unsigned seed, int maxDelayUs) {
    const std::vector<std::string> keys = {"TotalCoin", "HighScore", "ExpPlayer", "TotalMagnet", "LevelData"};
    const int K = static_cast<int>(keys.size());
    std::mt19937 rng(seed);
    CrashLoopResult result;

    // Reads the store as the game would after a crash; sets `failure` when it is inconsistent.
    auto check = [&]() -> bool {
        KeyValueStore& store = Store::Get();
        std::vector<int> values(K, -1);
        int newest = -1;
        for (int i = 0; i < K; ++i) {
            const std::string clear = store.GetString(keys[i]);
            const std::string loaded = SaveLoadData::LoadData(keys[i], true);
            if (clear.empty()) continue;
            if (loaded.empty()) {
                result.failure = "protected record " + keys[i] + " = " + clear + " fails its check";
                return false;
            }
            values[i] = std::stoi(loaded);
            newest = std::max(newest, values[i]);
        }
        if (newest < result.lastSave) {
            result.failure = "newest save went back from " + std::to_string(result.lastSave) + " to " +
                             std::to_string(newest);
            return false;
        }
        for (int i = 0; i < K; ++i) {
            // The last number up to `newest` that belongs to key i, if any was written yet.
            const int expected = newest - ((newest - i) % K + K) % K;
            const int want = expected >= 0 ? expected : -1;
            if (values[i] != want) {
                result.failure = keys[i] + " holds " + std::to_string(values[i]) + ", expected " +
                                 std::to_string(want) + " (newest save " + std::to_string(newest) + ")";
                return false;
            }
        }
        if (newest >= 0 && store.GetInt("SaveCount", -1) != newest) {
            result.failure = "direct entry SaveCount = " + std::to_string(store.GetInt("SaveCount", -1)) +
                             ", expected " + std::to_string(newest);
            return false;
        }
        result.lastSave = newest;
        return true;
    };

    Store::Install(std::make_unique<MemoryStore>());
    for (int k = 0; k < kills; ++k) {
        // The child reports once it is saving, so the random delay always lands mid-save
        // however slow the machine is to start a process and open the file.
        int ready[2];
        if (::pipe(ready) != 0) {
            result.failure = "pipe failed";
            return result;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            result.failure = "fork failed";
            return result;
        }
        if (pid == 0) {
            ::close(ready[0]);
            if (!Store::OpenFile(dir)) ::_exit(3);
            int next = 0;
            for (const auto& key : keys) {
                const std::string v = SaveLoadData::LoadData(key, true);
                if (!v.empty()) next = std::max(next, std::stoi(v) + 1);
            }
            for (bool first = true;; ++next) {
                Store::Get().SetInt("SaveCount", next);
                SaveLoadData::SaveData(keys[next % K], std::to_string(next), true);
                if (first) {
                    first = false;
                    const char byte = 1;
                    (void)!::write(ready[1], &byte, 1);
                    ::close(ready[1]);
                }
                if (next % 64 == 0) Store::Get().FlushDurable();  // kills land mid-checkpoint too
            }
        }
        ::close(ready[1]);
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);  // 0 bytes when the child died before saving
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<int>(0, maxDelayUs)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            result.failure = "the saving child ended by itself, status " + std::to_string(status);
            return result;
        }
        ++result.kills;

        bool ok;
        {
            LogCapture log;
            ok = Store::OpenFile(dir) && log.Errors().empty();
            if (!ok) result.failure = "reopening after kill " + std::to_string(k + 1) + " failed" +
                                      (log.Errors().empty() ? "" : ": " + log.Errors().front());
            ok = ok && check();
        }
        Store::Install(std::make_unique<MemoryStore>());  // closes the file before the next child opens it
        if (!ok) return result;
    }
    return result;
}

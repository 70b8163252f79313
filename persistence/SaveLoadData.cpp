/*
 * Stores string values in the device's key-value store and, when asked, adds a second copy
 * scrambled with a Vigenère cipher. The key and character table come from the settings on first
 * use and sit in one static Scramble that both cipher directions read. Saving writes the entries
 * at once, while the flush waits as long as a Batch is open. Loading a protected value unscrambles
 * the second copy and compares it with the plain one.
 */
#include "persistence/SaveLoadData.h"

#include <set>

#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/data/Settings.h"

namespace {
// Built-in values, used when the settings asset does not give valid ones.
constexpr const char* kDefaultKey = "monkay";
constexpr const char* kDefaultTable = "tFKTz7LWiOmGJZ0npx9RwCdqAbD5sa8e6ruVYh-NU4/cfSo,31XMvkQ2g;PjIHEBly.";
constexpr size_t kTableSize = 67;

struct Scramble {
    std::string key;
    std::vector<std::string> table;
    int index[256];  // character -> code, -1 when not in the table

    Scramble() { Load(); }

    // The 26 + 26 + 10 + 5 required characters make 67, so a table of that size holding them all
    // is a permutation with no room for extras or repeats.
    static bool ValidTable(const std::string& t) {
        if (t.size() != kTableSize) return false;
        std::set<char> seen(t.begin(), t.end());
        if (seen.size() != kTableSize) return false;
        for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.-;/"))
            if (!seen.count(c)) return false;
        return true;
    }
    static bool ValidKey(const std::string& k) {
        if (k.size() != 6) return false;
        for (char c : k)
            if (c < 'a' || c > 'z') return false;
        return true;
    }

    void Load() {
        std::string t = Settings::GetString("saveCharacterTable", kDefaultTable);
        std::string k = Settings::GetString("saveScrambleKey", kDefaultKey);
        // Table and key are checked separately, so a bad one falls back to its built-in value
        // without discarding the other.
        if (!ValidTable(t)) {
            Log::Error("settings.json: saveCharacterTable must hold the 67 table characters once each; using the built-in table");
            t = kDefaultTable;
        }
        if (!ValidKey(k)) {
            Log::Error("settings.json: saveScrambleKey must be six lower-case letters; using the built-in key");
            k = kDefaultKey;
        }
        key = k;
        table.clear();
        // Load can run again through ReloadKey, so codes left from the previous table are wiped
        // first.
        for (int& i : index) i = -1;
        for (size_t i = 0; i < t.size(); ++i) {
            table.emplace_back(1, t[i]);
            // Without the cast, a char above 127 could be negative where char is signed and index
            // outside the array.
            index[static_cast<unsigned char>(t[i])] = static_cast<int>(i);
        }
    }
    int Code(char c) const { return index[static_cast<unsigned char>(c)]; }
};

Scramble& Tables() {
    // Built at the first call, which is when the settings are read. References from khoaBiMat and
    // banKyTu point into this object, so a later ReloadKey changes what they show.
    static Scramble s;
    return s;
}
}  // namespace

const std::string& SaveLoadData::khoaBiMat() { return Tables().key; }
const std::vector<std::string>& SaveLoadData::banKyTu() { return Tables().table; }
void SaveLoadData::ReloadKey() { Tables().Load(); }

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa) {
    const size_t L = chuoi.size();
    std::vector<int> codes(L, 0);
    if (khoa.empty()) return codes;
    size_t w = 0;
    for (size_t i = 0; i < L; ++i) {
        // The key fitted to the text's length is the key repeated from its start.
        const int j = Tables().Code(khoa[i % khoa.size()]);
        // Key characters missing from the table are skipped and the later codes close up, which
        // leaves zeros (no shift) at the tail.
        if (j >= 0) codes[w++] = j;
    }
    return codes;
}

std::string SaveLoadData::MaHoaVigenere(const std::string& banro, const std::string& khoa) {
    const auto& s = Tables();
    const int n = static_cast<int>(s.table.size());
    const std::vector<int> P = ViTriPhanTuKhoa(banro, khoa);
    std::string out;
    out.reserve(banro.size());
    for (size_t i = 0; i < banro.size(); ++i) {
        const int j = s.Code(banro[i]);
        if (j < 0) continue;  // characters outside the table are dropped
        // Adds the key code to the text code and wraps at the table size: codes 60 and 10 give 70
        // % 67 = 3.
        out += s.table[(P[i] + j) % n];
    }
    return out;
}

std::string SaveLoadData::GiaiMaVigenere(const std::string& banma, const std::string& khoa) {
    const auto& s = Tables();
    const int n = static_cast<int>(s.table.size());
    const std::vector<int> P = ViTriPhanTuKhoa(banma, khoa);
    std::string out;
    out.reserve(banma.size());
    for (size_t i = 0; i < banma.size(); ++i) {
        const int j = s.Code(banma[i]);
        if (j < 0) continue;
        // The inverse of the addition: 3 - 60 = -57, and adding 67 gives 10 back. Both codes lie
        // in 0..66, so one correction is enough.
        const int d = j - P[i];
        out += s.table[d >= 0 ? d : d + n];
    }
    return out;
}

namespace {
int& BatchDepth() {
    static int depth = 0;
    return depth;
}
// Saving and deleting a single variable end here; with a Batch open, the flush is left to the last
// Commit.
void FlushUnlessBatched(KeyValueStore& store) {
    if (BatchDepth() == 0) store.Flush();
}
}  // namespace

SaveLoadData::Batch::Batch() { ++BatchDepth(); }
bool SaveLoadData::Batch::Open() { return BatchDepth() > 0; }
SaveLoadData::Batch::~Batch() { Commit(); }
bool SaveLoadData::Batch::Commit() {
    // A second Commit, or the destructor after an explicit one, must not lower the depth twice.
    if (!open_) return true;
    open_ = false;
    // An inner batch only steps the depth down, say from 2 to 1, and reports true; the one that
    // reaches 0 flushes and returns the store's answer.
    return --BatchDepth() > 0 || Store::Get().Flush();
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
    KeyValueStore& store = Store::Get();
    store.SetString(varName, data);
    // Both copies are written before the single flush below.
    if (MaHoa) store.SetString(varName + "mh", MaHoaVigenere(data, khoaBiMat()));
    FlushUnlessBatched(store);
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
    const KeyValueStore& store = Store::Get();
    std::string clear = store.GetString(varName, "");
    if (!MaHoa) return clear;
    std::string scrambled = store.GetString(varName + "mh", "");
    if (clear.empty() && scrambled.empty()) return "";  // never saved
    if (!clear.empty() && !scrambled.empty() && GiaiMaVigenere(scrambled, khoaBiMat()) == clear) return clear;
    // Edited by hand or half written: the record reads as its default, and says so.
    Log::Error("save record '" + varName + "': its two copies disagree; reading it as its default");
    return "";
}

void SaveLoadData::DeleteVar(const std::string& varName) {
    KeyValueStore& store = Store::Get();
    store.DeleteKey(varName);
    store.DeleteKey(varName + "mh");
    FlushUnlessBatched(store);
}

void SaveLoadData::DeleteAllVar(const std::string& /*varName*/) {
    Store::Get().DeleteAll();
    Store::Get().Flush();
}

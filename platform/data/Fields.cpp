/*
 * Keeps track of which keys of a JSON object were read, and words the messages about those that
 * were not or that held bad values. Open scopes form a per-thread stack linked through outer_,
 * with gInner at its top. Reads report keys through Note, and the scope's destructor compares that
 * list with the object's own keys.
 */
#include "platform/data/Fields.h"

#include <algorithm>

namespace Fields {
namespace {
thread_local Scope* gInner = nullptr;

// Edit distance ignoring case, so "Loop" and "loop" are 0 apart. A single row of the table is kept
// and overwritten in place.
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // row[j] is about to be replaced, but the next column needs its old value as the
            // diagonal.
            const size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}
}  // namespace

nlohmann::json ParseJson(std::string_view text, std::string* why) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (why) *why = e.what();
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

std::string Nearest(const std::string& key, const std::vector<std::string>& choices) {
    std::string best;
    // A 4-letter key accepts up to 2 edits, a 9-letter one up to 3. On a tie the earlier choice
    // stays.
    size_t bestD = std::max<size_t>(2, key.size() / 3) + 1;  // further than this is no misspelling
    for (const auto& c : choices) {
        const size_t d = Distance(key, c);
        if (d < bestD) bestD = d, best = c;
    }
    return best;
}

Scope::Scope(const nlohmann::json& object, std::string where, std::initializer_list<const char*> known)
    : object_(&object), where_(std::move(where)), outer_(gInner) {
    for (const char* k : known) read_.emplace_back(k);
    gInner = this;
}

// Scopes must close in reverse order of opening, and the JSON object must outlive its scope, since
// only its address is held.
Scope::~Scope() {
    gInner = outer_;
    if (abandoned_ || !object_->is_object()) return;
    const std::string prefix = where_.empty() ? "" : where_ + ": ";
    for (const auto& [key, value] : object_->items()) {
        if (std::find(read_.begin(), read_.end(), key) != read_.end()) continue;
        const std::string near = Nearest(key, read_);
        Log::Warning(prefix + "unknown key '" + key + "' (ignored" + (near.empty() ? "" : "; did you mean '" + near + "'?") + ")");
    }
}

void Note(const nlohmann::json& j, const char* key) {
    // Objects are matched by address, so reading from a copy marks nothing. The walk goes outward
    // because an outer object may be read while an inner scope is open.
    for (Scope* s = gInner; s; s = s->outer_)
        if (s->object_ == &j) {
            if (std::find(s->read_.begin(), s->read_.end(), key) == s->read_.end()) s->read_.emplace_back(key);
            return;
        }
}

void Fault(const char* key, const std::string& what) {
    const std::string prefix = gInner && !gInner->where_.empty() ? gInner->where_ + ": " : "";
    Log::Error(prefix + "field '" + key + "': " + what);
}

namespace detail {
std::string Shown(const nlohmann::json& v) {
    // The replace handler keeps dump from throwing on text that is not valid UTF-8.
    std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}
}  // namespace detail
}  // namespace Fields

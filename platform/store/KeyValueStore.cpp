/*
 * Implements the typed reads of the in-memory store and owns the one current store that callers
 * reach through Store::Get.
 */
#include "platform/store/KeyValueStore.h"

std::string MemoryStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    // A value of the other type reads as the fallback, just like a missing key.
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

int MemoryStore::GetInt(const std::string& key, int fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

namespace {
std::unique_ptr<KeyValueStore>& Current() {
    static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    return store;
}
}  // namespace

namespace Store {
KeyValueStore& Get() { return *Current(); }
void Install(std::unique_ptr<KeyValueStore> store) {
    if (store) Current() = std::move(store);
}
std::unique_ptr<KeyValueStore> Exchange(std::unique_ptr<KeyValueStore> store) {
    if (!store) store = std::make_unique<MemoryStore>();
    // The caller now owns the replaced store; references taken earlier from Get still point to
    // that one.
    std::swap(Current(), store);
    return store;
}
}  // namespace Store

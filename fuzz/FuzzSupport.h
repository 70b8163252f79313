#pragma once
// What every fuzz target shares: the input as text, the log silenced (the readers
// log every fault they find, and the fuzzer finds many), an empty loaded scene for
// the targets that build objects.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace fuzz {
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void Quiet() {
    static const bool once = [] {
        Log::SetSink([](Log::Level, std::string_view) {});
        return true;
    }();
    (void)once;
}

// Runs `build` in a fresh empty scene and tears everything down after it.
template <class Fn>
void InScene(Fn build) {
    static const bool once = [] {
        SceneManager::Register("Fuzz", [](Scene&) {});
        return true;
    }();
    (void)once;
    SceneManager::LoadSceneNow("Fuzz");
    build();
    Engine::Reset();
}
}  // namespace fuzz

#define FUZZ_TARGET(body)                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        fuzz::Quiet();                                                       \
        const std::string_view text = fuzz::Text(data, size);                \
        body;                                                                \
        return 0;                                                            \
    }

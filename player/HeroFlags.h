#pragma once
// What world components read of the hero without depending on its controller: where it is,
// how fast it runs, whether it reached the level's end, and whether one-way platforms
// should let it through. The hero publishes a reader when it is created and withdraws it
// when destroyed; while none is published, Current() is empty: world skeletons keep their
// state, one-way platforms stay as they are, and backgrounds of the play scene stand still.
#include <functional>
#include <optional>

struct HeroFlags {
    float x = 0;
    float velocityX = 0;
    bool isCompleted = false;  // arrived at the level's end
    bool usingFlyingCarpet = false;
    bool usingBird = false;
    bool surfing = false;      // in the Surf state
    bool usingVines = false;

    // Flying, surfing and swinging heroes pass through one-way platforms.
    bool PassesPlatforms() const { return usingFlyingCarpet || usingBird || surfing || usingVines; }

    using Reader = std::function<HeroFlags()>;
    // `owner` tells publishers apart, so a second hero going away cannot withdraw the first.
    static void Publish(const void* owner, Reader reader) {
        owner_ = owner;
        reader_ = std::move(reader);
    }
    static void Withdraw(const void* owner) {
        if (owner != owner_) return;
        owner_ = nullptr;
        reader_ = nullptr;
    }
    static std::optional<HeroFlags> Current() {
        if (!reader_) return std::nullopt;
        return reader_();
    }

private:
    static inline const void* owner_ = nullptr;
    static inline Reader reader_;
};

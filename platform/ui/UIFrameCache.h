#pragma once
#include <cstdlib>
#include <iterator>
#include <string>
#include <unordered_map>

struct SDL_Renderer;

// Textures the UI makes for one renderer (rendered text, scaled copies), by key.
// Entries not used for `keepFrames` draws are destroyed; a new renderer starts it over
// (the old one's textures may be gone with it). Entry: lastUsed and Destroy().
// Entries may belong to a family (one picture part at the sizes it was scaled to): while
// a family is drawn, its members not drawn in the same frame go at once, so a popup growing
// through a new size every frame keeps one copy of each part instead of two seconds' worth.
// Given its pixel size, a member drawn in the frame before that is a pixel or less from the
// size drawn now stays: a widget moving between pixels is drawn a pixel wider every other
// frame, and would otherwise make a new copy every frame.
template <class Entry>
class UIFrameCache {
public:
    explicit UIFrameCache(unsigned long long keepFrames) : keep_(keepFrames) {}
    // The entry for `key` (new ones are default-made), marked used this frame.
    Entry& Use(SDL_Renderer* renderer, const std::string& key, const std::string& family = {}, int w = 0, int h = 0) {
        if (renderer != renderer_) {
            entries_.clear();
            families_.clear();
            renderer_ = renderer;
        }
        Slot& s = entries_[key];
        s.entry.lastUsed = frame_;
        if (!family.empty()) {
            s.family = family;
            s.w = w;
            s.h = h;
            families_[family] = {frame_, w, h};
        }
        return s.entry;
    }
    void EndFrame() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            const Entry& e = it->second.entry;
            bool stale = e.lastUsed + keep_ < frame_;
            if (!stale && e.lastUsed < frame_ && !it->second.family.empty()) {
                auto f = families_.find(it->second.family);
                stale = f != families_.end() && f->second.frame == frame_ && !Neighbour(it->second, f->second);
            }
            if (stale) {
                it->second.entry.Destroy();
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = families_.begin(); it != families_.end();)
            it = it->second.frame + keep_ < frame_ ? families_.erase(it) : std::next(it);
        ++frame_;
    }
    void Release(SDL_Renderer* renderer) {
        if (renderer != renderer_) return;
        for (auto& [key, s] : entries_) s.entry.Destroy();
        entries_.clear();
        families_.clear();
        renderer_ = nullptr;
    }
    size_t Size() const { return entries_.size(); }

private:
    struct Slot {
        Entry entry;
        std::string family;
        int w = 0, h = 0;
    };
    struct Drawn {
        unsigned long long frame = 0;  // last used
        int w = 0, h = 0;              // the size then
    };
    bool Neighbour(const Slot& s, const Drawn& now) const {
        return s.w > 0 && now.w > 0 && s.entry.lastUsed + 1 == frame_ && std::abs(s.w - now.w) <= 1 &&
               std::abs(s.h - now.h) <= 1;
    }
    std::unordered_map<std::string, Slot> entries_;
    std::unordered_map<std::string, Drawn> families_;
    SDL_Renderer* renderer_ = nullptr;
    unsigned long long frame_ = 1;
    unsigned long long keep_;
};

#include "platform/render/Occlusion.h"

#include <algorithm>

namespace {
bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
bool Contains(const PixelBox& outer, const PixelBox& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

// The opaque boxes drawn after the copy being looked at. Neighbours of the same span are
// joined (the ground is laid in tiles, a layer's opaque parts in strips), so that together
// they can hide a copy none of them covers alone.
void AddCover(std::vector<PixelBox>& covers, PixelBox box) {
    for (const PixelBox& c : covers)
        if (Contains(c, box)) return;
    std::erase_if(covers, [&](const PixelBox& c) { return Contains(box, c); });
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = covers.begin(); it != covers.end(); ++it) {
            const bool rows = it->y0 == box.y0 && it->y1 == box.y1 && it->x0 <= box.x1 && box.x0 <= it->x1;
            const bool columns = it->x0 == box.x0 && it->x1 == box.x1 && it->y0 <= box.y1 && box.y0 <= it->y1;
            if (!rows && !columns) continue;
            box = {std::min(box.x0, it->x0), std::min(box.y0, it->y0), std::max(box.x1, it->x1), std::max(box.y1, it->y1)};
            covers.erase(it);
            joined = true;
            break;
        }
    }
    covers.push_back(box);
}

// `part` less `cover` (which overlaps it): whole rows above and below first, so most of what
// is left is copied in long rows.
void Subtract(const PixelBox& part, const PixelBox& cover, std::vector<PixelBox>& out) {
    const int top = std::max(part.y0, cover.y0), bottom = std::min(part.y1, cover.y1);
    if (cover.y0 > part.y0) out.push_back({part.x0, part.y0, part.x1, cover.y0});
    if (cover.y1 < part.y1) out.push_back({part.x0, cover.y1, part.x1, part.y1});
    if (cover.x0 > part.x0) out.push_back({part.x0, top, cover.x0, bottom});
    if (cover.x1 < part.x1) out.push_back({cover.x1, top, part.x1, bottom});
}
}  // namespace

namespace Occlusion {
void Hide(const std::vector<CoverCopy>& copies, std::vector<VisibleCopy>& visible, std::vector<PixelBox>& parts) {
    static thread_local std::vector<PixelBox> covers, left, next;
    covers.clear();
    parts.clear();
    visible.assign(copies.size(), {});
    for (size_t i = copies.size(); i-- > 0;) {
        const CoverCopy& c = copies[i];
        if (!c.keep && !c.box.Empty()) {
            left.assign(1, c.box);
            bool cut = false;
            for (const PixelBox& cover : covers) {
                if (left.empty()) break;
                next.clear();
                for (const PixelBox& p : left) {
                    if (!Overlap(p, cover)) next.push_back(p);
                    else if (Contains(cover, p)) cut = true;
                    else if (c.divisible && left.size() + next.size() < kMaxParts) {
                        Subtract(p, cover, next);
                        cut = true;
                    } else next.push_back(p);
                }
                left.swap(next);
            }
            if (cut) {
                visible[i] = {false, static_cast<int>(parts.size()), static_cast<int>(left.size())};
                parts.insert(parts.end(), left.begin(), left.end());
            }
        }
        // What this copy hides of earlier ones is hidden whether or not parts of it are drawn.
        if (c.opaque && !c.box.Empty()) AddCover(covers, c.box);
    }
}
}  // namespace Occlusion

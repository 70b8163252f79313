#pragma once
// Checks shared by the art tests: the pictures in a folder, where a skeleton pose's pictures
// reach, which attachments it shows, and whether a looping animation ends where it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/data/Resources.h"
#include "platform/anim/Skeleton.h"

namespace art {
// Resource names of the SVG files in a folder of the assets and all its subfolders, sorted.
inline std::vector<std::string> SvgFilesUnder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(Resources::Root()) / folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".svg")
            names.push_back(fs::relative(e.path(), Resources::Root()).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

// The pictures of the pose as drawn, in skeleton space; attachments named in `skip` left out.
inline Bounds Drawn(const SkeletonInstance& s, const std::set<std::string>& skip = {}) {
    Bounds b;
    for (const auto& item : s.DrawList()) {
        if (skip.count(item.attachment->name)) continue;
        for (Vector2 uv : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}}) {
            const Vector2 p = item.transform.Apply(uv);
            b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
        }
    }
    return b;
}

inline std::set<std::string> Shown(const SkeletonInstance& s) {
    std::set<std::string> names;
    for (const auto& item : s.DrawList()) names.insert(item.attachment->name);
    return names;
}

// A loop's last frame must meet its first, or it jumps each time round.
inline void ExpectLoopCloses(const std::shared_ptr<const SkeletonData>& data, const std::string& name) {
    SCOPED_TRACE(name);
    const SkeletonAnimationData* anim = data->FindAnimation(name);
    ASSERT_NE(anim, nullptr);
    SkeletonInstance start(data), end(data);
    start.Play(name, false);
    end.Play(name, false);
    end.Update(anim->duration);
    const auto& a = start.BoneTransforms();
    const auto& b = end.BoneTransforms();
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(data->Bones()[i].name);
        // Compare where the bone puts two points, so a full turn counts as no change.
        for (Vector2 p : {Vector2{0, 0}, Vector2{0.1f, 0}}) {
            EXPECT_NEAR(a[i].Apply(p).x, b[i].Apply(p).x, 2e-3f);
            EXPECT_NEAR(a[i].Apply(p).y, b[i].Apply(p).y, 2e-3f);
        }
    }
    EXPECT_EQ(Shown(start), Shown(end));
}
}  // namespace art

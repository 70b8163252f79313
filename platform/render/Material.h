#pragma once
// How a texture is laid on the renderers that share this material: the offset and
// repeat of its texture coordinates. Renderers hold it by shared pointer, so moving
// one material's offset scrolls every layer drawn with it.
#include <memory>
#include <string>

#include "platform/engine/Math.h"

class Material {
public:
    explicit Material(std::string name = "") : name(std::move(name)) {}

    std::string name;
    Vector2 mainTextureOffset;          // in texture repeats: 1 scrolls by a whole picture
    Vector2 mainTextureScale = {1, 1};  // repeats across the renderer

    // The one material of that name, made on first use; scene data names materials this way.
    static std::shared_ptr<Material> Shared(const std::string& name);
    static void ForgetShared();  // tests
};

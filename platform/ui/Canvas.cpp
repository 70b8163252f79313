/*
 * Keeps a static list of the enabled canvases and derives the draw order and the screen scale from
 * it and their settings. Enabling adds a canvas with a fresh sequence number; disabling or
 * destroying removes it, so the raw pointers do not outlive their canvases.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Fields.h"

namespace {
std::vector<Canvas*>& Shown() {
    static std::vector<Canvas*> shown;
    return shown;
}
unsigned long long gNextSeq = 0;
}  // namespace

float Canvas::ScaleFor(int widthPx, int heightPx) const {
    // Sizes of zero or less have no usable logarithm, so the scale falls back to 1.
    if (widthPx <= 0 || heightPx <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    const float logW = std::log2(widthPx / referenceResolution.x);
    const float logH = std::log2(heightPx / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "referenceResolution", referenceResolution);
    Fields::Read(j, "matchWidthOrHeight", matchWidthOrHeight);
    Fields::Read(j, "sortOrder", sortOrder);
}

void Canvas::OnEnable() {
    *shownSeq_ = ++gNextSeq;
    Shown().push_back(this);
}
void Canvas::OnDisable() { std::erase(Shown(), this); }
void Canvas::OnDestroy() { std::erase(Shown(), this); }

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Shown()) {
        bool nested = false;
        // The search starts at the parent, and a disabled outer canvas does not count, so its
        // inner canvas becomes a root.
        for (GameObject* g = c->gameObject()->parent(); g && !nested; g = g->parent())
            if (auto* outer = g->GetComponent<Canvas>(); outer && outer->isActiveAndEnabled()) nested = true;
        if (!nested) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return *a->shownSeq_ < *b->shownSeq_;
    });
    return roots;
}

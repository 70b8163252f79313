#pragma once
// Anything the renderer draws: sprites now, skeletons and interface later. A renderable
// joins the draw list with StartDrawing (usually from OnEnable) and leaves it with
// StopDrawing (OnDisable) or when destroyed. Each frame the list is drawn back to front
// by sorting layer, then order in layer, then z (larger z is farther, so drawn first),
// then creation order.
#include <cstdint>

class RenderContext;

struct RenderSortKey {
    int layer = 0;  // index in SortingLayers
    int order = 0;  // order in layer
    float z = 0;    // world z
};

class Renderable {
public:
    Renderable();
    Renderable(const Renderable&);  // a copy is a new creation, not yet drawing
    Renderable& operator=(const Renderable&) = delete;
    virtual ~Renderable();

    virtual RenderSortKey sortKey() const = 0;
    virtual void Draw(RenderContext& context) = 0;

    uint64_t creationOrder() const { return creation_; }
    bool isDrawing() const { return drawing_; }

protected:
    void StartDrawing();
    void StopDrawing();

private:
    uint64_t creation_;
    bool drawing_ = false;
};

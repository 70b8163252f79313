/*
 * Converts between world units, screen points and render-target pixels, and keeps the list of
 * enabled cameras that main() searches. The three conversions share pixelsPerUnit() and the
 * camera's position, so they agree with one another. OnEnable adds to the list; OnDisable and the
 * destructor remove.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"

int Screen::width = 1280;
int Screen::height = 720;
void Screen::Set(int w, int h) {
    // At least 1 each way, so aspect() does not divide by zero.
    width = std::max(1, w);
    height = std::max(1, h);
}

namespace {
// Never destroyed: cameras of scenes still loaded at exit leave it from their destructors.
std::vector<Camera*>& Live() {
    static auto* live = new std::vector<Camera*>;
    return *live;
}
}  // namespace

REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
    for (Camera* c : Live())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    // The list is in order of enabling, so the fallback is the camera enabled longest.
    return Live().empty() ? nullptr : Live().front();
}

void Camera::OnEnable() {
    // A second OnEnable must not add a second entry.
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}
void Camera::OnDisable() { std::erase(Live(), this); }
Camera::~Camera() { std::erase(Live(), this); }

void Camera::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "orthographicSize", orthographicSize);
    Fields::Read(j, "backgroundColor", backgroundColor);
}

float Camera::aspect() const { return static_cast<float>(Screen::width) / static_cast<float>(Screen::height); }

float Camera::pixelsPerUnit() const {
    // A size of 0 or less would put the world at infinity; keep the view finite.
    const float half = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    // With a view height of 720 and a size of 5 this is 720 / 10 = 72 pixels a unit.
    return Screen::ViewHeight() / (2 * half);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 c = transform().position();
    const float ppu = pixelsPerUnit();
    return {c.x + (screen.x - Screen::width * 0.5f) / ppu, c.y + (screen.y - Screen::height * 0.5f) / ppu,
            c.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 c = transform().position();
    const float ppu = pixelsPerUnit();
    return {Screen::width * 0.5f + (world.x - c.x) * ppu, Screen::height * 0.5f + (world.y - c.y) * ppu,
            world.z - c.z};
}

Affine2D Camera::WorldToPixel() const {
    const Vector3 c = transform().position();
    const float ppu = pixelsPerUnit();
    // The negative scale turns y over: at 72 pixels a unit, height 720 and camera y 0, world y 5
    // lands on pixel row 0.
    return {ppu, 0, 0, -ppu, Screen::width * 0.5f - c.x * ppu, Screen::height * 0.5f + c.y * ppu};
}

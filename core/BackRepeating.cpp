/*
 * Measures the collider once, on creation, and then shifts the tile by a relative amount, which
 * keeps any overshoot: with a width of 20, a tile at -20.5 lands on 19.5.
 */
#include "core/BackRepeating.h"

#include "platform/physics/Collider2D.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

REGISTER_COMPONENT(BackRepeating);

void BackRepeating::Awake() {
    groundCollider = GetComponent<BoxCollider2D>();
    if (!groundCollider) {
        Log::Error("BackRepeating on '" + gameObject()->name + "': no BoxCollider2D to measure; the tile stays put");
        return;
    }
    groundHorizontalLength = groundCollider->size().x;
}

void BackRepeating::Update() {
    if (groundHorizontalLength <= 0) return;
    if (transform().position().x < -groundHorizontalLength)
        transform().Translate({2 * groundHorizontalLength, 0, 0});
}

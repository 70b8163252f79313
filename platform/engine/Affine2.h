#pragma once
// A 2D affine transform (y up): p' = (a*x + c*y + tx, b*x + d*y + ty).
// Composition reads right to left: (A * B).Apply(p) == A.Apply(B.Apply(p)).
#include <cmath>

#include "platform/engine/Math.h"

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Direction only: no translation.
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    constexpr Vector2 Translation() const { return {tx, ty}; }
    // Angle of the transformed x axis, degrees counter-clockwise.
    float Rotation() const { return std::atan2(b, a) * Mathf::Rad2Deg; }
    float Determinant() const { return a * d - b * c; }

    // Translate * Rotate * Scale: the local transform of a bone or an attachment.
    static Affine2 Make(float x, float y, float rotationDeg, float scaleX = 1, float scaleY = 1) {
        const float r = rotationDeg * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }
    static Affine2 TRS(Vector2 t, float degrees, Vector2 s) { return Make(t.x, t.y, degrees, s.x, s.y); }
    static constexpr Affine2 Identity() { return {}; }

    // The identity when the transform is singular (a zero scale).
    Affine2 Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {};
        const float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

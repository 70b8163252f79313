/*
 * Turns a transform's position, scale or rotation into tweens. Each helper picks an accessor, a
 * getter and setter pair bound to the transform, and hands it to the tween manager as a value
 * tween, shake or punch. The result then passes through LinkTo, which sets the target and a check
 * that the owning object still exists. That check matters because the accessors hold a plain
 * pointer to the transform. DOKill, DOPause and DOPlay find the tweens again by the same transform
 * address.
 */
#include "platform/tween/TweenTransform.h"

// The check captures the owner's id, not its pointer, because the owner may be gone by the time it
// runs. A null owner gives id 0, for which the check is false from the start, so such a tween
// counts as dead at once.
TweenHandle LinkTo(TweenHandle tween, const void* target, const Object* owner) {
    const ObjectId id = owner ? owner->Id() : 0;
    return tween.SetTarget(target).SetAlive([id] { return id != 0 && Object::FindById(id) != nullptr; });
}

namespace {
// The getter and setter of one transform value, tied to the transform's object.
template <class T, class Get, class Set>
struct Access {
    Transform* t;
    Get get;
    Set set;
    // Pointer and getter are copied into the lambda, since the Access object is usually a
    // temporary that is gone long before the tween runs.
    auto Getter() const { return [t = t, get = get] { return get(*t); }; }
    auto Setter() const { return [t = t, set = set](T v) { set(*t, v); }; }
};
// T is named by the caller, while Get and Set are deduced, because lambda types cannot be written
// out.
template <class T, class Get, class Set>
Access<T, Get, Set> On(Transform& t, Get get, Set set) {
    return {&t, get, set};
}
TweenHandle Linked(Transform& t, TweenHandle h) { return LinkTo(h, &t, t.gameObject()); }

// T is deduced from `end`, so callers must pass the type the accessor was made for, such as
// Vector2 with Scale.
template <class T, class A>
TweenHandle To(Transform& t, const A& a, T end, float duration) {
    return Linked(t, Tweens().To<T>(a.Getter(), a.Setter(), end, duration));
}

auto Position(Transform& t) {
    return On<Vector3>(t, [](Transform& x) { return x.position(); }, [](Transform& x, Vector3 v) { x.SetPosition(v); });
}
auto LocalPosition(Transform& t) {
    return On<Vector3>(t, [](Transform& x) { return x.localPosition(); },
                       [](Transform& x, Vector3 v) { x.SetLocalPosition(v); });
}
// z is read again at every write, so a depth change made during a shake or punch is kept.
auto LocalPosition2(Transform& t) {
    return On<Vector2>(t, [](Transform& x) { return x.localPosition().xy(); },
                       [](Transform& x, Vector2 v) { x.SetLocalPosition({v, x.localPosition().z}); });
}
auto Scale(Transform& t) {
    return On<Vector2>(t, [](Transform& x) { return x.localScale(); },
                       [](Transform& x, Vector2 v) { x.SetLocalScale(v); });
}
auto LocalRotation(Transform& t) {
    return On<float>(t, [](Transform& x) { return x.localRotation(); },
                     [](Transform& x, float v) { x.SetLocalRotation(v); });
}

// One axis of a position, leaving the others to whatever else moves them meanwhile.
template <int Axis, bool World>
auto Coordinate(Transform& t) {
    return On<float>(
        t,
        [](Transform& x) {
            Vector3 p = World ? x.position() : x.localPosition();
            return Axis == 0 ? p.x : p.y;
        },
        [](Transform& x, float v) {
            // The position is read afresh at each write and only one axis replaced. A DOMoveX and
            // a DOMoveY can therefore run together, where two DOMove tweens would overwrite each
            // other.
            Vector3 p = World ? x.position() : x.localPosition();
            (Axis == 0 ? p.x : p.y) = v;
            World ? x.SetPosition(p) : x.SetLocalPosition(p);
        });
}
}  // namespace

TweenHandle DOMove(Transform& t, Vector3 end, float duration) { return To(t, Position(t), end, duration); }
TweenHandle DOMoveX(Transform& t, float x, float duration) { return To(t, Coordinate<0, true>(t), x, duration); }
TweenHandle DOMoveY(Transform& t, float y, float duration) { return To(t, Coordinate<1, true>(t), y, duration); }
TweenHandle DOLocalMove(Transform& t, Vector3 end, float duration) { return To(t, LocalPosition(t), end, duration); }
TweenHandle DOLocalMoveX(Transform& t, float x, float duration) { return To(t, Coordinate<0, false>(t), x, duration); }
TweenHandle DOLocalMoveY(Transform& t, float y, float duration) { return To(t, Coordinate<1, false>(t), y, duration); }
TweenHandle DOScale(Transform& t, Vector2 end, float duration) { return To(t, Scale(t), end, duration); }
TweenHandle DOScale(Transform& t, float end, float duration) { return DOScale(t, Vector2{end, end}, duration); }
TweenHandle DOLocalRotate(Transform& t, float degrees, float duration) {
    return To(t, LocalRotation(t), degrees, duration);
}
TweenHandle DORotate(Transform& t, float degrees, float duration) {
    auto a = On<float>(t, [](Transform& x) { return x.rotation(); }, [](Transform& x, float v) { x.SetRotation(v); });
    return To(t, a, degrees, duration);
}

// Each step writes the start position plus an offset, not a change to the current one. Whatever
// else moves local x or y meanwhile is overwritten, and two such shakes at once do not add up.
TweenHandle DOShakePosition(Transform& t, float duration, Vector2 strength, int vibrato, float randomness,
                            bool fadeOut) {
    auto a = LocalPosition2(t);
    return Linked(t, Tweens().Shake<Vector2>(a.Getter(), a.Setter(), duration, strength, vibrato, randomness, fadeOut));
}
// A single number has no heading to turn, so the angle swings to either side of its start, opening
// at full `degrees`.
TweenHandle DOShakeRotation(Transform& t, float duration, float degrees, int vibrato, float randomness, bool fadeOut) {
    auto a = LocalRotation(t);
    return Linked(t, Tweens().Shake<float>(a.Getter(), a.Setter(), duration, degrees, vibrato, randomness, fadeOut));
}
TweenHandle DOShakeScale(Transform& t, float duration, Vector2 strength, int vibrato, float randomness, bool fadeOut) {
    auto a = Scale(t);
    return Linked(t, Tweens().Shake<Vector2>(a.Getter(), a.Setter(), duration, strength, vibrato, randomness, fadeOut));
}
TweenHandle DOPunchPosition(Transform& t, Vector2 punch, float duration, int vibrato, float elasticity) {
    auto a = LocalPosition2(t);
    return Linked(t, Tweens().Punch<Vector2>(a.Getter(), a.Setter(), punch, duration, vibrato, elasticity));
}
// The first swing goes the way of the sign of `degrees`; swings to the other side are scaled by
// `elasticity`.
TweenHandle DOPunchRotation(Transform& t, float degrees, float duration, int vibrato, float elasticity) {
    auto a = LocalRotation(t);
    return Linked(t, Tweens().Punch<float>(a.Getter(), a.Setter(), degrees, duration, vibrato, elasticity));
}
// With a positive punch and elasticity 0 the scale swells and returns but does not dip below its
// start.
TweenHandle DOPunchScale(Transform& t, Vector2 punch, float duration, int vibrato, float elasticity) {
    auto a = Scale(t);
    return Linked(t, Tweens().Punch<Vector2>(a.Getter(), a.Setter(), punch, duration, vibrato, elasticity));
}

// Matching is by target address alone, so a tween given another target through LinkTo is not
// reached from here, even if it has the same owner.
int DOKill(Transform& t, bool complete) { return Tweens().Kill(&t, complete); }
int DOPause(Transform& t) { return Tweens().Pause(&t); }
int DOPlay(Transform& t) { return Tweens().Play(&t); }

#pragma once
// Tweens of a scene object's transform. Each one has the transform as its target
// (DOKill(t) or Tweens().Kill(&t) stop them) and dies silently with its object.
// Angles are degrees about z, eased as plain numbers: 0 -> 720 turns twice.
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

// World position.
TweenHandle DOMove(Transform& t, Vector3 end, float duration);
TweenHandle DOMoveX(Transform& t, float x, float duration);
TweenHandle DOMoveY(Transform& t, float y, float duration);
// Position in the parent's space.
TweenHandle DOLocalMove(Transform& t, Vector3 end, float duration);
TweenHandle DOLocalMoveX(Transform& t, float x, float duration);
TweenHandle DOLocalMoveY(Transform& t, float y, float duration);
// Local scale.
TweenHandle DOScale(Transform& t, Vector2 end, float duration);
TweenHandle DOScale(Transform& t, float end, float duration);
// World and local rotation.
TweenHandle DORotate(Transform& t, float degrees, float duration);
TweenHandle DOLocalRotate(Transform& t, float degrees, float duration);

// Shakes and punches work in local space, around the values at their start.
TweenHandle DOShakePosition(Transform& t, float duration, Vector2 strength, int vibrato = TweenDefaults{}.shakeVibrato,
                            float randomness = TweenDefaults{}.shakeRandomness,
                            bool fadeOut = TweenDefaults{}.shakeFadeOut);
TweenHandle DOShakeRotation(Transform& t, float duration, float degrees, int vibrato = TweenDefaults{}.shakeVibrato,
                            float randomness = TweenDefaults{}.shakeRandomness,
                            bool fadeOut = TweenDefaults{}.shakeFadeOut);
TweenHandle DOShakeScale(Transform& t, float duration, Vector2 strength, int vibrato = TweenDefaults{}.shakeVibrato,
                         float randomness = TweenDefaults{}.shakeRandomness, bool fadeOut = TweenDefaults{}.shakeFadeOut);
TweenHandle DOPunchPosition(Transform& t, Vector2 punch, float duration, int vibrato = TweenDefaults{}.punchVibrato,
                            float elasticity = TweenDefaults{}.punchElasticity);
TweenHandle DOPunchRotation(Transform& t, float degrees, float duration, int vibrato = TweenDefaults{}.punchVibrato,
                            float elasticity = TweenDefaults{}.punchElasticity);
TweenHandle DOPunchScale(Transform& t, Vector2 punch, float duration, int vibrato = TweenDefaults{}.punchVibrato,
                         float elasticity = TweenDefaults{}.punchElasticity);

// Every tween on this transform (the top-level ones: a sequence is stopped by its own target).
int DOKill(Transform& t, bool complete = false);
int DOPause(Transform& t);
int DOPlay(Transform& t);

// Target and guard for tweens made by hand on an object's other parts (a renderer's
// colour, a label): the tween stops when the object is gone.
TweenHandle LinkTo(TweenHandle tween, const void* target, const Object* owner);

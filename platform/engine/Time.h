#pragma once
// The engine clock. Scaled (game) time stops at timeScale 0; unscaled (real) time never does.
struct Time {
    static float timeScale;            // set by game code: 0 pauses physics, movement and game-time routines
    static float deltaTime;            // this frame, scaled
    static float unscaledDeltaTime;    // this frame, real seconds
    static float time;                 // scaled seconds since start
    static float unscaledTime;         // real seconds since start
    static float fixedDeltaTime;       // physics step, 0.02 s
    static float maximumDeltaTime;     // a frame longer than this counts as this long
    static int maxFixedStepsPerFrame;  // cap, so a slow frame cannot spiral
    static long long frameCount;
    static bool inFixedStep;           // true while physics-step callbacks run

    static void Reset();
};

#pragma once
// The camera of a screen made only of UI: the world behind stays empty, and one-shot
// sounds (played at the camera) have a listener to reach.
class GameObject;

GameObject* BuildScreenCamera();

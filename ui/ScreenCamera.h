#pragma once
// The camera of a screen made of UI, with the jungle behind it drawn as world pictures
// (cheaper to draw than full-screen UI images); one-shot sounds (played at the camera)
// have a listener to reach.
class GameObject;

GameObject* BuildScreenCamera(bool jungle = true);

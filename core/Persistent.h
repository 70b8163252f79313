#pragma once
// Persistent managers (the data, ads, sound, purchase and games-service managers)
// live on one object tree that outlives every scene load.
class GameObject;

// Moves the root of `obj`'s tree into the scene that survives every load.
void KeepAcrossScenes(GameObject* obj);

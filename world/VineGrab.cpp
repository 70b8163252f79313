/*
 * Hands the vine's own Rigidbody2D to the player singleton when a collider tagged "Player" enters;
 * with no body or no player instance, nothing happens.
 */
#include "world/VineGrab.h"

#include "platform/Collider2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"

REGISTER_COMPONENT(VineGrab);

void VineGrab::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    Rigidbody2D* vine = GetComponent<Rigidbody2D>();
    if (!vine) return;
    if (PlayerController::Instance) PlayerController::Instance->ChangeToVines(vine);
}

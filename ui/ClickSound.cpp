/*
 * Plays the click through the current SoundController, or nothing while there is none.
 */
#include "ui/ClickSound.h"

#include "audio/SoundController.h"

void PlayClickSound() {
    if (SoundController* sound = SoundController::Instance) sound->PlayFX("click");
}

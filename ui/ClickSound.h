#pragma once
// The shared "click" that button actions play themselves, at the sound switch's volume.
void PlayClickSound();

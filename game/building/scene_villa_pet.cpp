// The villa's pet: its idle cycle, its dance or smile when touched, its drag and its lines.
#include "game/building/scene_villa.h"

// Placeholders until the pet is written.
void SceneVilla::playPetIdle() {}
void SceneVilla::showPetSpeech() {}
void SceneVilla::onTick(float) {}

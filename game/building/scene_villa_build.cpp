// The villa's build: the panel, the star check and its tip, the stars' flight and the new piece.
#include "game/building/scene_villa.h"

// Placeholders until the build is written.
bool SceneVilla::startBuild() { return false; }
void SceneVilla::playBuildSequence() {}
void SceneVilla::openPanel(bool) {}
void SceneVilla::closePanel() {}
void SceneVilla::setBuildLabelText(int) {}
void SceneVilla::hideFinger() {}
void SceneVilla::showNotEnoughTip() {}
void SceneVilla::onBuildButton(engine::Widget*, engine::TouchEventType) {}
void SceneVilla::popInPiece(engine::Node*, bool, float) {}
void SceneVilla::showBuiltPiece(int) {}

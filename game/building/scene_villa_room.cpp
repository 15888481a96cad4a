// The villa room's set-up, its marker and views, panning and the pieces' hop.
#include "engine/touch.h"
#include "game/building/scene_villa.h"

// Placeholders until the room is written.
bool SceneVilla::init() {
    if (!Layer::init()) return false;
    instance = this;
    return true;
}
void SceneVilla::refreshStepMarker() {}
void SceneVilla::moveRoomToStep(int) {}
void SceneVilla::openBuildPopup() {}
void SceneVilla::onTouchBegan(engine::Vec2) {}
void SceneVilla::onTouchMoved(const engine::Touch&) {}
void SceneVilla::onTouchEnded(engine::Vec2) {}
void SceneVilla::bindButton(engine::Widget*, int) {}
void SceneVilla::onFurniturePressed(int) {}
void SceneVilla::onFurnitureReleased(int) {}
void SceneVilla::hopFurniture(engine::Node*) {}
void SceneVilla::tintFurniture(int, bool) {}
engine::Button* SceneVilla::piece(int) const { return nullptr; }
engine::Node* SceneVilla::oldPiece(int) const { return nullptr; }
engine::Node* SceneVilla::extraPart(int) const { return nullptr; }

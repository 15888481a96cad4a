/*
 * Resolves the board afresh on each call, by node name and then a dynamic_cast, so a null parent,
 * an absent node and a wrong-class node all give null.
 */
#include "game/journey/journey_board_view.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/map/main_map_scene.h"
#include "game/services/text_service.h"

JourneyBoardView* findJourneyBoard(engine::Node* parent) {
    engine::Node* node = parent ? parent->getChildByName(getNameTableString(JourneyBoardView::kNameId)) : nullptr;
    auto* board = dynamic_cast<JourneyBoardView*>(node);
    if (node && !board) TC_WARN("journey: the node under the board's name is no journey board");
    return board;
}

JourneyBoardView* findJourneyBoardOnMap() { return findJourneyBoard(MainMapScene::instance); }

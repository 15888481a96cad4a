/*
 * Finds the open board by name; a child of another type gives null.
 */
#include "game/minigames/jigsaw_screens.h"

#include "engine/node.h"
#include "game/services/text_service.h"

JigsawBoardView* findJigsawBoard(engine::Node* parent) {
    return parent ? dynamic_cast<JigsawBoardView*>(parent->getChildByName(getNameTableString(kJigsawBoardNameId))) : nullptr;
}

/*
 * Finds the labels of the coin group under a panel, fills in the three captions and leaves the
 * amounts to the caller, who can ask whether the labels were all there.
 */
#include "game/puzzle/level_coin_group.h"

#include <string>

#include "engine/layout.h"
#include "game/services/label_setters.h"
#include "game/services/text_service.h"

namespace {

constexpr int kCoinGroupId = 194;
constexpr int kCaptionIds[3] = {755, 756, 757};
constexpr int kCaptionTextIds[3] = {79, 80, 81};
constexpr int kTotalLabelId = 758;
constexpr int kLevelCoinsBoxId = 168;
constexpr int kWonCoinsBoxId = 760;

std::string name(int id) { return getNameTableString(id); }

}  // namespace

// The won box needs no test of its own: find takes the won label from inside it, so that label
// implies the box.
bool LevelCoinGroup::complete() const {
    return captions[0] && captions[1] && captions[2] && total && levelCoins && wonCoins;
}

LevelCoinGroup LevelCoinGroup::find(engine::Node* panel) {
    LevelCoinGroup g;
    engine::Node* group = panel ? engine::Layout::child(panel, name(kCoinGroupId)) : nullptr;
    // Without the group every pointer stays null, so complete() answers false.
    if (!group) return g;
    for (int i = 0; i < 3; ++i) {
        g.captions[i] = engine::Layout::child<engine::Text>(group, name(kCaptionIds[i]));
        if (g.captions[i]) setLabelTextById(g.captions[i], kCaptionTextIds[i]);
    }
    g.total = engine::Layout::child<engine::Text>(group, name(kTotalLabelId));
    if (engine::Node* box = engine::Layout::child(group, name(kLevelCoinsBoxId)))
        g.levelCoins = engine::Layout::child<engine::Text>(box, "Text");
    g.wonBox = engine::Layout::child(group, name(kWonCoinsBoxId));
    if (g.wonBox) g.wonCoins = engine::Layout::child<engine::Text>(g.wonBox, "Text");
    return g;
}

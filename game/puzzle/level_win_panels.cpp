/*
 * Keeps a process-wide table of panel entries, sorted by name id and unique in it, and stacks
 * event panels from it. A panel's height depends on which lower ids already have a node on the
 * screen, so panels are to be placed in rising id order.
 */
#include "game/puzzle/level_win_panels.h"

#include <algorithm>
#include <string>

#include "engine/node.h"
#include "game/puzzle/layer_level_win.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {
constexpr float kPanelX = 360;
constexpr float kFirstPanelY = 1201;
constexpr float kPanelSpacing = 110;
constexpr float kTallScreenShift = 160;

std::vector<LevelWinPanel>& table() {
    static std::vector<LevelWinPanel> panels;
    return panels;
}
}  // namespace

void addLevelWinPanel(const LevelWinPanel& panel) {
    auto& t = table();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const LevelWinPanel& p) { return p.nameId == panel.nameId; }),
            t.end());
    t.insert(std::upper_bound(t.begin(), t.end(), panel,
                              [](const LevelWinPanel& a, const LevelWinPanel& b) { return a.nameId < b.nameId; }),
             panel);
}

const std::vector<LevelWinPanel>& levelWinPanels() { return table(); }

void clearLevelWinPanels() { table().clear(); }

void placeLevelWinPanel(LayerLevelWin& screen, engine::Node* panel, int nameId, int z) {
    const std::string nodeName = getNameTableString(nameId);
    // The earlier node goes even when panel is null, so a null panel just empties the place.
    if (engine::Node* earlier = screen.getChildByName(nodeName)) earlier->removeFromParent();
    if (!panel) return;
    int placed = 0;
    // Two lower panels present give y = 1201 - 220 = 981, or 1141 on a tall screen.
    for (const LevelWinPanel& entry : table())
        if (entry.nameId < nameId && screen.getChildByName(getNameTableString(entry.nameId))) ++placed;
    const float y = kFirstPanelY - kPanelSpacing * static_cast<float>(placed) + (isTallScreen() ? kTallScreenShift : 0);
    panel->setPosition({kPanelX, y});
    screen.addChild(panel, z, nodeName);
}

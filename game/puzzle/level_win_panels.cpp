#include "game/puzzle/level_win_panels.h"

#include <algorithm>

namespace {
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

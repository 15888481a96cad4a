/*
 * Fills one ranking row from the figures LayerTournament holds. bind looks up the row's widgets
 * once, writes the rank and then calls refresh, which can be called again whenever names, stars or
 * the player's place change. A widget that was not found stays null and is skipped.
 */
#include "game/minigames/node_tournament_member.h"

#include <string>

#include "engine/layout.h"
#include "engine/log.h"
#include "game/minigames/layer_tournament.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {
std::string nameOf(int id) { return getNameTableString(id); }
}  // namespace

bool NodeTournamentMember::bind(engine::Node* rowNode, engine::Node* parent, int row) {
    if (!rowNode || !parent) {
        TC_ERROR("tournament row %d: nothing to bind to", row);
        return false;
    }
    parent->addChild(this);
    // Set before refresh runs, because every figure there is looked up by row_.
    row_ = row;
    node_ = rowNode;
    timeline_ = engine::Layout::loadTimeline(nameOf(LayerTournament::kRowLayoutId));
    if (timeline_) {
        node_->runAction(timeline_.get());
        timeline_->gotoFrameAndPause(0);
    }
    engine::Node* group = engine::Layout::child(node_.get(), nameOf(kGroupId));
    if (group) {
        rankLabel_ = engine::Layout::child<engine::Text>(group, nameOf(kRankLabelId));
        nameLabel_ = engine::Layout::child<engine::Text>(group, nameOf(kNameLabelId));
        rewardBox_ = engine::Layout::child(group, nameOf(kRewardBoxId));
        rewardLabel_ = rewardBox_ ? engine::Layout::child<engine::Text>(rewardBox_, "Text") : nullptr;
        starsLabel_ = engine::Layout::child<engine::Text>(group, nameOf(kStarsLabelId));
        ownMark_ = engine::Layout::child(group, nameOf(kOwnMarkId));
    }
    // Rows count from 0 and ranks from 1, so row 0 shows "1". The rank follows from the row alone,
    // so refresh leaves it be.
    if (rankLabel_) setLabelText(rankLabel_, std::to_string(row + 1));
    refresh();
    return true;
}

void NodeTournamentMember::refresh() {
    if (ownMark_) ownMark_->setVisible(row_ == LayerTournament::playerRank());
    if (nameLabel_) setLabelText(nameLabel_, LayerTournament::getName(row_));
    const bool rewarded = row_ < LayerTournament::kRewardRows;
    if (rewardBox_) rewardBox_->setVisible(rewarded);
    // Past the reward rows the box is hidden and its label keeps whatever text it had.
    if (rewarded && rewardLabel_)
        setLabelText(rewardLabel_, TextFormatter::formatNumber(LayerTournament::rewardForRow(row_)));
    if (starsLabel_) setLabelText(starsLabel_, std::to_string(LayerTournament::starsForRow(row_)));
}

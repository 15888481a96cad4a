#pragma once
// One row of the tournament's ranking: rank, name, the reward box of the first ten rows, the stars and
// the mark of the player's own row. The row node comes from the ranking's layout or from the row layout.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

class NodeTournamentMember : public engine::Node {
public:
    static constexpr int kGroupId = 194;
    static constexpr int kRankLabelId = 2860;
    static constexpr int kNameLabelId = 2861;
    static constexpr int kRewardBoxId = 827;
    static constexpr int kStarsLabelId = 30;
    static constexpr int kOwnMarkId = 1534;

    static NodeTournamentMember* create() { return engine::makeObject<NodeTournamentMember>(); }
    using Node::init;
    bool setup() { return Node::init(); }
    bool init() override { return setup(); }
    const char* typeName() const override { return "NodeTournamentMember"; }

    // Adds itself to parent, keeps the row node and the row index, runs the row timeline on the node
    // at frame 0 and shows the row. False (logged) without a node or a parent.
    bool bind(engine::Node* rowNode, engine::Node* parent, int row);
    // Shows the row's name, stars, reward and whether it is the player's.
    void refresh();

    int rowIndex() const { return row_; }
    engine::Node* rowNode() const { return node_.get(); }
    engine::Text* rankLabel() const { return rankLabel_; }
    engine::Text* nameLabel() const { return nameLabel_; }
    engine::Node* rewardBox() const { return rewardBox_; }
    engine::Text* rewardLabel() const { return rewardLabel_; }
    engine::Text* starsLabel() const { return starsLabel_; }
    engine::Node* ownMark() const { return ownMark_; }

private:
    int row_ = 0;
    engine::Ref<engine::Node> node_;
    engine::Ref<engine::Timeline> timeline_;
    engine::Text* rankLabel_ = nullptr;
    engine::Text* nameLabel_ = nullptr;
    engine::Node* rewardBox_ = nullptr;
    engine::Text* rewardLabel_ = nullptr;
    engine::Text* starsLabel_ = nullptr;
    engine::Node* ownMark_ = nullptr;
};

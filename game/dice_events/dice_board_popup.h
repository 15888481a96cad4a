#pragma once
// What the dice board's popups share: their layout opened on the board (a cue, the layout with its
// timeline, raised by 80 on a tall screen, a black layer over its background), the colour-only press
// look, and for the reward popups the prizes claimed in the reward journal, flown to their counters on
// the map one after another, then the close that hands back to the board.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/services/game_item.h"
#include "game/services/reward_journal.h"

// An item and its count as a reward popup hands it out; the claim holds it in the journal until it
// lands on its counter (or the popup goes).
struct DiceBoardPrize {
    GameItem item = kItemCoins;
    int count = 0;
    engine::Ref<PendingRewardNode> claim;
};

class DiceBoardPopup : public EventPopup {
public:
    static constexpr int kPopupPanelId = 287;
    static constexpr float kTallScreenLift = 80;
    static constexpr float kFlightGapSeconds = 0.3f;
    static constexpr float kFlightScale = 1.0f;
    static constexpr float kCloseAfterCollectSeconds = 1.9f;
    static constexpr int kCollectCloseFrom = 182;
    static constexpr int kCollectCloseTo = 204;
    static constexpr float kGoneAfterCloseSeconds = 0.36667f;
    // Where the items fly on the map: the item counters (higher on a tall screen) and the dice.
    static engine::Vec2 itemCounterTarget();
    static constexpr engine::Vec2 kDiceTarget{575, 150};

    // Runs once the popup has gone, to hand back to the board; none by default.
    void setAfterReward(std::function<void()> afterReward) { afterReward_ = std::move(afterReward); }

    // Colour-only press look: grey 180 while held, white on a release or a cancel. True on a release.
    static bool colourReleased(engine::Widget* button, engine::TouchEventType type);
    // The claim of item and count in the journal, held by holder (it credits when its holder goes).
    static engine::Ref<PendingRewardNode> claimPrize(engine::Node* holder, GameItem item, int count);

protected:
    // Loads the layout of the name id and the root's child panelId; false (logged) when a part is
    // missing, with nothing added. Then the cue (none when null), the layout (80 higher on a tall screen), the black
    // layer of alpha on its background, and the timeline playing 0..openTo.
    bool openBoardLayout(int layoutId, int panelId, uint8_t alpha, int openTo, const char* cue, const char* what);
    // The prizes fly from their slots, kFlightGapSeconds apart starting now, each with "aad_par_edge",
    // on the board's parent (the map); 1.9 s later the timeline plays 182..204, and 0.36667 s after
    // that the popup goes and hands back to the board.
    void collectPrizes(std::vector<std::pair<DiceBoardPrize*, engine::Node*>> prizes);

private:
    void flyPrize(DiceBoardPrize& prize, engine::Node* slot);

    std::function<void()> afterReward_;
};

// Plugs the help page, the gift box and the building reward into the board.
void registerDiceBoardPopups();

#pragma once
// What the popups over the dream dash's board share beyond the event's popups: the language's title
// pair, the turning glow behind a reward, and the close of the board's own screen.
#include <cstdint>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/dice_events/dream_dash_popup.h"

class DreamDashBoardPopup : public DreamDashPopup {
public:
    // The layout of the glow behind a reward.
    static constexpr int kGlowLayoutId = 371;
    static constexpr int kGlowLoopTo = 155;

    engine::Node* glow() const { return glow_; }

protected:
    // As openDreamLayout, with the popup's own opening cue in place of "aad_ser_off".
    bool openBoardLayout(int layoutId, uint8_t alpha, int panelId, const char* cue, const char* what);
    // The picture title shows in the first language, the text title (of textId) in the others.
    void showTitles(int textId);
    // The glow's layout, added once to the panel's child of the name id, its timeline looped.
    void playRewardGlow(int holderId);
    engine::Text* panelText(int nameId);
    engine::Node* glow_ = nullptr;
};

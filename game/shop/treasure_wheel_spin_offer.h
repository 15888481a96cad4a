#pragma once
// What the wheel's two last-chance offers share: a layout opened with the offers' own sound, a panel
// with a close button and a buy button, and a buy that sends one spin through store slot 12, once. An
// offer sits on the wheel, so it posts nothing for the map's chain.
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"
#include "game/services/display_helpers.h"

class TreasureWheelSpinOffer : public EventPopup {
public:
    enum ButtonTag { kCloseTag = 0, kBuyTag = 1 };

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* buyButton() const { return buyButton_; }
    bool isBuyLocked() const { return buyLocked_; }

protected:
    // Loads the layout of the name id and finds its panel (child 4 of child 3) with the close and buy
    // buttons; nothing is shown yet. The panel, or null when the layout or the panel is missing.
    engine::Node* loadOffer(int layoutId, PopupLayout& layout);
    // Shows the loaded layout and binds the two buttons; the buy plays cue first when it is set.
    void showOffer(const PopupLayout& layout, engine::Node* panel, const char* buyCue);

    engine::Button* closeButton_ = nullptr;
    engine::Button* buyButton_ = nullptr;
};

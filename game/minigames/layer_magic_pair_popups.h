#pragma once
// The small popups of the two ticket games: the magic pair's win, quit, restart and help popups, and
// the ticket shops and help pages of both games. They open over the board or a start layer on the map
// (through the openers of magic_pair_screens.h) and post nothing when they close: the screen below
// goes on with the chain when it closes itself.
#include <array>
#include <cstddef>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

// What the ticket games' popups share: the layout's panel straight under its root, raised by 80 on a
// tall screen and dimmed, its timeline playing 0..openTo once.
class TicketGamePopup : public EventPopup {
public:
    static constexpr int kPanelId = 4;
    static constexpr int kCloseButtonId = 5;
    static constexpr float kTallLift = 80.0f;

    // Opening or closing: a press now may not act (the scripted player waits).
    bool isAnimating() const { return closing_ || (timeline_ && timeline_->isPlaying()); }

protected:
    bool openTicketGameLayout(int layoutId, int openTo, const char* cue, const char* what);
    // The text child "Text" of a button, set to the text id.
    static void setButtonText(engine::Button* button, int textId);
};

// Shown by the board when its last pair is matched; it goes by itself after 3 s.
class LayerMagicPairWin : public TicketGamePopup {
public:
    static constexpr int kLayoutId = 1822;
    static constexpr int kOpenTo = 180;
    static constexpr float kShowSeconds = 3.0f;

    static LayerMagicPairWin* create() { return engine::makeObject<LayerMagicPairWin>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMagicPairWin"; }
};

// The board's close and give-up ask here. Close and cancel (tag 0) go back to the board; quit (tag 1)
// takes the board away at once, lets the paid level be paid again (the tickets stay spent) and a third
// of a second later opens the start layer again.
class LayerMagicPairQuit : public TicketGamePopup {
public:
    static constexpr int kLayoutId = 1823;
    static constexpr int kTitleId = 221;
    static constexpr int kBodyId = 6;
    static constexpr int kCancelButtonId = 1100;
    static constexpr int kQuitButtonId = 1830;
    static constexpr int kTitleTextId = 511;
    static constexpr int kBodyTextId = 512;
    static constexpr int kBodyTextStyle = 2;
    static constexpr int kQuitTextId = 513;
    static constexpr int kCancelTextId = 514;
    static constexpr int kOpenTo = 20;

    static LayerMagicPairQuit* create() { return engine::makeObject<LayerMagicPairQuit>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMagicPairQuit"; }

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* cancelButton() const { return cancelButton_; }
    engine::Button* quitButton() const { return quitButton_; }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton_ = nullptr;
    engine::Button* cancelButton_ = nullptr;
    engine::Button* quitButton_ = nullptr;
};

// Shown by the start layer after the last level; either button starts the path over at level 1 and
// redraws the start layer below.
class LayerMagicPairRestart : public TicketGamePopup {
public:
    static constexpr int kLayoutId = 1824;
    static constexpr int kTitleId = 221;
    static constexpr int kCaptionId = 1198;
    static constexpr int kConfirmButtonId = 7;
    static constexpr int kTitleTextId = 509;
    static constexpr int kTitleTextStyle = 3;
    static constexpr int kButtonTextId = 510;
    static constexpr int kCaptionTextId = 499;
    static constexpr int kOpenTo = 20;

    static LayerMagicPairRestart* create() { return engine::makeObject<LayerMagicPairRestart>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMagicPairRestart"; }

    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* confirmButton() const { return confirmButton_; }

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton_ = nullptr;
    engine::Button* confirmButton_ = nullptr;
};

// The help page: a title, three lines and a close.
class LayerMagicPairHelp : public TicketGamePopup {
public:
    static constexpr int kLayoutId = 1825;
    static constexpr int kTitleId = 221;
    // Followed by 1..3: the lines under the title.
    static constexpr int kLineId = 1831;
    static constexpr int kLineCount = 3;
    static constexpr int kTitleTextId = 503;
    static constexpr int kFirstLineTextId = 504;
    static constexpr int kFirstLineStyle = 2;
    static constexpr int kOpenTo = 108;
    static constexpr int kCloseFrom = 120;
    static constexpr int kCloseTo = 140;

    static LayerMagicPairHelp* create() { return engine::makeObject<LayerMagicPairHelp>(); }
    bool init() override { return initWith(kLayoutId, "magic pair help"); }
    const char* typeName() const override { return "LayerMagicPairHelp"; }

    engine::Button* closeButton() const { return closeButton_; }

protected:
    bool initWith(int layoutId, const char* what);

private:
    void onButton(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton_ = nullptr;
};

// The run game's help page, in a layout of its own.
class LayerMonkeyRunHelp : public LayerMagicPairHelp {
public:
    static constexpr int kLayoutId = 1826;

    static LayerMonkeyRunHelp* create() { return engine::makeObject<LayerMonkeyRunHelp>(); }
    bool init() override { return initWith(kLayoutId, "run game help"); }
    const char* typeName() const override { return "LayerMonkeyRunHelp"; }
};

// A ticket shop: a close (tag 0) and three packs in "Node1".."Node3" (tags 1..3, store slots 26..28)
// for its game's tickets. A pack's press locks the packs until a pack is delivered or the shop is made
// again.
class TicketPackShop : public TicketGamePopup {
public:
    static constexpr int kPackCount = 3;
    static constexpr int kPackButtonId = 276;
    static constexpr int kCaptionId = 1198;
    static constexpr int kOpenTo = 50;
    // The shop that is open, for the delivery; cleared when it goes.
    static inline TicketPackShop* instance = nullptr;

    ~TicketPackShop() override;
    // A pack was delivered: the packs take presses again.
    void onPurchaseDelivered() { buyLocked_ = false; }
    bool isBuyLocked() const { return buyLocked_; }
    int game() const { return ticketPackGame_; }

    engine::Button* closeButton() const { return closeButton_; }
    // The button of pack 1..3.
    engine::Button* packButton(int pack) const {
        return pack >= 1 && pack <= kPackCount ? packButtons_[static_cast<std::size_t>(pack - 1)] : nullptr;
    }
    engine::Text* captionText() const { return caption_; }

protected:
    bool initShop(int layoutId, int captionTextId, int game, const char* what);

private:
    engine::Button* closeButton_ = nullptr;
    std::array<engine::Button*, kPackCount> packButtons_{};
    engine::Text* caption_ = nullptr;
};

class LayerMagicPairShop : public TicketPackShop {
public:
    static constexpr int kLayoutId = 1827;
    static constexpr int kCaptionTextId = 499;

    static LayerMagicPairShop* create() { return engine::makeObject<LayerMagicPairShop>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMagicPairShop"; }
};

class LayerMonkeyRunShop : public TicketPackShop {
public:
    static constexpr int kLayoutId = 1828;
    static constexpr int kCaptionTextId = 349;

    static LayerMonkeyRunShop* create() { return engine::makeObject<LayerMonkeyRunShop>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMonkeyRunShop"; }
};

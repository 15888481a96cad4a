#pragma once
// The thanks for a bought timed-sale offer: the layout of the offer's kind, a headline and an OK
// button. The purchase delivery has granted the goods before it opens this; the popup only shows.
#include "engine/node.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class LayerPurchaseComplete : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerPurchaseComplete";
    static constexpr int kZ = 3;
    // The layout of type 0; type t's is this + 2t.
    static constexpr int kFirstLayoutId = 2074;
    static constexpr int kCloseButtonId = 7;
    static constexpr int kTitlePictureId = 8;
    static constexpr int kTitleTextId = 221;
    static constexpr int kOkTextId = 3;
    static constexpr int kHeadlineTextId = 17;

    // The kind of the purchase to show, set by the delivery just before it makes the popup.
    static inline int type = 0;

    static LayerPurchaseComplete* create() { return engine::makeObject<LayerPurchaseComplete>(); }
    bool init() override;
    const char* typeName() const override { return "LayerPurchaseComplete"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType event);

    // The layout name id of a kind (a kind outside 0..4 reads as 0).
    static int layoutIdOf(int kind);
    // It took the place of the offer that the player bought: its close lets the chain go on.
    void goOnWithChainOnClose() { postsCheckOnClose_ = true; }
    bool goesOnWithChain() const { return postsCheckOnClose_; }

    int shownType() const { return shownType_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* headline() const { return headline_; }
    // The headline picture, where the layout has one.
    engine::Node* titlePicture() const { return titlePicture_; }

private:
    int shownType_ = 0;
    engine::Button* closeButton_ = nullptr;
    engine::Text* headline_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
};

#pragma once
// One booster button of the level bar: shows how many of its booster the player owns, its coin price
// when none is left, or an infinity mark while it is free; a press runs the booster in the play layer
// and pays for it. No press acts from the level's end on, nor while the play layer blocks input.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"

class NodeBoosterSlot : public engine::Node {
public:
    // Name ids of the slot's children and of the unlimited effect's layout.
    static constexpr int kContentId = 3;
    static constexpr int kButtonId = 10;
    static constexpr int kPriceGroupId = 11;
    static constexpr int kCountGroupId = 12;
    static constexpr int kPictureId = 13;
    static constexpr int kUnlimitedEffectId = 17;
    static constexpr int kUnlimitedEffectLayoutId = 18;

    // How a slot reaches the play layer. The play layer lies above the slot, so the wiring hands in
    // the calls that reach the running one (handPlayLayerCalls); a tool or test without one may put its
    // own in playLayer. run answers whether the booster acted (only then is it paid for); without calls
    // no booster acts.
    struct PlayLayerCalls {
        bool (*run)(GameItem id) = nullptr;
        bool (*inputBlocked)() = nullptr;
    };
    static PlayLayerCalls playLayer;
    static PlayLayerCalls handedIn;
    static void handPlayLayerCalls(PlayLayerCalls calls) {
        handedIn = calls;
        playLayer = calls;
    }
    // Back to a fresh process: the calls handed in.
    static void resetStatics() { playLayer = handedIn; }

    static NodeBoosterSlot* create() { return engine::makeObject<NodeBoosterSlot>(); }
    bool init() override;
    ~NodeBoosterSlot() override;
    const char* typeName() const override { return "NodeBoosterSlot"; }

    void setup() { enabledForLevel_ = true; }
    // Binds the button and the labels of layoutNode, adds the slot under parent and redraws on every
    // "booster_count_change". False when the node lacks a child.
    bool attach(engine::Node* layoutNode, engine::Node* parent, GameItem id);
    void refresh();
    // Runs the booster and pays for it; false (nothing run, nothing paid) when it cannot be paid for or
    // the play layer cannot run it.
    bool use();
    // The level has ended: no press acts any more.
    void setLevelEnded() { levelEnded_ = true; }

    GameItem item() const { return id_; }
    bool isEnabledForLevel() const { return enabledForLevel_; }
    engine::Node* layoutNode() const { return node_; }
    engine::Button* button() const { return button_.get(); }
    engine::Node* picture() const { return picture_; }
    engine::Text* priceLabel() const { return priceLabel_; }
    engine::Text* countLabel() const { return countLabel_; }

private:
    void pressed(engine::Widget* w, engine::TouchEventType type);
    bool takesPress() const;

    GameItem id_ = kItemShuffle;
    bool enabledForLevel_ = true;
    bool levelEnded_ = false;
    engine::Node* node_ = nullptr;
    // Held, so that the slot can take its listener off the button whichever of them goes first.
    engine::Ref<engine::Button> button_;
    engine::Node* picture_ = nullptr;
    engine::Text* priceLabel_ = nullptr;
    engine::Text* countLabel_ = nullptr;
};

#pragma once
// One selectable pre-level booster of the level-start popup: locked below its level, the count owned,
// its coin price when none is owned, the time left of an unlimited period, and whether it is chosen for
// the coming level. A tap chooses or drops an owned booster, or buys one for coins and chooses it; with
// too few coins the coin store is asked for. The choice lives in PreLevelChoice::isSelect, which the
// play layer reads as the level starts and then takes the booster with useOne.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"

class ItemBoosterButton : public engine::Node {
public:
    // Name ids of the button's layout (also its timeline) and of its root's children.
    static constexpr int kLayoutId = 192;
    static constexpr int kTouchAreaId = 10;
    static constexpr int kBadgeId = 194;
    static constexpr int kSelectedMarkId = 195;
    static constexpr int kPriceBoxId = 11;
    static constexpr int kCountBoxId = 12;
    static constexpr int kSelectedFrameId = 198;
    static constexpr int kUnlimitedBoxId = 199;
    static constexpr int kIconPrefixId = 200;
    static constexpr uint8_t kLockedOpacity = 128;

    // Takes one of item when the player owns one and no unlimited period of it runs; returns the count
    // left (unchanged when nothing was taken).
    static int useOne(GameItem item);

    static ItemBoosterButton* create() { return engine::makeObject<ItemBoosterButton>(); }
    ~ItemBoosterButton() override;
    const char* typeName() const override { return "ItemBoosterButton"; }

    // The booster, 3..6; set by the creator before attach.
    GameItem item = kItemLightning;

    // Binds the button to root (a node of the button's layout), adds it under parent and draws it; it
    // redraws on every "booster_count_change". False, with a log line, when root lacks a child.
    bool attach(engine::Node* root, engine::Node* parent);
    void refresh();
    void onTouch(engine::Widget* sender, engine::TouchEventType type);
    // False keeps the touch area off whatever the booster's state, and the button no longer sets the
    // choice of an unlimited booster as it redraws (a popup on its way out, a copy shown by a guide).
    void setTouchable(bool touchable);

    engine::Node* root() const { return root_.get(); }
    engine::Button* touchArea() const { return touchArea_.get(); }
    engine::Node* badge() const { return badge_; }
    engine::Node* selectedMark() const { return selectedMark_; }
    engine::Node* priceBox() const { return priceBox_; }
    engine::Text* priceLabel() const { return priceLabel_; }
    engine::Node* countBox() const { return countBox_; }
    engine::Text* countLabel() const { return countLabel_; }
    engine::Node* selectedFrame() const { return selectedFrame_; }
    engine::Node* unlimitedBox() const { return unlimitedBox_; }
    engine::Text* unlimitedLabel() const { return unlimitedLabel_; }
    engine::Node* icon() const { return icon_; }

private:
    void tapped();

    engine::Ref<engine::Node> root_;
    engine::Ref<engine::Timeline> timeline_;
    // Held, so that the button can take its listener off the touch area whichever of them goes first.
    engine::Ref<engine::Button> touchArea_;
    engine::Node* badge_ = nullptr;
    engine::Node* selectedMark_ = nullptr;
    engine::Node* priceBox_ = nullptr;
    engine::Text* priceLabel_ = nullptr;
    engine::Node* countBox_ = nullptr;
    engine::Text* countLabel_ = nullptr;
    engine::Node* selectedFrame_ = nullptr;
    engine::Node* unlimitedBox_ = nullptr;
    engine::Text* unlimitedLabel_ = nullptr;
    engine::Node* icon_ = nullptr;
    bool touchable_ = true;
};

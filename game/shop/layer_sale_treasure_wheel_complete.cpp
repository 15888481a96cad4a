/*
 * Shows the prize of a treasure wheel spin and reports when the player claims it. open returns the
 * popup already on the parent or creates one, and init fills the two amount labels from the values
 * it is given. The claim button starts the closing frames; after kCloseSeconds the popup leaves
 * its parent and posts kClaimedNotice. closing_ guards these steps, so one popup claims once.
 */
#include "game/shop/layer_sale_treasure_wheel_complete.h"

#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

constexpr int kClaimId = 7;
constexpr int kCoinGroupId = 827;
constexpr int kBoosterGroupId = 2341;
constexpr int kAmountId = 2340;
constexpr int kTitleId = 221;
constexpr int kTitlePictureId = 8;
constexpr int kDescriptionId = 232;
constexpr int kOkTextId = 3;
constexpr int kTitleRow = 6;
constexpr int kDescriptionRow = 7;

}  // namespace

LayerSaleTreasureWheelComplete* LayerSaleTreasureWheelComplete::open(engine::Node* parent, int coins, int boosters) {
    if (!parent) return nullptr;
    // A popup already open keeps the amounts it was made with; the coins and boosters of this call
    // are then ignored.
    if (auto* shown = parent->getChildByName<LayerSaleTreasureWheelComplete>(kNodeName)) return shown;
    LayerSaleTreasureWheelComplete* popup = create(coins, boosters);
    if (popup) parent->addChild(popup, 0, kNodeName);
    return popup;
}

bool LayerSaleTreasureWheelComplete::init(int coins, int boosters) {
    if (!Layer::init()) return false;
    // It opens on the wheel, which stays open behind it.
    postsCheckOnClose_ = false;
    if (!openEventLayout(kLayoutId, "treasure wheel prize")) return false;
    claimButton_ = engine::Layout::child<engine::Button>(panel_, name(kClaimId));
    auto* claimText = claimButton_ ? engine::Layout::child<engine::Text>(claimButton_, "Text") : nullptr;
    engine::Node* coinGroup = engine::Layout::child(panel_, name(kCoinGroupId));
    // Both amount labels carry the name of kAmountId, so each is looked up inside its own group
    // rather than on the panel.
    coinLabel_ = coinGroup ? engine::Layout::child<engine::TextBMFont>(coinGroup, name(kAmountId)) : nullptr;
    engine::Node* boosterGroup = engine::Layout::child(panel_, name(kBoosterGroupId));
    boosterLabel_ = boosterGroup ? engine::Layout::child<engine::TextBMFont>(boosterGroup, name(kAmountId)) : nullptr;
    auto* title = engine::Layout::child<engine::Text>(panel_, name(kTitleId));
    auto* description = engine::Layout::child<engine::Text>(panel_, name(kDescriptionId));
    // claimText also answers for claimButton_, as it is null whenever the button is missing.
    if (!claimText || !coinLabel_ || !boosterLabel_ || !title || !description) {
        TC_ERROR("treasure wheel prize: the layout lacks a child it needs");
        return false;
    }
    bindButton(claimButton_, kClaimTag, static_cast<Handler>(&LayerSaleTreasureWheelComplete::onButtonTouch));
    setLabelTextById(claimText, kOkTextId);
    coinLabel_->setString(TextFormatter::formatNumber(coins));
    boosterLabel_->setString(boosterText(boosters));
    setLabelText(title, TextFormatter::getCsvString(kTextTable, kTitleRow));
    // The headline: a picture in the first language, the text in the others.
    if (engine::Node* picture = engine::Layout::findByPath(panel_, name(kTitlePictureId))) {
        // Without a picture this block is skipped, so the title text is not hidden in the first
        // language either.
        const bool first = currentLanguageIndex() == 0;
        picture->setVisible(first);
        title->setVisible(!first);
    }
    setLabelTextStyled(description, TextFormatter::getCsvString(kTextTable, kDescriptionRow), 2);
    return true;
}

void LayerSaleTreasureWheelComplete::onButtonTouch(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != kClaimTag) return;
    // Set before the delay starts, so a second tap during kCloseSeconds cannot schedule another
    // removal and another notice.
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(kCloseFrom, kCloseTo, false);
    // Gone first, then the wheel hears of the claim, so its next popup never meets this one.
    runAfterDelay(
        this,
        [this] {
            // Removal may destroy the popup, so what follows must use no member; kClaimedNotice is
            // static.
            removeFromParent();
            engine::NotificationCenter::instance().post(kClaimedNotice);
        },
        kCloseSeconds);
    playSoundEffect("aad_abs_ghost");
}

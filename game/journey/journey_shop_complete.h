#pragma once
// What a paid journey boost shows: the offer's goods in the purchase-complete popup, then the popup of
// the 5 dice that come with every offer. The purchase delivery grants everything (goods, the boost's
// 1800 s and the 5 dice) before it shows the first popup; the popups only show it.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/sprites.h"
#include "engine/widgets.h"
#include "game/journey/journey_state.h"
#include "game/minigames/event_popup.h"
#include "game/services/game_item.h"

struct JourneyBoostOffer {
    int slot;
    JourneyState::Boost boost;
    // The goods, dice last.
    std::vector<std::pair<GameItem, int>> goods;
};

class JourneyBoostComplete : public EventPopup {
public:
    static constexpr int kPictureSlots = 7;
    static constexpr float kPictureScale = 0.6f;
    static constexpr int kTitleRow = 62;
    static constexpr int kButtonTextId = 48;
    // The dice that every offer gives on top of its goods, shown by the popup that follows.
    static constexpr int kFollowUpDice = 5;
    // A store slot's platform message is this plus the slot.
    static constexpr int kMessageOfSlotZero = 50;
    static constexpr int kFirstExtraCoinsMessage = 90;
    static constexpr int kFirstSuperDiceMessage = 93;

    // Store slots 40..45 in order; null for any other slot.
    static const JourneyBoostOffer* offerOf(int slot);

    // The button closes and hands over to the dice popup.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* titleText() const { return title_; }
    engine::Text* buttonLabel() const { return buttonLabel_; }
    engine::Text* textLabel() const { return text_; }
    engine::Node* pictureSlot(int i) const {
        return i >= 0 && i < kPictureSlots ? slots_[static_cast<std::size_t>(i)] : nullptr;
    }
    // The offer it shows, or null (a message outside its shop's three).
    const JourneyBoostOffer* offer() const { return offer_; }

protected:
    // Shows the offer of message (read from the popup's buyIndex).
    bool initFor(int layoutId, int textRow, int message, int firstMessage, const char* what);

private:
    engine::Button* closeButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* buttonLabel_ = nullptr;
    engine::Text* text_ = nullptr;
    std::array<engine::Node*, kPictureSlots> slots_{};
    const JourneyBoostOffer* offer_ = nullptr;
};

class LayerAsiaJourneyShopExtraCoinsComplete : public JourneyBoostComplete {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyShopExtraCoinsComplete";
    static constexpr int kLayoutId = 1368;
    static constexpr int kTextRow = 20;
    // The message of the paid offer (90..92), set by the delivery just before it makes the popup.
    static inline int buyIndex = 0;

    static LayerAsiaJourneyShopExtraCoinsComplete* create() {
        return engine::makeObject<LayerAsiaJourneyShopExtraCoinsComplete>();
    }
    bool init() override;
    const char* typeName() const override { return kNodeName; }
};

class LayerAsiaJourneyShopSuperDiceComplete : public JourneyBoostComplete {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyShopSuperDiceComplete";
    static constexpr int kLayoutId = 1378;
    static constexpr int kTextRow = 21;
    // 93..95.
    static inline int buyIndex = 0;

    static LayerAsiaJourneyShopSuperDiceComplete* create() {
        return engine::makeObject<LayerAsiaJourneyShopSuperDiceComplete>();
    }
    bool init() override;
    const char* typeName() const override { return kNodeName; }
};

// The 5 dice that came with the offer.
class LayerAsiaJourneyShopCompleteDice : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyShopCompleteDice";
    static constexpr int kLayoutId = 1388;
    static constexpr int kTextRow = 32;
    static constexpr const char* kSuperDicePicture = "hundred/grant/sister/glad_northern.png";

    static LayerAsiaJourneyShopCompleteDice* create() { return engine::makeObject<LayerAsiaJourneyShopCompleteDice>(); }
    bool init() override;
    const char* typeName() const override { return kNodeName; }
    // Either button closes.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* okButton() const { return okButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* titleText() const { return title_; }
    engine::Text* buttonLabel() const { return buttonLabel_; }
    engine::Text* textLabel() const { return text_; }
    engine::Sprite* dicePicture() const { return dicePicture_; }

private:
    engine::Button* okButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* buttonLabel_ = nullptr;
    engine::Text* text_ = nullptr;
    engine::Sprite* dicePicture_ = nullptr;
};

// The delivery of store slots 40..42 (extra coins) and 43..45 (super die).
void registerJourneyBoostDelivery();

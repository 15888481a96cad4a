#pragma once
// The journey's two boost shops, three paid offers each. A buy sends its purchase and the shop stays
// open; its buy buttons then take no press until an offer of the shop is delivered or the shop is made
// again, and they stay off while one more purchase would stack the boost past the time it can show.
#include <array>
#include <cstddef>

#include "engine/node.h"
#include "engine/widgets.h"
#include "game/journey/journey_state.h"
#include "game/minigames/event_popup.h"

class JourneyBoostShop : public EventPopup {
public:
    static constexpr int kOfferCount = 3;
    static constexpr int kTitleRow = 0;
    static constexpr int kNoteRow = 6;
    static constexpr int kOfferRow = 45;
    static constexpr int kCaptionTextStyle = 2;
    static constexpr float kRefreshSeconds = 1.0f;

    bool init() override;
    // Tag 0 closes; tags 1..3 buy an offer.
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // An offer of this shop was delivered: the buy buttons take presses again.
    void onPurchaseDelivered();
    // The buy buttons' state: off while a purchase is on its way or one more would not fit.
    void refreshBuyButtons();
    bool isPurchasing() const { return buyLocked_; }
    // The store slot of offer 0..2.
    int storeSlot(int offer) const { return firstStoreSlot() + offer; }
    virtual JourneyState::Boost boost() const = 0;

    engine::Button* buyButton(int offer) const {
        return offer >= 0 && offer < kOfferCount ? buyButtons_[static_cast<std::size_t>(offer)] : nullptr;
    }
    engine::Text* offerCaption(int offer) const {
        return offer >= 0 && offer < kOfferCount ? captions_[static_cast<std::size_t>(offer)] : nullptr;
    }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Node* titlePicture() const { return titlePicture_; }
    engine::Text* titleText() const { return title_; }
    engine::Text* captionText() const { return caption_; }
    engine::Text* noteText() const { return note_; }

protected:
    virtual int layoutId() const = 0;
    virtual int captionRow() const = 0;
    virtual const char* what() const = 0;
    int firstStoreSlot() const {
        return boost() == JourneyState::Boost::SuperDice ? JourneyState::kFirstSuperDiceStoreSlot
                                                         : JourneyState::kFirstExtraCoinsStoreSlot;
    }

private:
    engine::Button* closeButton_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* caption_ = nullptr;
    engine::Text* note_ = nullptr;
    std::array<engine::Button*, kOfferCount> buyButtons_{};
    std::array<engine::Text*, kOfferCount> captions_{};
};

class LayerAsiaJourneyShopSuperDice : public JourneyBoostShop {
public:
    static constexpr int kLayoutId = 1260;
    static constexpr int kCaptionRow = 7;
    // The shop that is open, for the delivery; cleared when it goes.
    static inline LayerAsiaJourneyShopSuperDice* instance = nullptr;

    static LayerAsiaJourneyShopSuperDice* create() { return engine::makeObject<LayerAsiaJourneyShopSuperDice>(); }
    // The one open on parent under its name, or a new one added at z 0; null when none can be made.
    static LayerAsiaJourneyShopSuperDice* open(engine::Node* parent);
    bool init() override;
    ~LayerAsiaJourneyShopSuperDice() override;
    const char* typeName() const override { return "LayerAsiaJourneyShopSuperDice"; }
    JourneyState::Boost boost() const override { return JourneyState::Boost::SuperDice; }

protected:
    int layoutId() const override { return kLayoutId; }
    int captionRow() const override { return kCaptionRow; }
    const char* what() const override { return "journey super die shop"; }
};

class JourneyExtraCoinsShop : public JourneyBoostShop {
public:
    static constexpr int kLayoutId = 1245;
    static constexpr int kNameId = 2812;
    static constexpr int kCaptionRow = 5;
    static inline JourneyExtraCoinsShop* instance = nullptr;

    static JourneyExtraCoinsShop* create() { return engine::makeObject<JourneyExtraCoinsShop>(); }
    static JourneyExtraCoinsShop* open(engine::Node* parent);
    bool init() override;
    ~JourneyExtraCoinsShop() override;
    const char* typeName() const override { return "JourneyExtraCoinsShop"; }
    JourneyState::Boost boost() const override { return JourneyState::Boost::ExtraCoins; }

protected:
    int layoutId() const override { return kLayoutId; }
    int captionRow() const override { return kCaptionRow; }
    const char* what() const override { return "journey extra coins shop"; }
};

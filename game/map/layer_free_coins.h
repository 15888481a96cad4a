#pragma once
// Free rewards for rewarded videos: the layer that shows the current offer of three prizes, the chances
// used and the watch button that asks for a video. The player has four chances; once all four are used
// one comes back per full hour until there are four again. The chance rules are static functions over
// the store and the clock, shared with the map's icon and the reward popup.
#include <array>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/game_item.h"

class LayerFreeCoins : public engine::Layer {
public:
    static constexpr const char* kChancesKey = "free_coins_w_times";
    static constexpr const char* kRefillStartKey = "free_coins_add_start_time";
    static constexpr int kMaxChances = 4;
    static constexpr int kRefillSeconds = 3600;
    static constexpr int kSlots = 3;

    // Name ids of the layout (also its timeline) and of its nodes.
    static constexpr int kLayoutId = 762;
    // The node name the icon adds the layer under, which the map looks for after a video.
    static constexpr int kNodeNameId = 3003;
    static constexpr int kContentId = 3;
    static constexpr int kPanelId = 4;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kWatchButtonId = 768;
    static constexpr int kNoteLabelId = 6;
    static constexpr int kTitlePictureId = 8;
    static constexpr int kTitleLabelId = 221;
    static constexpr int kOfferBoxId = 200;
    static constexpr int kRollButtonId = 770;
    static constexpr int kMarkerPrefixId = 133;
    static constexpr int kUsedLabelId = 410;
    static constexpr int kSlotGroupId = 773;
    static constexpr int kSlotPrefixId = 774;
    static constexpr int kHolderId = 142;
    static constexpr int kBurstHolderId = 776;
    static constexpr int kLightId = 780;
    static constexpr int kEmptyGroupId = 777;
    static constexpr int kCountdownId = 27;
    static constexpr int kBurstLayoutId = 784;

    static constexpr int kCloseTag = 0;
    static constexpr int kWatchTag = 1;
    static constexpr int kRollTag = 2;

    static constexpr int kTitleTextId = 22;
    static constexpr int kWatchTextId = 23;
    static constexpr int kNotReadyTextId = 24;
    static constexpr int kNoteTextId = 25;
    // The message shown when no video is ready.
    static constexpr const char* kNoVideoLayout = "ccf_pump_conversation.csb";
    static constexpr int kNoVideoTitleTextId = 46;
    static constexpr int kNoVideoBodyTextId = 47;
    static constexpr int kNoVideoButtonTextId = 48;
    static constexpr int kNoVideoBodyStyle = 2;

    // The node name of the reward popup on the layer's parent; no video is asked for while it shows.
    static constexpr const char* kRewardNodeName = "LayerFreeCoinsReward";
    // The delay of the roll that follows a watched video; the map uses it.
    static constexpr float kRewardRollDelay = 1.5f;
    static constexpr float kOpenRollDelay = 0.5f;
    static constexpr float kButtonRollDelay = 0.01f;
    static constexpr float kRollLockSeconds = 0.5f;
    static constexpr float kBurstDelay = 0.38333333f;
    static constexpr float kCloseSeconds = 0.33333334f;
    static constexpr float kRefreshSeconds = 1.0f;

    // The current offer, shared with the reward popup; rolled whenever the layer opens, not stored.
    static inline std::array<GameItem, kSlots> items{kItemCoins, kItemCoins, kItemCoins};
    static inline std::array<int, kSlots> counts{};
    static void resetStatics() {
        items = {kItemCoins, kItemCoins, kItemCoins};
        counts = {};
    }

    // --- the chance rules
    // The stored chances, clamped to 0..4.
    static int chances();
    // The second from which the next chance is counted; 0 when no refill runs.
    static int refillStart();
    // Brings the stored chances up to date with the clock.
    static void refillChances();
    // Takes one chance when one is left; the last one starts the refill clock. False when none was left.
    static bool takeChance();
    // Seconds until the next chance comes back while none is left; -1 when some are left or no refill
    // runs.
    static int secondsToNextChance();
    // Rolls a new offer into items and counts: coins in every slot, and four times in five a booster
    // in one of them.
    static void rollOfferItems();

    static LayerFreeCoins* create() { return engine::makeObject<LayerFreeCoins>(); }
    bool init() override;
    const char* typeName() const override { return "LayerFreeCoins"; }

    // Rolls and shows a new offer; with a chance left and a video ready, plays the roll after delay s.
    void rollOffer(float delay);
    // Redraws the chances, the countdown and the buttons.
    void refresh();
    void onTouch(engine::Widget* sender, engine::TouchEventType type);
    bool isClosing() const { return closing_; }

    engine::Button* closeButton() const { return close_; }
    engine::Button* watchButton() const { return watch_; }
    engine::Button* rollButton() const { return roll_; }
    engine::Text* watchLabel() const { return watchLabel_; }
    engine::Text* usedLabel() const { return used_; }
    engine::Node* marker(int k) const;
    engine::Node* slot(int i) const;
    engine::Node* emptyGroup() const { return empty_; }
    engine::Text* countdownLabel() const { return countdown_; }
    engine::Node* titlePicture() const { return titlePicture_; }
    engine::Node* titleLabel() const { return titleLabel_; }
    engine::Node* burstHolder() const { return burstHolder_; }
    engine::Timeline* timeline() const { return timeline_.get(); }

private:
    void showOffer();
    void setRollEnabled(bool on);
    void watch();
    void close();

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* close_ = nullptr;
    engine::Button* watch_ = nullptr;
    engine::Button* roll_ = nullptr;
    engine::Text* watchLabel_ = nullptr;
    engine::Text* used_ = nullptr;
    std::array<engine::Node*, kMaxChances> markers_{};
    std::array<engine::Node*, kSlots> slots_{};
    engine::Node* empty_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
    engine::Node* titleLabel_ = nullptr;
    engine::Node* burstHolder_ = nullptr;
    // Once the watch button has asked for a video it asks no more until that video's reward rolls a
    // new offer (or the layer is opened again, as after a video that was not watched to the end).
    bool videoAsked_ = false;
    bool closing_ = false;
};

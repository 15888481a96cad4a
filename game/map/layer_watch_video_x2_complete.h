#pragma once
// The thank-you popup after the coin bonus video: either of its buttons closes it and flies the 6,000
// coins to the coin counter. The coins are claimed in the reward journal when the popup is made (the
// frame in which the watched video is reported), so the popup pays them once whatever comes first: its
// close, its screen going, or the app stopping.
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/services/reward_journal.h"

class MainMapScene;

class LayerWatchVideoX2Complete : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerWatchVideoX2Complete";
    static constexpr int kCoins = 6000;
    static constexpr int kLayoutId = 819;
    static constexpr int kContentId = 3;
    static constexpr int kPanelId = 4;
    static constexpr int kTitleId = 8;
    static constexpr int kMessageId = 828;
    static constexpr int kCollectButtonId = 7;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kTitleRow = 20;
    static constexpr int kMessageRow = 21;
    static constexpr int kCollectRow = 22;
    static constexpr float kCloseSeconds = 0.33333334f;

    // The map's answer to a watched video of the offer's kind: the open offer goes and this popup comes
    // at z 1 under kNodeName (not a second one while one is open).
    static void showAfterVideo(MainMapScene& map);
    // The coins of a watched video that no map could show (its screen went with a scene change, or the
    // popup could not be made): credited at once.
    static void creditWithoutPopup();

    static LayerWatchVideoX2Complete* create() { return engine::makeObject<LayerWatchVideoX2Complete>(); }
    bool init() override;
    const char* typeName() const override { return "LayerWatchVideoX2Complete"; }
    void onTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* collectButton() const { return collectButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    bool isClosing() const { return closing_; }
    // The journal entry of the coins until their flight takes them; 0 after.
    int claimEntry() const { return claim_ ? claim_->entry() : 0; }

private:
    void close();

    engine::Ref<engine::Timeline> timeline_;
    engine::Button* collectButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Ref<PendingRewardNode> claim_;
    bool closing_ = false;
};

#pragma once
// The dream dash's overview: the five boards of the current cycle (completed, current, locked) on a
// path, the event's countdown, the prize for all five boards, and the ways to the offers and the help.
// The current board hands over to the board itself. The first showing plays a short guide that points
// at board 1; the first showing after a board was completed plays its unlock; the first showing after
// the fifth pays the all-boards prize at once and then counts it up in a prize panel.
//
// The layer keeps no state of its own: it reads the event's stored cycle and clears its flags.
#include <array>
#include <string>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"

namespace engine {
class SkeletonAnimation;
class TextBMFont;
}  // namespace engine

class DreamDashLevelLayer : public engine::Layer {
public:
    // The node name on the map; the layouts.
    static constexpr int kNameId = 2988;
    static constexpr int kLayoutId = 466;
    static constexpr int kBoardTimelineId = 467;
    static constexpr int kBackgroundEffectId = 496;
    static constexpr int kPrizePanelId = 504;
    static constexpr int kNoticeId = 515;
    static constexpr int kChainStep = 21;
    static constexpr int kBoardCount = 5;

    // Tags: 1..5 are the boards.
    static constexpr int kTagClose = 6;
    static constexpr int kTagOffer = 7;
    static constexpr int kTagHelp = 8;
    static constexpr int kTagCollect = 9;
    static constexpr int kTagNoticeClose = 10;

    // A board's timeline.
    static constexpr int kFrameLocked = 0;
    static constexpr int kFrameCompleting = 60;
    static constexpr int kFrameCompleted = 110;
    static constexpr int kFrameUnlocking = 120;
    static constexpr int kFrameCurrent = 195;

    static constexpr float kCloseSeconds = 0.41667f;
    static constexpr float kGuideDelaySeconds = 2.2f;
    static constexpr float kGuideSwapSeconds = 0.16667f;
    static constexpr float kUnlockDelaySeconds = 0.8333f;
    static constexpr float kUnlockEnableSeconds = 1.25f;
    static constexpr float kPrizeDelaySeconds = 0.3f;
    static constexpr float kPrizeTickSeconds = 0.04f;

    static DreamDashLevelLayer* create() { return engine::makeObject<DreamDashLevelLayer>(); }
    bool init() override;
    ~DreamDashLevelLayer() override;
    const char* typeName() const override { return "DreamDashLevelLayer"; }

    // Shows the layer: its opening, the countdown, the texts, the boards and, the first time, the guide.
    void show();
    // The boards as the stored state has them; pays the all-boards prize and plays a pending unlock once.
    void refreshBoards();
    void refreshTexts();
    void updateCountdown();
    void playBackgroundEffect();
    void showAllBoardsPrize();
    void tickPrizeCount(float dt);
    void showFollowUpNotice();
    void closeAllBoardsPrize();
    void closeFollowUpNotice();
    // Closes the layer; the auto-popup chain goes on when it has gone.
    void close();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    // What the screen shows; boards are numbered 1..5.
    engine::Node* root() const { return root_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Node* boardNode(int board) const;
    engine::Timeline* boardTimeline(int board) const;
    engine::Button* boardButton(int board) const;
    // The board's two touch areas inside its button: "btn" and "btn_2".
    engine::Button* boardFace(int board) const;
    engine::Button* boardTab(int board) const;
    engine::Node* boardIcon(int board) const;
    engine::Button* closeButton() const { return closeButton_; }
    engine::Node* closeRow() const { return closeRow_; }
    engine::Button* offerButton() const { return offerButton_; }
    engine::Button* helpButton() const { return helpButton_; }
    engine::Node* guidePopup() const { return guidePopup_; }
    engine::SkeletonAnimation* hand() const { return hand_; }
    engine::Text* countdownLabel() const { return countdown_; }
    engine::Text* prizeLabel() const { return prizeLabel_; }
    engine::Node* titleRow() const { return titleRow_; }
    engine::Node* countdownRow() const { return countdownRow_; }
    engine::Node* prizePanel() const { return prize_.root; }
    engine::TextBMFont* prizeCountLabel() const { return prizeCount_; }
    engine::Button* collectButton() const { return prize_.button; }
    engine::Node* notice() const { return notice_.root; }
    engine::Button* noticeButton() const { return notice_.button; }
    bool isClosing() const { return closing_; }

private:
    struct Board {
        engine::Node* node = nullptr;
        engine::Button* button = nullptr;
        engine::Button* face = nullptr;
        engine::Button* tab = nullptr;
        engine::Node* icon = nullptr;
        engine::Node* hidden = nullptr;
        engine::Ref<engine::Timeline> timeline;
    };
    // A popup of the layer (the prize panel, the notice): its layout, timeline and button.
    struct Popup {
        engine::Node* root = nullptr;
        engine::Ref<engine::Timeline> timeline;
        engine::Button* button = nullptr;
    };

    bool findChildren();
    void bindButton(engine::Button* button, int tag);
    void addDecorations();
    // Loads a popup layout at z 5 over a black layer: its panel's titles, message and button, or false.
    bool openPopup(int layoutId, int textId, int messageTextId, int messageLines, int buttonTextId, int tag,
                   const char* what, Popup& out, engine::Node*& panel);
    void startGuide();
    void onBoardTouch(engine::Widget* sender, engine::TouchEventType type);
    // The current board was tapped: the layer goes and the board takes over.
    void enterBoard();
    // The close animation and the removal; posting lets the chain go on.
    void beginClose(bool postsCheck);
    void openOffers();
    void openHelp();
    void collectPrize();
    void closeNotice();

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Node* panel_ = nullptr;
    engine::Node* titleRow_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* note_ = nullptr;
    engine::Text* prizeLabel_ = nullptr;
    engine::Node* countdownRow_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Node* closeRow_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Button* offerButton_ = nullptr;
    engine::Text* offerLabel_ = nullptr;
    engine::Button* helpButton_ = nullptr;
    engine::Node* backdropHolder_ = nullptr;
    engine::Node* guidePopup_ = nullptr;
    engine::Text* guideLine1_ = nullptr;
    engine::Text* guideLine2_ = nullptr;
    engine::Node* effectHolder_ = nullptr;
    engine::SkeletonAnimation* hand_ = nullptr;
    std::array<Board, kBoardCount> boards_{};
    Popup prize_;
    engine::TextBMFont* prizeCount_ = nullptr;
    Popup notice_;
    float sinceTickSound_ = 0;
    bool counting_ = false;
    bool tickSound_ = false;
    bool backgroundPlayed_ = false;
    bool prizeShown_ = false;
    bool noticeShown_ = false;
    bool closing_ = false;
};

// The layer's entries: its row in the map's layer switch (ELayers 2) and its step of the auto-popup
// chain (step 21, after a level), which opens the event's entry screen.
void registerDreamDashLevelLayer();

#pragma once
// The journey's timed task as the player sees it: the icon the board and the building layer bind (its
// progress bar, the expired mark and a pulse when the task can be claimed), the task layer that
// describes the task, counts its time down and pays it, and the popup that tells a task ran out.
//
// A claim is decided in its press: the finished count, the next task and the rewards (written to the
// reward journal) are stored in that frame; the flights and the later redraw only show it.
#include <array>
#include <string>

#include "engine/node.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class NodeTournamentCountdown;

class AsiaJourneyTaskIcon : public engine::Node {
public:
    static constexpr const char* kNodeName = "AsiaJourneyTaskIcon";
    static constexpr int kTimelineId = 1426;
    static constexpr int kPulseSeconds = 61;
    static constexpr int kLoopTo = 100;

    static AsiaJourneyTaskIcon* create() { return engine::makeObject<AsiaJourneyTaskIcon>(); }
    ~AsiaJourneyTaskIcon() override;
    const char* typeName() const override { return kNodeName; }
    // Binds the icon node of the host's layout; onBoard picks the bubble that host shows (the board's
    // first, the building layer's second). False (logged) when the icon lacks its button.
    bool attachToNode(engine::Node* iconNode, engine::Node* host, bool onBoard);
    void refresh();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* button() const { return button_; }
    engine::Timeline* timeline() const { return timeline_.get(); }
    engine::Node* expiredMark() const { return expiredMark_; }
    engine::Node* expiredOnly() const { return expiredOnly_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Text* label() const { return label_; }
    engine::Node* bubble(int i) const { return bubbles_[i]; }
    engine::Text* bubbleText(int i) const { return bubbleTexts_[i]; }
    int lastPulse() const { return lastPulse_; }

private:
    engine::Ref<engine::Node> iconNode_;
    engine::Node* host_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* button_ = nullptr;
    engine::Node* expiredMark_ = nullptr;
    engine::Node* expiredOnly_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* label_ = nullptr;
    std::array<engine::Node*, 2> bubbles_{};
    std::array<engine::Text*, 2> bubbleTexts_{};
    int shownBubble_ = 0;
    int lastPulse_ = 0;
};

class LayerAsiaJourneyTask : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyTask";
    static constexpr int kLayoutId = 1190;
    static constexpr const char* kCountdownLayout = "hundred/invention/shir_blouse.csb";
    static constexpr int kTaskDice = 3;
    // The first three tasks of a track also give one of item 1.
    static constexpr int kBonusTasks = 3;
    static constexpr float kClaimSeconds = 1.5f;

    static LayerAsiaJourneyTask* create() { return engine::makeObject<LayerAsiaJourneyTask>(); }
    // On parent under its name, unless one is open there; null when none could be made.
    static LayerAsiaJourneyTask* open(engine::Node* parent);
    bool init() override;
    const char* typeName() const override { return kNodeName; }
    void refresh();
    void updateCountdown();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    // The description of the stored task.
    static std::string description();

    engine::Button* actionButton() const { return actionButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* actionLabel() const { return actionLabel_; }
    engine::Text* descriptionText() const { return description_; }
    engine::Text* placeText() const { return place_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Text* barLabel() const { return barLabel_; }
    engine::Node* bonusCaption() const { return bonusCaption_; }
    engine::Node* placeNode() const { return placeNode_; }
    engine::Node* bonusBox() const { return bonusBox_; }
    NodeTournamentCountdown* countdown() const { return countdown_; }
    // A claim's flights run and the button waits for them.
    bool isClaiming() const { return claiming_; }

private:
    void claim();

    engine::Text* description_ = nullptr;
    engine::Text* place_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* barLabel_ = nullptr;
    engine::Node* dicePicture_ = nullptr;
    engine::Node* bonusCaption_ = nullptr;
    engine::Node* placeNode_ = nullptr;
    engine::Node* bonusBox_ = nullptr;
    engine::Node* bonusPicture_ = nullptr;
    engine::Node* taskNode_ = nullptr;
    engine::Button* actionButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* actionLabel_ = nullptr;
    NodeTournamentCountdown* countdown_ = nullptr;
    bool claiming_ = false;
};

class LayerAsiaJourneyTaskExpired : public EventPopup {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyTaskExpired";
    static constexpr int kLayoutId = 1357;

    static LayerAsiaJourneyTaskExpired* create() { return engine::makeObject<LayerAsiaJourneyTaskExpired>(); }
    bool init() override;
    const char* typeName() const override { return kNodeName; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* okButton() const { return okButton_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Text* title() const { return title_; }
    engine::Text* okLabel() const { return okLabel_; }
    engine::Text* line(int i) const { return lines_[i]; }

private:
    engine::Button* okButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* okLabel_ = nullptr;
    std::array<engine::Text*, 2> lines_{};
};

#pragma once
// The popup before a level: it names the level, lets the player choose up to four pre-level boosters,
// shows a booster that runs in unlimited time, offers from level 101 on a rewarded video that wins one
// booster at random, and starts the level or closes. What it chooses outlives it: the boosters chosen
// for the next level and the booster won with the video, which the play layer applies (and clears) as
// the level starts. The won booster is stored in the frame it is won, so that a kill during the roulette
// or before the level applies it keeps it for the next level start. A level costs no life here; the
// popup only checks that the player has one.
#include <array>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/inventory/layer_lives_refill.h"
#include "game/inventory/pre_level_choice.h"
#include "game/services/game_item.h"

class ItemBoosterButton;
class LayerGuide;

class LayerLevelStart : public engine::Layer {
public:
    // The pre-level boosters are GameItem 3..6; isSelect is indexed by item - 3.
    static constexpr int kFirstBooster = PreLevelChoice::kFirstBooster;
    static constexpr int kBoosterCount = PreLevelChoice::kBoosterCount;

    // Name ids of the popup's layout and its nodes.
    static constexpr int kLayoutId = 2097;
    static constexpr int kBackgroundId = 1;
    static constexpr int kContentId = 3;
    static constexpr int kPanelId = 4;
    static constexpr int kCloseButtonId = 5;
    static constexpr int kPlayButtonId = 1794;
    static constexpr int kVideoPanelId = 2104;
    static constexpr int kVideoButtonId = 2106;
    static constexpr int kVideoBoosterHolderId = 2107;
    static constexpr int kBoosterImageId = 13;
    static constexpr int kVideoNoteId = 828;
    static constexpr int kTitleId = 8;
    static constexpr int kBoosterHintId = 2111;
    static constexpr int kBoosterRowId = 1759;
    static constexpr int kBoosterSlotPrefixId = 2116;
    static constexpr int kUnlimitedPanelId = 2113;
    static constexpr int kUnlimitedContentId = 2114;
    static constexpr int kUnlimitedIconPrefixId = 1943;
    static constexpr int kUnlimitedTimeId = 1282;
    // The roulette's layout and its win anchor.
    static constexpr int kRouletteLayoutId = 2119;
    static constexpr int kWinAnchorId = 417;
    static constexpr const char* kRouletteName = "LayerPlayLevelV";
    static constexpr const char* kLivesRefillName = LayerLivesRefill::kNodeName;
    static constexpr const char* kWinParticles = "ok/juic_clause.plist";
    static constexpr const char* kBoosterImagePrefix = "pop/public/booster_item_10";
    // Texts.
    static constexpr int kLevelTextId = 38;
    static constexpr int kPlayTextId = 39;
    static constexpr int kChooseTextId = 40;
    static constexpr int kVideoNoteTextId = 43;
    // Button tags.
    static constexpr int kCloseTag = 0;
    static constexpr int kPlayTag = 1;
    static constexpr int kVideoTag = 2;
    // The video is offered from this level on.
    static constexpr int kVideoLevel = 101;
    static constexpr float kCloseSeconds = 1.0f / 3.0f;
    static constexpr float kGuideDelaySeconds = 0.33f;

    // The boosters chosen for the next level (kept with the booster buttons, which choose them).
    static inline std::array<bool, kBoosterCount>& isSelect = PreLevelChoice::isSelect;
    // The booster won with the video in this popup (3..6), or -1 for none. What the player is owed is
    // the stored won booster below; this is what the roulette shows.
    static inline int videoFinalBooster = -1;

    // The booster a video won, stored until a level start applies it; absent when none waits.
    static constexpr const char* kWonBoosterKey = "level_start_video_booster";
    // The stored won booster (3..6), or -1 when none waits.
    static int wonVideoBooster();
    // Stores a won booster in the frame it is won. One that still waited is not lost: it goes to the
    // player's own boosters.
    static void storeWonVideoBooster(int item);
    // The level start has applied it.
    static void clearWonVideoBooster();
    // The credit of a level-start video whose popup could not take the report (closing, starting, or
    // gone with its scene): the booster is drawn now and waits for the next level start.
    static void creditVideoWithoutPopup();

    // Whether item is a pre-level booster, 3..6.
    static bool isPreLevelBooster(int item) { return PreLevelChoice::isPreLevelBooster(item); }
    // The flag of item; false for anything that is not a pre-level booster.
    static bool isSelected(int item) { return PreLevelChoice::isSelected(item); }
    // Sets the flag of item; anything that is not a pre-level booster changes nothing.
    static void setSelected(int item, bool selected) { PreLevelChoice::setSelected(item, selected); }
    // No booster chosen and none won in this popup. The popup does this when it is made, and also when
    // it closes without starting a level, so that a closed popup leaves no choice for a later level. A
    // booster won by a video is the player's: the stored one stays for the next level start.
    static void clearChoices() {
        isSelect = {};
        videoFinalBooster = -1;
    }
    // Back to a fresh process.
    static void resetStatics() { clearChoices(); }
    // The player may start a level: unlimited lives run or a life is left.
    static bool hasLife();

    static LayerLevelStart* create() { return engine::makeObject<LayerLevelStart>(); }
    // Out of line, where the handles' classes are complete.
    LayerLevelStart();
    bool init() override;
    ~LayerLevelStart() override;
    const char* typeName() const override { return "LayerLevelStart"; }

    // The level-lost dialog sets it right after making the popup: closing then returns to the map as
    // from a lost level.
    void setRetry(bool retry) { retry_ = retry; }
    bool isRetry() const { return retry_; }
    // The guide overlay that shows the booster guide; the main map hands in its own. A popup without
    // one shows no booster guide.
    void setGuide(LayerGuide* guide);
    LayerGuide* guide() const { return guide_.get(); }

    // Redraws the video button's booster, the four booster buttons and the unlimited panel.
    void refresh();
    void onTouch(engine::Widget* sender, engine::TouchEventType type);
    // "msg_video_watched": the roulette, when the video was asked for here.
    void onVideoWatched();
    // The roulette of a watched video, ending on the booster already won.
    void showVideoRoulette();

    int level() const { return level_; }
    int spinCounter() const { return spinCounter_; }
    bool isClosing() const { return closing_; }
    bool isStarting() const { return starting_; }
    bool isRouletteRunning() const { return rouletteRunning_; }
    // The video button has asked for its video; it asks no more while the popup lives.
    bool isVideoAsked() const { return videoAsked_; }
    // The button of a pre-level booster, or null.
    ItemBoosterButton* boosterButton(int item) const;
    engine::Node* boosterSlot(int item) const;
    engine::Node* root() const { return root_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* playButton() const { return playButton_; }
    engine::Node* videoPanel() const { return videoPanel_; }
    engine::Button* videoPlayButton() const { return videoPlayButton_; }
    engine::Button* videoButton() const { return videoButton_; }
    engine::Node* unlimitedPanel() const { return unlimitedPanel_; }
    engine::Node* unlimitedIcon(int n) const;
    engine::Text* unlimitedTimeLabel() const { return unlimitedTime_; }
    // The sprite frame that shows the booster of a spin count.
    static std::string boosterImageFor(int spin);

private:
    bool findNodes(engine::Node* root);
    void bindButton(engine::Button* button, int tag);
    void attachBoosterButtons(bool& allReady);
    void askForBoosterGuides();
    void startLevel();
    void openLivesRefill();
    void close();
    void setImage(engine::Node* image, int spin);
    void runRoulette(engine::Node* anchor);

    int level_ = 0;
    bool retry_ = false;
    engine::Ref<LayerGuide> guide_;
    int spinCounter_ = 0;
    // The booster the watched video won, as a spin count (0..3 for items 3..6).
    int videoPick_ = 0;
    std::array<engine::Ref<ItemBoosterButton>, kBoosterCount> buttons_;
    std::array<engine::Node*, kBoosterCount> slots_{};

    engine::Node* root_ = nullptr;
    engine::Ref<engine::Timeline> timeline_;
    engine::Button* closeButton_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Node* videoPanel_ = nullptr;
    engine::Button* videoPlayButton_ = nullptr;
    engine::Button* videoButton_ = nullptr;
    engine::Node* videoBoosterImage_ = nullptr;
    engine::Text* videoNote_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* boosterHint_ = nullptr;
    engine::Node* unlimitedPanel_ = nullptr;
    std::array<engine::Node*, kBoosterCount> unlimitedIcons_{};
    engine::Text* unlimitedTime_ = nullptr;
    engine::Node* rouletteImage_ = nullptr;

    // A press acts once: from the start of a level or of the close on the popup takes no press, and
    // none while the roulette spins (it starts the level itself).
    bool closing_ = false;
    bool starting_ = false;
    bool rouletteRunning_ = false;
    bool videoAsked_ = false;
};

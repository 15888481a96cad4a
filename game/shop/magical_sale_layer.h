#pragma once
// The magical sale: one offer whose bonus grows as the player wins levels. Stars won while the sale
// runs wait as pending stars; each time the layer opens with some, it pours them into a bar of three,
// lights the next of four stars and raises the sale's level by one (bonus 0, 60, 120, 150, 210 %). At
// level 4 the offer can be bought (store slot 30); its delivery grants the bundle, shows
// LayerMagicalSaleComplete and starts the progress again from zero.
//
// The state is the class's statics (four ints kept as text, loaded on first use); the layer is the
// sale's screen, opened by the map's layer switch, its icon and the auto-popup chain.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/effects.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/widgets.h"
#include "game/minigames/event_popup.h"

class NodeTournamentCountdown;

class MagicalSaleLayer : public EventPopup {
public:
    // Level, stars in the bar, pending stars and times shown, joined by "*".
    static constexpr const char* kConfigKey = "magical_sale_config";
    static constexpr int kStoreSlot = 30;

    static constexpr const char* kEndTimeKey = "magical_sale_endtime";
    static constexpr int kWindowSeconds = 172800;
    static constexpr int kEntryCount = 4;
    static constexpr int kTopLevel = 4;
    static constexpr int kBarSize = 3;
    // The bonus shown at each level.
    static constexpr std::array<int, kTopLevel + 1> kBonusPercent = {0, 60, 120, 150, 210};

    // Progress back to zero: four zero entries, saved.
    static void reset();

    // Level, bar stars, pending stars, times shown; empty until first loaded.
    static inline std::vector<int> configs;
    // Fields joined by "*"; fewer than two fields give none; padded with zeros to 4, a longer list cut
    // to 4. An entry outside its range is kept as stored and logged; the readers below clamp it.
    static void loadConfig();
    static void saveConfig();
    // Level 0..4 and bar stars 0..3 read clamped; pending stars read as at least 0.
    static int level();
    static int barStars();
    static int pendingStars();
    static void setPendingStars(int n);
    static void setLevel(int n);
    // The bonus of a level (clamped to 0..4), in percent.
    static int bonusPercent(int level);
    // Seconds until the stored end, or -1 when it has passed or lies more than one window ahead.
    static int secondsLeft();
    // Once per level, when the waiting stars would fill the bar. It does not look at the window: stars
    // only come in while the sale runs.
    static bool shouldShow();
    static void markShown();
    // One run of the layer's progress, decided and stored in one go: the level it started from, the bar
    // before and the stars the bar shows once filled.
    struct Pour {
        int fromLevel = 0;
        int barBefore = 0;
        int barShown = 0;
    };
    // False (nothing changes) while no star waits or the stored level is above 3. Otherwise stores the
    // level one higher and an empty bar, and the waiting stars as taken unless the bar was full.
    static bool pourPendingStars(Pour& out);
    // The end time as last read or set; -1 until first needed. The activity schedule sets it when it
    // starts the sale.
    static int32_t endTime;

    // --- the screen
    static constexpr int kNameId = 2808;
    static constexpr int kLayoutId = 2741;
    static constexpr int kEffectLayoutId = 2778;
    static constexpr int kFirstStarTimelineId = 2762;
    static constexpr int kStarSlots = 4;
    static constexpr const char* kCountdownLayout = "hundred/invention/shir_blouse.csb";
    static constexpr const char* kTextTable = "exciting_sales.csv";
    enum ButtonTag { kCloseTag = 0, kBuyTag = 1 };

    static MagicalSaleLayer* create() { return engine::makeObject<MagicalSaleLayer>(); }
    bool init() override;
    ~MagicalSaleLayer() override;
    const char* typeName() const override { return "MagicalSaleLayer"; }

    // Draws the stored state: level, bar, stars, state nodes, bonus and the buy button.
    void refresh();
    // Pours the pending stars into the bar and raises the level by one, once per build. The new state
    // is stored at once; the sequence of about five and a half seconds only shows it.
    void playProgress();
    // The countdown, every second.
    void tick();
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);
    // The bundle was delivered: the buy button may act again, and the screen shows the new state.
    void onPurchaseDelivered();

    bool isProgressRunning() const;
    bool isBuyLocked() const { return buyLocked_; }
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* buyButton() const { return buyButton_; }
    engine::Node* progressGroup() const { return progressGroup_; }
    engine::LoadingBar* bar() const { return bar_; }
    engine::Text* barLabel() const { return barLabel_; }
    engine::Text* closingText() const { return closingText_; }
    engine::Node* bonusGroup() const { return bonusGroup_; }
    engine::Text* percentLabel() const { return percentLabel_; }
    engine::Node* stateNode(int i) const { return stateNodes_[static_cast<std::size_t>(i)]; }
    // Slots 1..4.
    engine::Node* starSlot(int k) const { return stars_[static_cast<std::size_t>(k - 1)].slot; }
    engine::Timeline* starTimeline(int k) const { return stars_[static_cast<std::size_t>(k - 1)].timeline.get(); }
    engine::ParticleSystem* starParticle(int k) const { return stars_[static_cast<std::size_t>(k - 1)].particle; }
    engine::ParticleSystem* endParticle() const { return endParticle_; }
    NodeTournamentCountdown* countdown() const { return countdown_; }

private:
    struct StarSlot {
        engine::Node* slot = nullptr;
        engine::Ref<engine::Timeline> timeline;
        engine::ParticleSystem* particle = nullptr;
    };
    bool findChildren();
    void showBar(int stars);

    engine::Button* closeButton_ = nullptr;
    engine::Button* buyButton_ = nullptr;
    engine::Text* description_ = nullptr;
    engine::Node* titlePicture_ = nullptr;
    engine::Text* titleText_ = nullptr;
    std::array<engine::Node*, kTopLevel + 1> stateNodes_{};
    engine::Text* closingText_ = nullptr;
    engine::Node* progressGroup_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* barLabel_ = nullptr;
    engine::Text* barCaption_ = nullptr;
    std::array<StarSlot, kStarSlots> stars_{};
    engine::Node* bonusGroup_ = nullptr;
    engine::Text* percentLabel_ = nullptr;
    engine::Text* bonusCaption_ = nullptr;
    engine::Node* countdownHolder_ = nullptr;
    engine::ParticleSystem* endParticle_ = nullptr;
    NodeTournamentCountdown* countdown_ = nullptr;  // our child
};

// The thanks for the bought bundle, shown by the delivery of slot 30 over whatever screen is open. The
// delivery has granted the bundle already; the popup only shows.
class LayerMagicalSaleComplete : public EventPopup {
public:
    static constexpr int kLayoutId = 2780;
    static constexpr const char* kNodeName = "LayerMagicalSaleComplete";

    static LayerMagicalSaleComplete* create() { return engine::makeObject<LayerMagicalSaleComplete>(); }
    bool init() override;
    const char* typeName() const override { return "LayerMagicalSaleComplete"; }
    void onButtonTouch(engine::Widget* sender, engine::TouchEventType type);

    engine::Button* okButton() const { return okButton_; }

private:
    engine::Button* okButton_ = nullptr;
};

// The sale's entries: its purchase delivery (slot 30), its stars on the level-complete screen, its
// layer in the map's switch (ELayers 13) and its step in the auto-popup chain.
void registerMagicalSaleDelivery();
void registerMagicalSaleWinStars();
void registerMagicalSaleLayer();
void registerMagicalSaleChainStep();

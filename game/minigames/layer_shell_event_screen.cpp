// The shell event's screen: the tower, the four shells, the ghost and top panels, the reward bar and
// the three dialogs. Every press decides and stores its outcome at once (the pick through pickShell,
// the collect through the journal); the animations only show it.
#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "game/map/map_popups.h"
#include "game/minigames/layer_shell_event.h"
#include "game/services/display_helpers.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

// Turns a string table id into the name under which nodes, layouts and timelines are looked up.
// The k...Id constants below that go through it are table ids, not layout tags, so they have to
// match the table's entries.
std::string name(int id) { return getNameTableString(id); }

constexpr const char* kWhat = "shell event";
constexpr int kPanelId = 287;
constexpr int kDecorationId = 838;
constexpr int kDecorationTimelineId = 839;
constexpr int kStartPanelId = 840;
constexpr int kStartTextIds[3] = {841, 842, 828};
constexpr int kClimbPanelId = 844;
constexpr int kShellsId = 845;
constexpr int kShellId = 846;
// Used for two different buttons: the one inside each shell and the play button on the main panel.
// The lookups stay apart because each starts from its own parent node.
constexpr int kButtonId = 10;
constexpr int kPickedMarkId = 848;
constexpr int kShellHolderId = 849;
constexpr int kAnimatedShellId = 850;
constexpr int kShellLightId = 39;
constexpr int kShellContentId = 852;
constexpr int kRewardHolderId = 853;
constexpr int kTintId = 855;
constexpr int kGhostPanelId = 857;
constexpr int kGhostTextId = 842;
constexpr int kTreatButtonId = 859;
constexpr int kTreatLabelId = 860;
constexpr int kTreatCoinId = 906;
constexpr int kTreatPriceId = 907;
constexpr int kGiveUpButtonId = 861;
constexpr int kGiveUpLabelId = 862;
constexpr int kTopPanelId = 863;
constexpr int kTopHolderId = 36;
constexpr int kTopLightId = 268;
constexpr int kRewardBarId = 866;
constexpr int kRewardIconId = 908;
constexpr int kRewardCountId = 894;
constexpr int kCloseButtonId = 5;
constexpr int kStartLabelId = 869;
constexpr int kActiveLabelId = 870;
constexpr int kIdleLabelId = 871;
constexpr int kPriceNodeId = 872;
constexpr int kTicketCounterId = 873;
constexpr int kTowerId = 874;
constexpr int kMarkerId = 875;
constexpr int kFloorLightId = 876;
constexpr int kQuitDialogId = 877;
constexpr int kGiveUpDialogId = 885;
constexpr int kRewardDialogId = 895;
constexpr int kDialogTitleId = 347;
constexpr int kDialogMessageId = 882;
constexpr int kFirstButtonId = 883;
constexpr int kSecondButtonId = 884;
constexpr int kCollectButtonId = 900;
constexpr int kFloorEffectId = 902;
constexpr int kRewardEffectId = 904;
// Marks the one child that makeRewardIcon() keeps inside an icon, which is how rewardIconText()
// finds it. The reward lists also put kIconTag + kind, 100 to 112, on the icon itself; the two
// uses sit on different levels of the tree and do not clash.
constexpr int kIconTag = 100;

constexpr float kOpenDelay = 0.2f;
constexpr int kOpenTo = 75;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kCloseSeconds = 1.0f / 3.0f;
constexpr float kShellShowDelay = 0.5f;
constexpr float kShellIdleDelay = 0.4667f;
constexpr float kTopBarDelay = 0.9167f;
constexpr float kGhostLoopDelay = 1.0833f;
constexpr float kRewardArrivedSeconds = 0.9333f;
constexpr float kFloorEffectSeconds = 0.6667f;
// The moment the flying icon reaches the bar: 1.1167 + 0.5 = 1.6167 s after the pick. The reveal
// sequence waits the differences between steps, so step C follows 2 s later and step D 0.0833 s
// after that.
constexpr float kRevealStepB = LayerShellEvent::kRevealStepA + LayerShellEvent::kRevealMove;
constexpr int kBarSpacing = 70;
// Thirteen kinds fill a second row of seven icons. At 62 apart their centres span 372 units, where
// the usual 70 would need 420.
constexpr int kBarSpacingAll = 62;

// Accepts null, as do the two helpers below, because init() leaves a member null when the layout
// has no such node. Callers can then switch parts on and off without testing each pointer.
void showNode(engine::Node* n, bool on) {
    if (n) n->setVisible(on);
}

void enableWidget(engine::Widget* w, bool on) {
    if (w) w->setEnabled(on);
}

void playFrames(const engine::Ref<engine::Timeline>& t, int from, int to, bool loop) {
    if (t) t->gotoFrameAndPlay(from, to, loop);
}

// The text child of a dialog button.
void setButtonText(engine::Button* button, int textId) {
    if (!button) return;
    if (auto* text = engine::Layout::child<engine::Text>(button, "Text")) setLabelTextById(text, textId);
}

engine::Text* textOf(engine::Node* parent, int id) {
    return parent ? engine::Layout::child<engine::Text>(parent, name(id)) : nullptr;
}

// Counts the kinds with a positive count, not the shells banked: a bank with five coin shells and
// one rocket gives 2. This number decides whether the icons stand in one row or two.
int shownKinds(const LayerShellEvent::Bank& bank) {
    return static_cast<int>(std::count_if(bank.begin(), bank.end(), [](int32_t c) { return c > 0; }));
}

// Where a node of one parent lies in another's space.
engine::Vec2 positionIn(engine::Node* node, engine::Vec2 local, engine::Node* space) {
    // The two nodes may have different parents, so the point goes through world space. When a node
    // is missing the point comes back unchanged, still in its old space.
    if (!node || !space) return local;
    return space->convertToNodeSpace(node->convertToWorldSpace(local));
}

}  // namespace

LayerShellEvent* LayerShellEvent::openOnMap(engine::Node* parent, int z) {
    if (!parent) return nullptr;
    const std::string nodeName = name(kNodeNameId);
    if (auto* open = parent->getChildByName<LayerShellEvent>(nodeName)) {
        // A closing layer stays under its name until its closing frames have run. It takes no more
        // presses, so it is not handed back and a new layer is added beside it.
        if (!open->isClosing()) return open;
    }
    LayerShellEvent* layer = create();
    if (!layer) {
        TC_WARN("shell event: the layer could not be made");
        return nullptr;
    }
    parent->addChild(layer, z, nodeName);
    return layer;
}

// Builds the screen once: loads the layout, finds its nodes, wires the buttons and lets refresh()
// choose the panel from the stored floor. It fails without the layout or the main panel; other
// missing nodes leave null members. The node members are plain pointers into the tree under root_,
// while the timelines are held by Ref.
bool LayerShellEvent::init() {
    if (!Layer::init()) return false;
    PopupLayout layout;
    if (!loadPopupLayout(name(kLayoutId), kWhat, layout)) return false;
    engine::Node* panel = engine::Layout::child(layout.root, name(kPanelId));
    if (!panel) return false;
    root_ = layout.root;
    panel_ = panel;
    timeline_ = layout.timeline;
    addChild(root_);
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPause(0);
    const engine::Size size = layout.background->getContentSize();
    layout.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), size.width, size.height));
    runAfterDelay(this, [this] { playFrames(timeline_, 0, kOpenTo, false); }, kOpenDelay);
    // The opening frames bring the play button in, so a fresh layer can start a climb.
    runAfterDelay(
        this,
        [this] {
            // Runs 0.2 + 75 / 60 = 1.45 s after init() and undoes the hiding of the button at the
            // end of init(). The conditions matter because a stored ghost can have opened its
            // panel meanwhile, and the play button must stay hidden there.
            if (!revealing_ && !ghostPanelShown() && playButton_) playButton_->setVisible(true);
        },
        kOpenDelay + kOpenTo * kFrameSeconds);

    if (engine::Node* deco = engine::Layout::child(panel, name(kDecorationId))) {
        if (engine::Timeline* t = engine::Layout::loadTimeline(name(kDecorationTimelineId))) {
            deco->runAction(t);
            t->gotoFrameAndPlay(0, 120, true);
        }
    }

    startPanel_ = engine::Layout::child(panel, name(kStartPanelId));
    for (std::size_t i = 0; i < startTexts_.size(); ++i) startTexts_[i] = textOf(startPanel_, kStartTextIds[i]);
    setLabelTextByIdStyled(dynamic_cast<engine::Text*>(startTexts_[0]), 241, 2);
    setLabelTextByIdStyled(dynamic_cast<engine::Text*>(startTexts_[1]), 242, 3);
    setLabelTextByIdStyled(dynamic_cast<engine::Text*>(startTexts_[2]), 243, 2);

    climbPanel_ = engine::Layout::child(panel, name(kClimbPanelId));
    shellsNode_ = climbPanel_ ? engine::Layout::child(climbPanel_, name(kShellsId)) : nullptr;
    for (int i = 0; i < kShellCount && shellsNode_; ++i) {
        const auto s = static_cast<std::size_t>(i);
        std::string shellName = name(kShellId);
        // The layout numbers its shells from 1, while the code counts from 0: shell index 0 is the
        // node whose name ends in 1.
        shellName += std::to_string(i + 1);
        engine::Node* shell = engine::Layout::child(shellsNode_, shellName);
        if (!shell) continue;
        shellNodes_[s] = shell;
        if ((shellButtons_[s] = engine::Layout::child<engine::Button>(shell, name(kButtonId)))) {
            // onShellButton() reads this tag back as the pick, so it has to equal the index into
            // shells_, shellTimelines_ and the other per-shell arrays.
            shellButtons_[s]->setTag(i);
            shellButtons_[s]->addTouchEventListener(
                [this](engine::Widget* w, engine::TouchEventType t) { onShellButton(w, t); });
        }
        if ((pickedMarks_[s] = engine::Layout::child(shell, name(kPickedMarkId)))) pickedMarks_[s]->setVisible(false);
        shellHolders_[s] = engine::Layout::child(shell, name(kShellHolderId));
        engine::Node* animated = engine::Layout::loadNode(name(kAnimatedShellId));
        if (!animated || !shellHolders_[s]) continue;
        shellHolders_[s]->addChild(animated);
        // Each shell gets a timeline of its own, because the picked shell opens first and the
        // other three follow in revealStepB().
        if ((shellTimelines_[s] = engine::Layout::loadTimeline(name(kAnimatedShellId)))) {
            animated->runAction(shellTimelines_[s].get());
            shellTimelines_[s]->gotoFrameAndPause(0);
        }
        shellHighlights_[s] = engine::Layout::child(animated, name(kShellLightId));
        engine::Node* content = engine::Layout::child(animated, name(kShellContentId));
        // The member first held the outer node that carries the animated shell; from here it means
        // the inner node that receives the reward icon. onShellButton() clears all children of
        // this holder, so leaving it on the outer node would remove the animated shell with them.
        shellHolders_[s] = content ? engine::Layout::child(content, name(kRewardHolderId)) : nullptr;
        shellTints_[s] = content ? engine::Layout::child(content, name(kTintId)) : nullptr;
    }

    ghostPanel_ = climbPanel_ ? engine::Layout::child(climbPanel_, name(kGhostPanelId)) : nullptr;
    if (ghostPanel_) {
        setLabelTextByIdStyled(textOf(ghostPanel_, kGhostTextId), 244, 3);
        if ((treatButton_ = engine::Layout::child<engine::Button>(ghostPanel_, name(kTreatButtonId)))) {
            treatButton_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onTreatButton(w, t); });
            setLabelTextById(textOf(treatButton_, kTreatLabelId), 246);
            treatCoin_ = engine::Layout::child(treatButton_, name(kTreatCoinId));
            treatPrice_ = textOf(treatButton_, kTreatPriceId);
        }
        if ((giveUpButton_ = engine::Layout::child<engine::Button>(ghostPanel_, name(kGiveUpButtonId)))) {
            giveUpButton_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onGiveUpButton(w, t); });
            setLabelTextById(textOf(giveUpButton_, kGiveUpLabelId), 245);
        }
    }
    topPanel_ = climbPanel_ ? engine::Layout::child(climbPanel_, name(kTopPanelId)) : nullptr;
    if (engine::Node* holder = topPanel_ ? engine::Layout::child(topPanel_, name(kTopHolderId)) : nullptr) {
        if (engine::Node* light = engine::Layout::child(holder, name(kTopLightId)))
            light->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360)));
    }

    rewardBar_ = engine::Layout::child(panel, name(kRewardBarId));
    // One hidden icon is made for each kind up front. refreshRewardBar() later only shows, places
    // and labels these, so their index in barIcons_ has to stay the reward kind.
    for (int k = 0; k < kRewardKinds && rewardBar_; ++k) {
        engine::Node* icon = makeRewardIcon(k);
        if (!icon) continue;
        icon->setVisible(false);
        icon->setScale(0.9f);
        rewardBar_->addChild(icon);
        barIcons_[static_cast<std::size_t>(k)] = icon;
    }

    if ((closeButton_ = engine::Layout::child<engine::Button>(panel, name(kCloseButtonId))))
        closeButton_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onCloseButton(w, t); });
    if ((playButton_ = engine::Layout::child<engine::Button>(panel, name(kButtonId)))) {
        playButton_->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onPlayButton(w, t); });
        startLabel_ = textOf(playButton_, kStartLabelId);
        activeLabel_ = textOf(playButton_, kActiveLabelId);
        idleLabel_ = textOf(playButton_, kIdleLabelId);
        setLabelTextById(dynamic_cast<engine::Text*>(startLabel_), 247);
        setLabelTextById(dynamic_cast<engine::Text*>(activeLabel_), 248);
        setLabelTextById(dynamic_cast<engine::Text*>(idleLabel_), 248);
        if ((priceNode_ = engine::Layout::child(playButton_, name(kPriceNodeId))))
            priceNodeText_ = engine::Layout::child<engine::Text>(priceNode_, "text");
        if ((ticketCounter_ = engine::Layout::child(playButton_, name(kTicketCounterId))))
            ticketText_ = engine::Layout::child<engine::Text>(ticketCounter_, "Text");
    }

    if ((tower_ = engine::Layout::child<engine::ScrollView>(panel, name(kTowerId)))) {
        tower_->setScrollBarWidth(0);
        engine::Node* inner = tower_->getInnerContainer();
        marker_ = engine::Layout::child(inner, name(kMarkerId));
        for (int i = 0; i <= kTopFloor; ++i) {
            const auto f = static_cast<std::size_t>(i);
            // Floors count from 0 and the layout's items from 1, so floor 0 is item 1 and floor 29
            // is item 30.
            floorItems_[f] = engine::Layout::child(inner, TextFormatter::numbered("Item", i + 1));
            floorLights_[f] = floorItems_[f] ? engine::Layout::child(floorItems_[f], name(kFloorLightId)) : nullptr;
        }
    }

    // Has to come before refresh(), which fills the bar from rewards_. It also protects the stored
    // bank: the next pick writes rewards_ back as a whole, so an unloaded bank would replace the
    // saved counts with one new reward.
    loadRewards();
    playSoundEffect("aad_met_back");
    refresh();
    // A ghost found before the layer went stays in the way: treat or give up.
    if (ghostFound() && floor() >= 0) showGhostPanel();
    // Comes after refresh(), which shows the button. It stays hidden through the opening until a
    // delayed call shows it, either the one above or, on the top floor, the one set by refresh().
    showNode(playButton_, false);
    return true;
}

void LayerShellEvent::show() {
    setVisible(true);
    playFrames(timeline_, 0, 40, false);
}

bool LayerShellEvent::isAnimating() const {
    const auto playing = [](const engine::Ref<engine::Timeline>& t) { return t && t->isPlaying(); };
    return revealing_ || collecting_ || closing_ || playing(dialogTimeline_) || playing(rewardTimeline_);
}

bool LayerShellEvent::ghostPanelShown() const {
    // Both flags are needed. After a give-up refresh() hides climbPanel_ but leaves ghostPanel_
    // marked visible inside it, so the panel's own flag would still report a ghost.
    return ghostPanel_ && ghostPanel_->isVisible() && climbPanel_ && climbPanel_->isVisible();
}

engine::Button* LayerShellEvent::dialogButton(int tag) const {
    // The quit and give-up dialogs open under the same node name, so each tag except collect is
    // looked up there.
    const char* dialog = tag == kCollectTag ? kRewardDialogName : kQuitDialogName;
    engine::Node* root = getChildByName(dialog);
    engine::Node* panel = root ? root->getChildByName(name(kPanelId)) : nullptr;
    if (!panel) return nullptr;
    for (int id : {kFirstButtonId, kSecondButtonId, kCollectButtonId}) {
        auto* b = panel->getChildByName<engine::Button>(name(id));
        // The id alone is not enough: the first button carries kQuitTag in one dialog and
        // kGiveUpTag in the other. Asking for the tag of the dialog that is not open gives null.
        if (b && b->getTag() == tag) return b;
    }
    return nullptr;
}

// --- reward icons and the bar

engine::Node* LayerShellEvent::makeRewardIcon(int kind) {
    // The ghost, kind 13, is allowed here although it has no bank slot, because an opened shell
    // must be able to show it.
    if (kind < 0 || kind > kGhostKind) return nullptr;
    engine::Node* icon = engine::Layout::loadNode(name(kRewardIconId));
    if (!icon) return nullptr;
    const std::string keep = TextFormatter::numbered("Node", kind + 1);
    // Walks a copy of the child list, since removeFromParent() changes the icon's own list during
    // the loop. The layout holds a child for each kind, and all but the one numbered kind + 1 are
    // dropped.
    const std::vector<engine::Node*> children = icon->getChildren();
    for (engine::Node* child : children) {
        if (child->getName() == keep) {
            child->setTag(kIconTag);
        } else {
            child->setTag(0);
            child->removeFromParent();
        }
    }
    return icon;
}

engine::Text* LayerShellEvent::rewardIconText(engine::Node* icon) {
    engine::Node* node = icon ? icon->getChildByTag(kIconTag) : nullptr;
    return node ? engine::Layout::child<engine::Text>(node, name(kRewardCountId)) : nullptr;
}

engine::Vec2 LayerShellEvent::rewardSlotPosition(int i, int s, int c, int n) {
    // Half a step that centres a row with an even number of icons. With n = 4 and s = 70 the x
    // values are -105, -35, 35 and 105; with n = 3 no shift is needed and they are -70, 0 and 70.
    const int even = n % 2 == 0 ? s / 2 : 0;
    if (n <= 6) return {static_cast<float>((i - n / 2) * s + even), -257.0f};
    // Above six kinds the first six fill the upper row. For n = 8 and s = 70 this gives x from
    // -175 to 175, and the remaining two land at -35 and 35 below. c raises this row and lowers
    // the other by the same amount: 20 gives y = -202 and -312.
    if (i <= 5) return {static_cast<float>((i - n / 2) * s + ((n - 6) * s) / 2 + even), static_cast<float>(c - 222)};
    return {static_cast<float>((i - 6 - (n - 6) / 2) * s + even), static_cast<float>(-292 - c)};
}

engine::Vec2 LayerShellEvent::rewardSlotPosition(int index, int spacing, int rowOffset) const {
    return rewardSlotPosition(index, spacing, rowOffset, shownKinds(rewards_));
}

void LayerShellEvent::refreshRewardBar(bool top) {
    // The argument lets a caller hold back the top's coins. The pick from floor 28 stores floor 29
    // at once, but revealStepB() passes false, so the 100000 appears when refresh() later passes
    // true.
    const bool atTop = top && floor() >= kTopFloor;
    const Bank bank = shownBank(rewards_, atTop);
    const int n = shownKinds(bank);
    const bool all = n == kRewardKinds;
    int j = 0;
    for (int k = 0; k < kRewardKinds; ++k) {
        engine::Node* icon = barIcons_[static_cast<std::size_t>(k)];
        const int count = bank[static_cast<std::size_t>(k)];
        if (!icon) continue;
        if (count <= 0) {
            icon->setVisible(false);
            continue;
        }
        icon->setVisible(true);
        // Which icons appear follows the adjusted bank, but the text comes from rewards_. At the
        // top without a coin shell the adjusted count is 1, and using it here would read 101500
        // instead of 100000.
        const std::string text = entryText(rewards_, k, atTop);
        if (engine::Text* label = rewardIconText(icon)) setLabelText(label, text);
        icon->setScale(all ? 0.8f : 0.9f);
        icon->setPosition(rewardSlotPosition(j, all ? kBarSpacingAll : kBarSpacing, 0, n));
        // Counts shown icons only, so kinds with nothing banked leave no gap in the bar.
        ++j;
    }
}

// --- the tower

float LayerShellEvent::towerScrollY(int b) {
    if (b <= 7) return 0.0f;
    if (b >= 23) return -568.57f;
    // Between the two ends the tower moves 35.21 units a floor: floor 8 gives -70.42 and floor 22
    // gives -563.36. Floors up to 7 and from 23 use the fixed ends above.
    return static_cast<float>(6 - b) * 35.21f;
}

void LayerShellEvent::scrollTowerTo(int f) {
    if (tower_) tower_->setInnerContainerPosition({0, towerScrollY(f)});
}

void LayerShellEvent::showOnlyHighlight(int f) {
    // A floor of -1 matches no index and so turns all the lights off, which refresh() uses when no
    // climb is under way.
    for (int i = 0; i <= kTopFloor; ++i) showNode(floorLights_[static_cast<std::size_t>(i)], i == f);
}

void LayerShellEvent::placeMarkerAt(int f) {
    engine::Node* item = floorItem(f);
    if (marker_ && item) marker_->setPositionY(item->getPositionY());
}

// Sets the whole screen from the stored floor: the start panel below 0, the four shells on floors
// 0 to 28, the top panel on 29. Because it reads the store and not the last screen state, it
// serves after opening, a start, a treat, a give-up and a collect alike. It does not bring back a
// ghost panel; init() does that separately.
void LayerShellEvent::refresh() {
    const int stored = floor();
    if (stored < 0) {
        if (startPanel_) {
            // Drops a sequence left from an earlier refresh, which could otherwise show the panel
            // before the new half second is over.
            startPanel_->stopAllActions();
            startPanel_->setVisible(false);
            startPanel_->runAction(engine::Sequence::create({
                engine::DelayTime::create(0.5f),
                engine::Show::create(),
                engine::CallFunc::create([this] {
                    for (engine::Node* t : startTexts_) {
                        if (!t) continue;
                        const float scale = t->getScaleX();
                        t->setScale(0);
                        t->runAction(engine::ScaleTo::create(0.2f, scale));
                    }
                }),
            }));
        }
        showNode(climbPanel_, false);
        showNode(playButton_, true);
        enableWidget(playButton_, true);
        showNode(ticketCounter_, true);
        showNode(ticketText_, true);
        showNode(activeLabel_, false);
        showNode(idleLabel_, false);
        showOnlyHighlight(-1);
        // With no climb the tower rests at its upper end, the marker stands on the top floor and
        // no floor is lit.
        if (tower_) tower_->setInnerContainerPosition({0, -572.0f});
        placeMarkerAt(kTopFloor);
        const int tickets = ticketCount();
        // Ten tickets pay for the whole climb, so the price is hidden. With 7 tickets the counter
        // reads 7 and the price is 3 x 2000 = 6000.
        if (tickets >= kTicketsForClimb) {
            showNode(priceNode_, false);
            if (ticketCounter_) ticketCounter_->setPositionX(118);
            if (ticketText_) setLabelText(ticketText_, "10");
            showNode(startLabel_, false);
        } else {
            showNode(priceNode_, true);
            if (ticketCounter_) ticketCounter_->setPositionX(50);
            if (ticketText_) setLabelText(ticketText_, std::to_string(tickets));
            if (priceNodeText_) setLabelText(priceNodeText_, std::to_string(startCost()));
            showNode(startLabel_, true);
        }
        return;
    }
    const int f = std::min(stored, kTopFloor);
    showNode(startPanel_, false);
    showNode(climbPanel_, true);
    showNode(playButton_, true);
    // On floor 0 nothing has been banked and canCollect() is false, so the button is shown but
    // cannot be pressed. From floor 1 it offers quitting and collecting.
    enableWidget(playButton_, stored > 0);
    showNode(activeLabel_, stored > 0);
    showNode(startLabel_, false);
    showNode(idleLabel_, true);
    showNode(priceNode_, false);
    showNode(ticketCounter_, false);
    showOnlyHighlight(f);
    placeMarkerAt(f);
    scrollTowerTo(f);
    for (int i = 0; i < kShellCount; ++i) {
        engine::Node* shell = shellNodes_[static_cast<std::size_t>(i)];
        if (!shell) continue;
        shell->stopAllActions();
        shell->setVisible(false);
        // The callbacks capture their own reference to this timeline, which may be empty;
        // playFrames() allows for that. The wait between them, 0.4667 s, is the length of frames 0
        // to 28 at 60 a second, so the idle loop starts as the entrance ends.
        engine::Ref<engine::Timeline> t = shellTimelines_[static_cast<std::size_t>(i)];
        shell->runAction(engine::Sequence::create({
            engine::DelayTime::create(kShellShowDelay),
            engine::Show::create(),
            engine::CallFunc::create([t] { playFrames(t, 0, 28, false); }),
            engine::DelayTime::create(kShellIdleDelay),
            engine::CallFunc::create([t] { playFrames(t, 28, 188, true); }),
        }));
    }
    if (f < kTopFloor) {
        showNode(shellsNode_, true);
        showNode(ghostPanel_, false);
        showNode(topPanel_, false);
        refreshRewardBar(false);
        return;
    }
    showNode(shellsNode_, false);
    showNode(ghostPanel_, false);
    showNode(topPanel_, true);
    playFrames(timeline_, 130, 209, false);
    playSoundEffect("aad_jit_meeting");
    // On the top floor the bar is left as it was until this call, which then adds the coin entry
    // with the top's 100000.
    runAfterDelay(
        this,
        [this] {
            refreshRewardBar(true);
            showNode(playButton_, true);
        },
        kTopBarDelay);
}

// --- a pick and its reveal

void LayerShellEvent::onShellButton(engine::Widget* sender, engine::TouchEventType type) {
    // Presses are refused while a reveal, the closing or a collect runs. This matters because
    // pickShell() stores its result at once, so a second press during the animation would play
    // another floor.
    if (!buttonReleased(sender, type) || revealing_ || closing_ || collecting_) return;
    const int f = floor();
    if (f < 0 || f >= kTopFloor || ghostFound()) return;
    const int p = sender->getTag();
    // Taken before pickShell(), which stores the next floor on a reward. revealStepA() needs the
    // old one to start the marker from.
    shownFloor_ = f;
    Draw draw;
    if (!pickShell(p, draw)) return;
    // Kept as a member because the reveal steps run from delayed callbacks, long after the local
    // draw is gone.
    lastDraw_ = draw;
    revealing_ = true;
    enableWidget(playButton_, false);
    showNode(activeLabel_, false);
    showNode(idleLabel_, true);
    playSoundEffect("aad_his_american");
    for (int i = 0; i < kShellCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        if (engine::Node* holder = shellHolders_[s]) {
            holder->removeAllChildren();
            // All four shells are filled now, including the ghost's, though three stay shut until
            // revealStepB() opens them.
            if (engine::Node* icon = makeRewardIcon(draw.shells[s])) {
                icon->setPosition(0, 30);
                icon->setScale(0.7f);
                holder->addChild(icon);
            }
        }
        if (shellTints_[s]) shellTints_[s]->setColor(engine::Color3B(255, 255, 255));
    }
    const auto ps = static_cast<std::size_t>(p);
    playFrames(shellTimelines_[ps], 188, 405, false);

    // Finds the slot the reward will take: the number of banked kinds that come before it. With
    // kinds 0 and 3 banked and kind 5 picked, j is 2. For a ghost it counts all banked kinds, but
    // that icon stays hidden.
    int j = 0;
    for (int k = 0; k < kRewardKinds; ++k)
        if ((draw.ghost() || k < draw.kind) && rewards_[static_cast<std::size_t>(k)] > 0) ++j;
    engine::Node* flying = shellsNode_ ? makeRewardIcon(draw.kind) : nullptr;
    if (flying) {
        shellsNode_->addChild(flying, 10);
        if (shellNodes_[ps]) flying->setPosition(shellNodes_[ps]->getPosition());
        flying->setVisible(false);
        // The bank already holds the pick, so the one-row or two-row layout used here counts a
        // newly won kind. The slot is given in the bar's space and has to be converted, because
        // the icon flies as a child of shellsNode_.
        const engine::Vec2 target = positionIn(rewardBar_, rewardSlotPosition(j, kBarSpacing, 0), shellsNode_);
        // This sequence is the clock of the whole reveal and runs for a ghost too, with the icon
        // kept invisible. Its steps stop with the node, so RemoveSelf has to stay last: removed
        // earlier, the icon would take revealStepD() with it and revealing_ would stay set.
        flying->runAction(engine::Sequence::create({
            engine::DelayTime::create(kRevealStepA),
            engine::CallFunc::create([this, flying] {
                if (!lastDraw_.ghost()) flying->setVisible(true);
                revealStepA();
            }),
            engine::MoveTo::create(kRevealMove, target),
            engine::Hide::create(),
            engine::CallFunc::create([this] { revealStepB(); }),
            engine::DelayTime::create(kRevealStepC - kRevealStepB),
            engine::CallFunc::create([this] { revealStepC(); }),
            engine::DelayTime::create(kRevealSeconds - kRevealStepC),
            engine::CallFunc::create([this] { revealStepD(); }),
            engine::RemoveSelf::create(),
        }));
    } else {
        TC_WARN("shell event: no flying reward; the pick is shown at once");
        revealStepA();
        revealStepB();
        revealStepC();
        revealStepD();
    }
    for (int i = 0; i < kShellCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        enableWidget(shellButtons_[s], false);
        showNode(shellHighlights_[s], false);
    }
    if (!draw.ghost()) showNode(shellHighlights_[ps], true);
    enableWidget(closeButton_, false);
}

// Starts the marker's climb as the icon leaves for the bar. A ghost pick only plays its sound,
// since the stored floor did not change.
void LayerShellEvent::revealStepA() {
    if (lastDraw_.ghost()) {
        playSoundEffect("aad_geo_data_bound");
        return;
    }
    // The floor was advanced at the pick; the marker shows the climb now.
    placeMarkerAt(shownFloor_);
    const int to = std::min(floor(), kTopFloor);
    engine::Node* item = floorItem(to);
    if (marker_ && item) {
        // Ends a move that may still be running, so two moves do not pull the marker to different
        // floors.
        marker_->stopAllActions();
        marker_->runAction(engine::Sequence::create({
            engine::MoveTo::create(kRevealMove, {marker_->getPositionX(), item->getPositionY()}),
            engine::CallFunc::create([item] {
                if (engine::Node* effect = engine::Layout::loadNode(name(kFloorEffectId))) {
                    effect->setPosition(36, 15);
                    effect->setScale(0.39f);
                    item->addChild(effect);
                    if (engine::Timeline* t = engine::Layout::loadTimeline(name(kFloorEffectId))) {
                        effect->runAction(t);
                        // The loop flag is set, but 0.6667 s is 40 frames at 60 a second, so the
                        // effect is removed after about one pass.
                        t->gotoFrameAndPlay(0, 40, true);
                    }
                    effect->runAction(engine::Sequence::create(
                        {engine::DelayTime::create(kFloorEffectSeconds), engine::RemoveSelf::create()}));
                }
            }),
            engine::DelayTime::create(0.2f),
            engine::CallFunc::create([this, to] {
                // Cuts the height to a whole number, for example 512.7 to 512. The tower is
                // scrolled only now, after the marker's move and a pause of 0.2 s.
                marker_->setPositionY(static_cast<float>(static_cast<int>(marker_->getPositionY())));
                scrollTowerTo(to);
            }),
        }));
    }
    showOnlyHighlight(to);
}

// Runs when the flying icon has reached the bar: the bar takes in the new count, and the three
// shells not picked open in grey. After a ghost the bar effect is skipped but the other shells
// still open.
void LayerShellEvent::revealStepB() {
    if (!lastDraw_.ghost() && rewardBar_) {
        playSoundEffect("aad_she_triangulation");
        if (engine::Node* effect = engine::Layout::loadNode(name(kRewardEffectId))) {
            // Counts the banked kinds before the picked one, as onShellButton() does, so that the
            // effect lands on the slot the icon flew to.
            int j = 0;
            for (int k = 0; k < lastDraw_.kind; ++k)
                if (rewards_[static_cast<std::size_t>(k)] > 0) ++j;
            effect->setPosition(rewardSlotPosition(j, kBarSpacing, 0) + engine::Vec2(2, -15));
            effect->setScale(0.5f);
            rewardBar_->addChild(effect, 11);
            if (engine::Timeline* t = engine::Layout::loadTimeline(name(kRewardEffectId))) {
                effect->runAction(t);
                // Frames 0 to 56 last 0.9333 s, the same time after which the effect removes
                // itself.
                t->gotoFrameAndPlay(0, 56, true);
            }
            effect->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kRewardArrivedSeconds), engine::RemoveSelf::create()}));
        }
    }
    refreshRewardBar(false);
    for (int i = 0; i < kShellCount; ++i) {
        // The picked shell has been open since the press; starting its frames again would make it
        // open twice.
        if (i == lastDraw_.pick) continue;
        const auto s = static_cast<std::size_t>(i);
        playFrames(shellTimelines_[s], 188, 405, false);
        if (shellTints_[s]) shellTints_[s]->setColor(engine::Color3B(127, 127, 127));
    }
}

void LayerShellEvent::revealStepC() {
    // After a ghost the shells are hidden behind the ghost panel, so their closing frames are left
    // out.
    if (lastDraw_.ghost()) {
        showGhostPanel();
        return;
    }
    for (int i = 0; i < kShellCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        playFrames(shellTimelines_[s], 425, 430, false);
        if (shellTints_[s]) shellTints_[s]->setColor(engine::Color3B(255, 255, 255));
    }
}

// Called at the end of a ghost reveal and by init() when the store still holds a found ghost. It
// changes the screen only; the stored ghost is cleared by a treat or a give-up.
void LayerShellEvent::showGhostPanel() {
    showNode(shellsNode_, false);
    showNode(ghostPanel_, true);
    showNode(topPanel_, false);
    showNode(playButton_, false);
    playFrames(timeline_, 50, 115, false);
    if (ghostPanel_) {
        // Removes the pending start of an earlier loop. The first run covers frames 50 to 115,
        // which is 65 frames or 1.0833 s, and the loop from 55 takes over exactly then.
        ghostPanel_->stopAllActions();
        ghostPanel_->runAction(engine::Sequence::create({
            engine::DelayTime::create(kGhostLoopDelay),
            engine::CallFunc::create([this] { playFrames(timeline_, 55, 115, true); }),
        }));
    }
    const int price = treatPrice();
    if (treatPrice_) {
        setLabelText(treatPrice_, std::to_string(price));
        // A price of 0, as for the first treat of a climb, is a single digit, so the text and the
        // coin beside it sit further right than for a price such as 15000.
        treatPrice_->setPositionX(price == 0 ? 130.52f : 80.22f);
    }
    if (treatCoin_) treatCoin_->setPositionX(price == 0 ? 90.5f : 50.8f);
}

void LayerShellEvent::revealStepD() {
    // Opens the screen for presses again. After a ghost the play button stays hidden, but this
    // flag must fall all the same, or the treat and give-up buttons would refuse their presses.
    revealing_ = false;
    for (int i = 0; i < kShellCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        playFrames(shellTimelines_[s], 28, 188, true);
        enableWidget(shellButtons_[s], true);
    }
    enableWidget(closeButton_, true);
    if (!lastDraw_.ghost()) {
        showNode(playButton_, true);
        enableWidget(playButton_, true);
        showNode(startLabel_, false);
        showNode(activeLabel_, true);
        showNode(idleLabel_, false);
    }
    // True only on floor 29, where the shells have to give way to the top panel. Below it the
    // screen is already right for the next pick.
    if (floor() > kTopFloor - 1) refresh();
}

// --- the other buttons

void LayerShellEvent::onTreatButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!sender) return;
    // Tints the button itself: darker while held, white again on release or cancel. Only a release
    // goes on to the purchase.
    switch (type) {
        case engine::TouchEventType::Began: sender->setColor(engine::Color3B(180, 180, 180)); return;
        case engine::TouchEventType::Cancelled: sender->setColor(engine::Color3B(255, 255, 255)); return;
        case engine::TouchEventType::Ended: sender->setColor(engine::Color3B(255, 255, 255)); break;
        default: return;
    }
    if (revealing_ || closing_ || collecting_ || !ghostPanelShown()) return;
    playSoundEffect("aad_lit_thirsty");
    // With too few coins buyTreat() has already asked for the coin store, so the ghost panel stays
    // as it is and the player can try again.
    if (buyTreat() != TreatResult::Bought) return;
    showNode(shellsNode_, true);
    showNode(ghostPanel_, false);
    showNode(playButton_, true);
    showNode(topPanel_, false);
    // Without this the delayed call from showGhostPanel() could still start the ghost's loop on
    // the main timeline after the panel has gone.
    if (ghostPanel_) ghostPanel_->stopAllActions();
    refresh();
}

void LayerShellEvent::onGiveUpButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type) || revealing_ || closing_ || collecting_) return;
    playSoundEffect("aad_lit_thirsty");
    // Nothing is lost at this press. The bank is given up in onDialogButton(), once the dialog's
    // first button is pressed.
    showGiveUpDialog();
}

void LayerShellEvent::closeLayer(bool postCheck) {
    if (closing_) return;
    // Set before the closing frames start. The layer stays in the tree for another third of a
    // second, and this flag is what makes its buttons refuse presses and openOnMap() pass it over.
    closing_ = true;
    playFrames(timeline_, 520, 535, false);
    if (postCheck)
        closeChainPopupAfter(this, kCloseSeconds);
    else
        runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
}

void LayerShellEvent::onCloseButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type) || revealing_ || closing_ || collecting_) return;
    playSoundEffect("aad_far_if");
    // Without a climb there is nothing to lose, so the layer closes directly. Otherwise a dialog
    // asks first: the give-up one while a ghost waits, the quit one on other floors.
    if (floor() < 0) {
        closeLayer(true);
        return;
    }
    if (ghostPanelShown())
        showGiveUpDialog();
    else
        showQuitDialog();
}

void LayerShellEvent::onPlayButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type) || revealing_ || closing_ || collecting_) return;
    playSoundEffect("aad_lit_thirsty");
    // One button has three roles, chosen by the stored floor: it starts a climb below 0, opens the
    // reward dialog on 29 and the quit dialog between. If the start fails for lack of coins the
    // screen is left unchanged.
    if (floor() < 0) {
        if (startClimb() == StartResult::Started) refresh();
        return;
    }
    if (topReached()) {
        showRewardDialog();
        return;
    }
    // The label is shown from floor 1 and hidden during a reveal, so it also tells whether
    // quitting with rewards is on offer.
    if (activeLabel_ && activeLabel_->isVisible()) showQuitDialog();
}

// --- the dialogs

engine::Node* LayerShellEvent::openDialog(int layoutId, const char* nodeName, engine::Ref<engine::Timeline>& timeline) {
    // One of a name at a time: a second press while one is open adds none.
    if (getChildByName(nodeName)) return nullptr;
    PopupLayout layout;
    if (!loadPopupLayout(name(layoutId), kWhat, layout)) return nullptr;
    engine::Node* panel = engine::Layout::child(layout.root, name(kPanelId));
    if (!panel) return nullptr;
    addChild(layout.root, 1, nodeName);
    if (isTallScreen()) layout.root->setPositionY(layout.root->getPositionY() + 80);
    const engine::Size size = layout.background->getContentSize();
    layout.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), size.width, size.height));
    // The caller chooses which member keeps the timeline. The reward dialog has its own, so
    // opening it does not replace the one of the quit or give-up dialog.
    timeline = layout.timeline;
    layout.root->runAction(timeline.get());
    timeline->gotoFrameAndPlay(0, 20, false);
    playSoundEffect("aad_met_back");
    return panel;
}

void LayerShellEvent::listRewards(engine::Node* panel, int spacing, float scale, engine::Vec2 offset) {
    const bool top = topReached();
    const Bank bank = shownBank(rewards_, top);
    const int n = shownKinds(bank);
    int j = 0;
    for (int k = 0; k < kRewardKinds; ++k) {
        const int count = bank[static_cast<std::size_t>(k)];
        if (count <= 0) continue;
        engine::Node* icon = makeRewardIcon(k);
        if (!icon) continue;
        // Replaces the icon's own tag with its kind, so collectPressed() can find it later. The
        // text lookup below still works, because it searches for kIconTag among the icon's
        // children.
        icon->setTag(kIconTag + k);
        icon->setScale(scale);
        // The 20 spreads the two rows further apart than in the bar, and the offset lifts them
        // into the dialog. For the reward dialog's offset of 300 the rows lie at y = 98 and -12.
        icon->setPosition(rewardSlotPosition(j, spacing, 20, n) + offset);
        const std::string text = entryText(rewards_, k, top);
        if (engine::Text* label = rewardIconText(icon)) setLabelText(label, text);
        panel->addChild(icon);
        ++j;
    }
}

void LayerShellEvent::showQuitDialog() { openConfirmDialog(kQuitDialogId, 253, kQuitTag); }

engine::Node* LayerShellEvent::openConfirmDialog(int layoutId, int messageTextId, int firstTag) {
    // Both confirm dialogs use one node name and one timeline, so they cannot be open together and
    // one removeDialog() call serves either.
    engine::Node* panel = openDialog(layoutId, kQuitDialogName, dialogTimeline_);
    if (!panel) return nullptr;
    setLabelTextById(textOf(panel, kDialogTitleId), 250);
    setLabelTextByIdStyled(textOf(panel, kDialogMessageId), messageTextId, 2);
    const auto handler = [this](engine::Widget* w, engine::TouchEventType t) { onDialogButton(w, t); };
    // The first button acts (quit or give up), the second goes back to the climb.
    if (auto* b = engine::Layout::child<engine::Button>(panel, name(kFirstButtonId))) {
        b->setTag(firstTag);
        b->addTouchEventListener(handler);
        setButtonText(b, 251);
    }
    if (auto* b = engine::Layout::child<engine::Button>(panel, name(kSecondButtonId))) {
        b->setTag(kBackTag);
        b->addTouchEventListener(handler);
        setButtonText(b, 252);
    }
    return panel;
}

void LayerShellEvent::showGiveUpDialog() {
    // Shares its handler with the quit dialog; the tag alone makes the first button give up
    // instead of leading on to the rewards.
    engine::Node* panel = openConfirmDialog(kGiveUpDialogId, 255, kGiveUpTag);
    if (!panel) return;
    const bool all = shownKinds(shownBank(rewards_, topReached())) == kRewardKinds;
    listRewards(panel, 75, all ? 0.9f : 1.0f, {0, 250});
}

void LayerShellEvent::showRewardDialog() {
    engine::Node* panel = openDialog(kRewardDialogId, kRewardDialogName, rewardTimeline_);
    if (!panel) return;
    // Kept for collectPressed(), which finds the flying icons among this panel's children.
    // removeDialog() has to clear it, since the node goes with the dialog.
    rewardPanel_ = panel;
    setLabelTextById(textOf(panel, kDialogTitleId), 249);
    if (auto* b = engine::Layout::child<engine::Button>(panel, name(kCollectButtonId))) {
        b->setTag(kCollectTag);
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onDialogButton(w, t); });
        setButtonText(b, 248);
    }
    const bool all = shownKinds(shownBank(rewards_, topReached())) == kRewardKinds;
    listRewards(panel, all ? 90 : 100, all ? 1.0f : 1.1f, {0, 300});
}

void LayerShellEvent::removeDialog(const char* nodeName) {
    removeChildByName(nodeName);
    // Made a std::string so that the characters are compared and not the two pointers.
    if (nodeName == std::string(kRewardDialogName)) {
        rewardTimeline_ = {};
        rewardPanel_ = nullptr;
    } else {
        dialogTimeline_ = {};
    }
}

void LayerShellEvent::onDialogButton(engine::Widget* sender, engine::TouchEventType type) {
    if (!buttonReleased(sender, type) || closing_ || !sender->isEnabled()) return;
    playSoundEffect("aad_far_if");
    // A dialog button acts once; the dialog goes with it.
    sender->setEnabled(false);
    switch (sender->getTag()) {
        case kQuitTag:
            // Frames 80 to 100 last a third of a second, the same as kCloseSeconds, so the dialog
            // is removed when its closing frames end.
            playFrames(dialogTimeline_, 80, 100, false);
            runAfterDelay(
                this,
                [this] {
                    removeDialog(kQuitDialogName);
                    // Quitting above floor 0 leads to the reward dialog, where the bank is
                    // collected. On floor 0 the layer just closes; the climb stays stored and
                    // continues when the layer is opened again.
                    if (floor() > 0)
                        showRewardDialog();
                    else
                        closeLayer(true);
                },
                kCloseSeconds);
            return;
        case kBackTag:
            playFrames(dialogTimeline_, 80, 100, false);
            runAfterDelay(this, [this] { removeDialog(kQuitDialogName); }, kCloseSeconds);
            return;
        case kCollectTag:
            collectPressed();
            return;
        case kGiveUpTag:
            playFrames(dialogTimeline_, 80, 100, false);
            runAfterDelay(this, [this] { removeDialog(kQuitDialogName); }, kCloseSeconds);
            // The bank and the climb are cleared at once, while the dialog is still closing. A
            // layer removed during that time therefore cannot bring the lost climb back.
            giveUp();
            refresh();
            enableWidget(playButton_, true);
            return;
        default:
            return;
    }
}

void LayerShellEvent::collectPressed() {
    if (collecting_ || !canCollect()) return;
    // Claimed now, credited when the flight ends (or when the layer goes first).
    collectRewards();
    // Blocks the shells and the other buttons until the flight is over. The store already says
    // that no climb is under way, so a press on play could otherwise start a new one behind the
    // dialog.
    collecting_ = true;
    const float endY = isTallScreen() ? 695.55f : 535.55f;
    int m = 0;
    for (int k = 0; k < kRewardKinds && rewardPanel_; ++k) {
        // The icons are found by tag because collectRewards() has just emptied rewards_, which no
        // longer tells what the dialog shows.
        engine::Node* icon = rewardPanel_->getChildByTag(kIconTag + k);
        if (!icon) continue;
        // Each icon starts 0.1 s after the one before it, in order of kind, so m counts the icons
        // found and not the kinds.
        icon->runAction(engine::Sequence::create({
            engine::DelayTime::create(static_cast<float>(m) * 0.1f),
            engine::Spawn::create({engine::MoveTo::create(0.5f, {-310.0f, endY}), engine::ScaleTo::create(0.5f, 0.7f)}),
            engine::CallFunc::create([] { playSoundEffect("aad_rul_recursion"); }),
            engine::RemoveSelf::create(),
        }));
        ++m;
    }
    // Waits for the last icon: with three icons 0.3 + 0.7 = 1 s, while the third lands after 0.2 +
    // 0.5 = 0.7 s. The dialog's closing frames then add a third of a second.
    runAfterDelay(
        this,
        [this] {
            playFrames(rewardTimeline_, 80, 100, false);
            runAfterDelay(
                this,
                [this] {
                    // The claims are settled before refresh() brings back the start panel, so the
                    // rewards are credited by the time a new climb can be started.
                    settleCollect();
                    collecting_ = false;
                    refresh();
                    removeDialog(kRewardDialogName);
                },
                kCloseSeconds);
        },
        static_cast<float>(m) * 0.1f + 0.7f);
}

void registerShellEventChainStep() {
    addPopupChainStep({.order = LayerShellEvent::kChainStep,
                       .due = [] { return LayerShellEvent::shouldAutoShow(); },
                       .show = [](MainMapScene& map) {
                           // The show time is stored before the layer is made, so the interval
                           // between popups starts even when no layer can be shown.
                           LayerShellEvent::markShown();
                           return showChainLayer(map, [] { return LayerShellEvent::create(); },
                                                 name(LayerShellEvent::kNodeNameId), kWhat);
                       }});
}

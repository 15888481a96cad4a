// The build screen, its overview carousel and its help popup.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/actions.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/sprites.h"
#include "game/map/layer_guide.h"
#include "game/merge/item_merge_build_icon.h"
#include "game/merge/item_merge_cell.h"
#include "game/merge/layer_merge_build.h"
#include "game/merge/scene_merge.h"
#include "game/services/display_helpers.h"
#include "game/services/game_clock.h"
#include "game/services/label_setters.h"
#include "game/services/text_formatter.h"
#include "game/services/text_service.h"

namespace {

std::string name(int id) { return getNameTableString(id); }

// These numbers are keys of the name table, and name() turns one into a layout file name or a
// child name. kHintId, kPageId and kHelpLineId go to getNumberedName with an index instead, and
// kMainButtonId is used both ways: plain in a ready item, numbered in an overview entry.
constexpr int kLayoutId = 3027;
constexpr int kReadyLayoutId = 3053;
constexpr int kScreenNameId = 3122;
constexpr int kRewardNameId = 3056;
constexpr int kContentId = 3;
constexpr int kTitleId = 8;
constexpr int kCloseId = 5;
constexpr int kMainButtonId = 10;
constexpr int kPictureId = 89;
constexpr int kTimeId = 27;
constexpr int kProgressId = 208;
constexpr int kHelpId = 1170;
constexpr int kNextId = 1594;
constexpr int kBackId = 1024;
constexpr int kPageId = 3028;
constexpr int kReadyListId = 3029;
constexpr int kRewardLabelId = 3030;
constexpr int kInProgressId = 3032;
constexpr int kCompleteId = 3033;
constexpr int kHintId = 2180;
constexpr int kPreviousId = 3035;
constexpr int kOverviewId = 3036;
constexpr int kRewardCaptionId = 3037;
constexpr int kHeaderId = 3038;
constexpr int kFooterId = 3039;
constexpr int kPagesId = 3043;
constexpr int kHelpLineId = 1831;
constexpr int kMarkerId = 1528;
constexpr int kScrollId = 246;
constexpr int kTitleTextId = 221;
constexpr int kTitleImageId = 2067;
constexpr int kOverviewTopId = 3141;
constexpr int kOverviewStripId = 3142;

constexpr float kCloseSeconds = 1.0f / 3.0f;
constexpr float kRewardDelay = 1.0f / 3.0f;
constexpr float kGuideDelay = 0.5833f;

// "type_level" as two decimal numbers; false for any other name.
bool parsePartName(const std::string& text, int& type, int& level) {
    // "12_3" gives type 12 and level 3. "12", "_3" and "12_" fail here, before any digits are
    // read.
    const auto sep = text.find('_');
    if (sep == std::string::npos || sep == 0 || sep + 1 >= text.size()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars stops at the first character it can't use, so its end pointer must reach the end
    // of the piece: "12a_3" fails here and "1_2_3" at the level below. The outputs may already be
    // written when the result is false, so a caller must test the result first.
    auto [p1, e1] = std::from_chars(begin, begin + sep, type);
    if (e1 != std::errc() || p1 != begin + sep) return false;
    auto [p2, e2] = std::from_chars(begin + sep + 1, end, level);
    return e2 == std::errc() && p2 == end;
}

// Finds the slot of an item in build b by comparing only the first counts[b] entries, since a row
// has room for kSlots whatever the build's size. The first match wins. -1 means that the item is
// no part of this build, and callers store it as a tag that means "no slot".
int slotOf(int b, int type, int level) {
    if (b < 0 || b >= LayerMergeBuild::kBuildCount) return -1;
    for (int j = 0; j < LayerMergeBuild::counts[b]; ++j)
        if (LayerMergeBuild::buildItems[b][j] == std::pair{type, level}) return j;
    return -1;
}

// The popup of type T on parent under its own name; not a second one while one is open.
template <class T>
T* openNamed(engine::Node* parent) {
    if (!parent) return nullptr;
    // The popup is added below under T::kNodeName, the name looked up here, so a second tap gets
    // the open one back. T must offer kNodeName and create().
    if (auto* shown = parent->getChildByName<T>(T::kNodeName)) return shown;
    T* popup = T::create();
    if (popup) parent->addChild(popup, 0, T::kNodeName);
    return popup;
}

}  // namespace

LayerMergeBuild* LayerMergeBuild::shownOn(engine::Node* parent) {
    return parent ? parent->getChildByName<LayerMergeBuild>(name(kScreenNameId)) : nullptr;
}

LayerMergeBuild* LayerMergeBuild::openOn(engine::Node* parent, int b) {
    if (!parent) return nullptr;
    // A screen that is already open is returned as it is and b is ignored; changing its page takes
    // showBuild.
    if (LayerMergeBuild* shown = shownOn(parent)) return shown;
    // init reads selectedBuild() to choose the visible page, so the selection has to be set before
    // the screen is made.
    setSelectedBuild(b);
    LayerMergeBuild* screen = create();
    if (screen) parent->addChild(screen, 0, name(kScreenNameId));
    return screen;
}

LayerMergeBuild::~LayerMergeBuild() { heldParts_.clear(); }

// One item stands at 0, two at -100 and 100, three or more at -140, 10 and 160. From the fourth
// on, items share 160 with the third, and the callers keep them hidden there until they move up.
float LayerMergeBuild::readyItemX(int i, int count) {
    if (count <= 1) return 0;
    if (count == 2) return i == 0 ? -100.0f : 100.0f;
    return -140.0f + 150.0f * static_cast<float>(std::min(i, 2));
}

// Binds the layout's nodes, then fills them for the selected build. A missing layout or panel is
// no failure: the result is still true, with the node pointers left null, so the other methods
// test them before use.
bool LayerMergeBuild::init() {
    if (!Layer::init()) return false;
    PopupLayout layout;
    if (!loadPopupLayout(name(kLayoutId), "merge build screen", layout)) return true;
    engine::Node* content = engine::Layout::child(layout.root, name(kContentId));
    engine::Node* header = content ? engine::Layout::child(content, name(kHeaderId)) : nullptr;
    engine::Node* pages = content ? engine::Layout::child(content, name(kPagesId)) : nullptr;
    engine::Node* footer = content ? engine::Layout::child(content, name(kFooterId)) : nullptr;
    if (!header || !pages || !footer) {
        TC_ERROR("merge build screen: the layout lacks its panels");
        return true;
    }
    playSoundEffect("aad_met_back");
    root_ = layout.root;
    timeline_ = layout.timeline;
    addChild(root_);
    root_->runAction(timeline_.get());
    timeline_->gotoFrameAndPlay(0, 35, false);
    // Positions are relative to the parent, so these offsets add up along root, content and panel.
    // The footer's -80 takes back one of the two lifts above it.
    if (isTallScreen()) {
        root_->setPositionY(80);
        content->setPositionY(80);
        header->setPositionY(80);
        pages->setPositionY(80);
        footer->setPositionY(-80);
    }
    const engine::Size size = layout.background->getContentSize();
    layout.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), size.width, size.height));

    // The tag is both the index into buttons_ and the case in onButton, so it must stay within 0
    // to 5 and the two must change together. A button missing from the layout is skipped and its
    // slot stays null.
    const auto bind = [this](engine::Node* parent, int id, int tag) {
        auto* b = engine::Layout::child<engine::Widget>(parent, name(id));
        if (!b) return;
        b->setTag(tag);
        b->setTouchEnabled(true);
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
        buttons_[static_cast<std::size_t>(tag)] = b;
    };
    bind(header, kCloseId, 0);
    bind(header, kHelpId, 1);
    bind(pages, kPreviousId, 2);
    bind(pages, kNextId, 3);
    bind(pages, kOverviewId, 4);
    bind(footer, kBackId, 5);
    if (auto* title = engine::Layout::child<engine::Text>(header, name(kTitleId))) setLabelTextById(title, 426);
    timerLabel_ = engine::Layout::child<engine::Text>(header, name(kTimeId));
    for (int i = 0; i < 2; ++i) hints_[static_cast<std::size_t>(i)] = engine::Layout::child(footer, getNumberedName(kHintId, i));
    // dynamic_cast gives null for a null pointer as well as for a node that is no text, so either
    // is passed over.
    if (auto* hint = dynamic_cast<engine::Text*>(hints_[0])) setLabelTextById(hint, 427);
    if (buttons_[5])
        if (auto* label = engine::Layout::child<engine::Text>(buttons_[5], "Text")) setLabelTextById(label, 428);
    if (auto* caption = engine::Layout::child<engine::Text>(footer, name(kRewardCaptionId))) setLabelTextById(caption, 429);
    rewardLabel_ = engine::Layout::child<engine::Text>(footer, name(kRewardLabelId));
    progressLabel_ = engine::Layout::child<engine::Text>(footer, name(kProgressId));
    inProgress_ = engine::Layout::child(footer, name(kInProgressId));
    complete_ = engine::Layout::child(footer, name(kCompleteId));
    readyList_ = engine::Layout::child(content, name(kReadyListId));

    const int s = selectedBuild();
    for (int b = 0; b < kBuildCount; ++b) {
        pages_[static_cast<std::size_t>(b)] = engine::Layout::child(pages, getNumberedName(kPageId, b));
        if (pages_[static_cast<std::size_t>(b)]) pages_[static_cast<std::size_t>(b)]->setVisible(b == s);
    }
    // The order matters: refresh decides by tag which parts are visible, so the flags must be
    // loaded and the parts tagged before it runs. The ready items are made first too, as the guide
    // below points at one of them.
    loadFinished(s);
    tagParts();
    showReadyItems();
    if (readyList_ && !readyList_->getChildren().empty()) {
        runAfterDelay(this, [this] {
            // The list is tested again because the player can place its last item during the
            // delay, and front() on an empty list is undefined.
            if (readyList_ && !readyList_->getChildren().empty())
                LayerGuide::tryShowMergeBuildTrackGuide(readyList_->getChildren().front());
        }, kGuideDelay);
    }
    refresh();
    schedule([this](float dt) { onTick(dt); }, 1.0f, "merge_build_tick");
    return true;
}

engine::Widget* LayerMergeBuild::button(int tag) const {
    return tag >= 0 && tag < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(tag)] : nullptr;
}

// Searches the children by the tag that tagParts gave them. A negative j must be refused: children
// that are no part carry -1, and the first of them would be returned.
engine::Node* LayerMergeBuild::partNode(int j) const {
    engine::Node* shown = page(selectedBuild());
    if (!shown || j < 0) return nullptr;
    for (engine::Node* child : shown->getChildren())
        if (child->getTag() == j) return child;
    return nullptr;
}

// Links the shown page to the build's slots: a child named "12_3" gets the index j at which
// buildItems holds {12, 3}, and other children get -1. It has to run after each change of the
// selected build, since partNode and refresh rely on these tags. The references held for the
// former page are dropped first.
void LayerMergeBuild::tagParts() {
    heldParts_.clear();
    const int s = selectedBuild();
    engine::Node* shown = page(s);
    if (!shown) return;
    for (engine::Node* child : shown->getChildren()) {
        int type = 0;
        int level = 0;
        child->setTag(parsePartName(child->getName(), type, level) ? slotOf(s, type, level) : -1);
        heldParts_.emplace_back(child);
    }
}

// Switches the page with a cross-fade. The same build or one out of range changes nothing, so the
// arrows can pass the selection minus or plus one unchecked. They and the overview pass false for
// refreshReady and keep the ready items already collected.
void LayerMergeBuild::showBuild(int b, bool refreshReady) {
    const int s = selectedBuild();
    if (b == s || b < 0 || b >= kBuildCount) return;
    // The last short fade runs while the page is hidden and only brings its opacity back from
    // zero.
    if (engine::Node* old = page(s))
        old->runAction(engine::Sequence::create(
            {engine::FadeOut::create(0.5f), engine::Hide::create(), engine::FadeIn::create(0.05f)}));
    // s still holds the former build, whose page is fading. From here on selectedBuild() gives b,
    // which tagParts, showReadyItems and refresh all read, so this has to come before them.
    setSelectedBuild(b);
    loadFinished(b);
    if (refreshReady) {
        ItemMergeBuildIcon::finishedItems.clear();
        ItemMergeBuildIcon::refreshReadyItems();
    }
    tagParts();
    showReadyItems();
    refresh();
    if (engine::Node* shown = page(b)) {
        // The opacity goes to zero before the page becomes visible, so it isn't drawn in full
        // before the fade starts.
        shown->setOpacity(0);
        shown->setVisible(true);
        shown->runAction(engine::FadeIn::create(0.5f));
    }
}

// Brings the labels, arrows, parts and hints in line with the saved state of the selected build.
// It doesn't rebuild the ready items, only shows or hides their list; showReadyItems makes them.
void LayerMergeBuild::refresh() {
    const int s = selectedBuild();
    const int d = finishedCount(s);
    const bool current = s == currentBuild();
    if (rewardLabel_) rewardLabel_->setString(TextFormatter::formatNumber(rewardCoins[static_cast<std::size_t>(s)]));
    if (progressLabel_) {
        std::string text = std::to_string(d);
        text += '/';
        text += std::to_string(counts[static_cast<std::size_t>(s)]);
        progressLabel_->setString(text);
    }
    if (buttons_[3]) buttons_[3]->setVisible(s < kBuildCount - 1);
    if (buttons_[2]) buttons_[2]->setVisible(s > 0);
    onTick(0);
    // The ready items belong to the current build's page only.
    if (readyList_) readyList_->setVisible(current);
    // A complete build returns before the loop over the parts, so they keep the visibility they
    // have. When the last part has just been placed, placeReady's fade-in has already made it
    // visible.
    if (d == counts[static_cast<std::size_t>(s)]) {
        if (inProgress_) inProgress_->setVisible(false);
        if (complete_) complete_->setVisible(true);
        // Only the current build leads to a reward, so paging back to an earlier complete one
        // doesn't offer it again.
        if (current) runAfterDelay(this, [this] { checkReward(); }, kRewardDelay);
        return;
    }
    if (complete_) complete_->setVisible(false);
    if (inProgress_) inProgress_->setVisible(current);
    if (engine::Node* shown = page(s)) {
        for (engine::Node* child : shown->getChildren()) {
            const int t = child->getTag();
            // Children tagged -1 are not parts and stay as the layout has them; a part is visible
            // once its flag is set.
            if (t >= 0) child->setVisible(t < counts[static_cast<std::size_t>(s)] && isPartFinished(s, t));
        }
    }
    // The hints show when there is nothing to tap: on another build's page, where the ready list
    // is hidden, or when no item is ready.
    const bool hints = !current || ItemMergeBuildIcon::finishedItems.empty();
    for (engine::Node* hint : hints_)
        if (hint) hint->setVisible(hints);
}

// Runs after a delay, and several refreshes may each have queued it, so everything is tested
// afresh: a reward popup already on the parent, a track already marked done, and the current
// build's count. Any of these ends it without a popup.
void LayerMergeBuild::checkReward() {
    engine::Node* parent = getParent();
    if (!parent || parent->getChildByName(name(kRewardNameId))) return;
    if (engine::SettingsStore::instance().getIntInRange(kAllKey, 0, 0, 1) != 0) return;
    const int b = currentBuild();
    if (b < 0 || b >= kBuildCount || finishedCount(b) != counts[static_cast<std::size_t>(b)]) return;
    // "merge_build_all" waits for the claim, so a stop before it keeps the last reward claimable.
    LayerMergeBuildReward::rewardCoins = rewardCoins[static_cast<std::size_t>(b)];
    if (LayerMergeBuildReward* popup = LayerMergeBuildReward::create()) parent->addChild(popup, 0, name(kRewardNameId));
}

void LayerMergeBuild::showReadyItems() {
    const int s = selectedBuild();
    const auto& ready = ItemMergeBuildIcon::finishedItems;
    // On another build's page the list is left alone, as refresh hides it there. Coming back to
    // the current build runs this again and makes the items anew.
    if (s != currentBuild() || ready.empty() || !readyList_) return;
    readyList_->removeAllChildren();
    const int n = static_cast<int>(ready.size());
    for (int i = 0; i < n; ++i) {
        engine::Node* item = makeReadyItem(ready[static_cast<std::size_t>(i)].first, ready[static_cast<std::size_t>(i)].second);
        if (!item) continue;
        // The place follows from the index in the ready list, so an item whose layout fails to
        // load leaves a gap instead of shifting the others.
        item->setPosition(engine::Vec2(readyItemX(i, n), 0));
        item->setVisible(i < 3);
        readyList_->addChild(item);
    }
}

engine::Node* LayerMergeBuild::makeReadyItem(int type, int level) {
    const std::string file = name(kReadyLayoutId);
    engine::Node* item = engine::Layout::loadNode(file);
    if (!item) {
        TC_ERROR("merge build screen: no ready item layout \"%s\"", file.c_str());
        return nullptr;
    }
    // The slot is kept on the item, while its button carries the shared tag kReadyAll. placeReady
    // therefore goes from the button to its parent to learn the slot, which needs the button to be
    // a direct child of the item. The caller attaches the returned node.
    item->setTag(slotOf(selectedBuild(), type, level));
    if (auto* b = engine::Layout::child<engine::Widget>(item, name(kMainButtonId))) {
        b->setTag(kReadyAll);
        b->setTouchEnabled(true);
        b->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    }
    if (auto* picture = engine::Layout::child<engine::Sprite>(item, name(kPictureId)))
        picture->setSpriteFrame(ItemMergeCell::spriteName(type, level));
    return item;
}

void LayerMergeBuild::onTick(float) {
    // The elapsed time isn't used: the text is worked out from the seconds left on each call,
    // which is why refresh can pass 0. Past the end of the event it stays at zero.
    if (timerLabel_) timerLabel_->setString(formatCountdown(std::max(0, SceneMerge::secondsLeft())));
}

void LayerMergeBuild::close(const char* cue) {
    // Set before the delay, so that onButton drops taps while the closing frames play and the
    // removal is queued once.
    closing_ = true;
    if (timeline_) timeline_->gotoFrameAndPlay(80, 100, false);
    runAfterDelay(this, [this] { removeFromParent(); }, kCloseSeconds);
    playSoundEffect(cue);
}

void LayerMergeBuild::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    switch (sender->getTag()) {
        case 0: close("aad_met_back"); return;
        case 5: close("aad_abs_ghost"); return;
        // The popups are added to the parent, beside this screen. The overview depends on that: it
        // finds the screen again through its own parent.
        case 1: openNamed<LayerMergeBuildHelp>(getParent()); return;
        case 2: showBuild(selectedBuild() - 1, false); return;
        case 3: showBuild(selectedBuild() + 1, false); return;
        case 4: openNamed<LayerMergeOverView>(getParent()); return;
        case kReadyAll: placeReady(sender); return;
        default: return;
    }
}

// Turns a tap on a ready item into a placed part. The state changes at once through placePart;
// then a copy of the picture flies to the part, the part fades in, and refresh runs at the end of
// that.
void LayerMergeBuild::placeReady(engine::Widget* button) {
    engine::Node* item = button->getParent();
    // An item already taken out of the list no longer has readyList_ as its parent, so a further
    // tap on it ends here.
    if (!item || item->getParent() != readyList_) return;
    const int j = item->getTag();
    engine::Node* part = partNode(j);
    if (!part) return;
    // The part is placed and saved now; the flight and the fade only show it.
    button->setTouchEnabled(false);
    // The list may hold the last reference to the item, and its button and picture are still read
    // below, so it is kept alive until this method returns.
    engine::Ref<engine::Node> keep(item);
    item->removeFromParent();
    // j is a slot of the shown build, while placePart works on the current one. They agree because
    // refresh hides the ready list whenever the two builds differ.
    const bool placed = placePart(j);
    moveReadyNodes();
    // No part is shown in this case. The items are collected before refresh, because refresh
    // decides on the hints by whether finishedItems is empty.
    if (!placed) {
        // The item is gone (sold, merged): the ready list is collected again.
        ItemMergeBuildIcon::refreshReadyItems();
        refresh();
        return;
    }
    playSoundEffect("aad_par_edge");
    // The callback keeps its own reference to the part, since the player may turn to another page
    // during the flight and tagParts then lets go of the parts it held.
    engine::Ref<engine::Node> partRef(part);
    const auto show = [this, partRef] {
        engine::Node* p = partRef.get();
        p->setOpacity(0);
        p->setVisible(true);
        p->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.25f), engine::ScaleTo::create(0.25f, 0.5f), engine::ScaleTo::create(0.25f, 1.0f),
             engine::CallFunc::create([this] {
                 // Refreshing only now keeps the progress count, and the reward after a last part,
                 // back until the part has been seen to appear.
                 refresh();
                 LayerGuide::tryShowMergeBuildPrizeGuide(rewardLabel_);
             })}));
    };
    auto* source = engine::Layout::child<engine::Sprite>(item, name(kPictureId));
    engine::Sprite* flyer = source && source->getSpriteFrame() ? engine::Sprite::createWithSpriteFrame(source->getSpriteFrame())
                                                               : engine::Sprite::create();
    if (!flyer) {
        // Without a flying picture the part is still faded in, and the refresh at the end of that
        // still happens.
        show();
        return;
    }
    if (source) flyer->setFlippedY(source->isFlippedY());
    flyer->setPosition(convertToNodeSpace(button->worldPosition()));
    flyer->setScale(0.7f);
    addChild(flyer, 5);
    // The flying picture is a child of this screen and the part sits under a page, so the target
    // is converted to the screen's own coordinates.
    const engine::Vec2 to = convertToNodeSpace(part->worldPosition());
    // The shrinking waits 0.5 s and takes 0.2 s, so it ends together with the 0.7 s jump. Only
    // then does the part appear and the picture remove itself.
    flyer->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::JumpTo::create(0.7f, to, 200, 1),
                                engine::Sequence::create({engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.2f, 0)})}),
         engine::CallFunc::create(show), engine::RemoveSelf::create()}));
}

void LayerMergeBuild::moveReadyNodes() {
    if (!readyList_) return;
    // The count comes from the nodes left, so the tapped item must be removed before this call. Of
    // three items, the two left slide to -100 and 100; of four, the hidden one becomes the third
    // and is shown at 160.
    const auto& children = readyList_->getChildren();
    const int n = static_cast<int>(children.size());
    for (int i = 0; i < n; ++i) {
        engine::Node* node = children[static_cast<std::size_t>(i)];
        node->setVisible(i < 3);
        node->runAction(engine::MoveTo::create(0.5f, engine::Vec2(readyItemX(i, n), 0)));
    }
}

// --- the overview

float LayerMergeOverView::entryScale(int i, float contentX) {
    // The content moves to negative x, so its absolute value over the entry width is the position
    // in entries. At x = -861.645 that is 1.5: entries 1 and 2 are half an entry away and get 0.9,
    // while entry 0 is further than one away and stays at 0.8.
    const float p = std::fabs(contentX) / kEntryWidth;
    const float off = std::fabs(static_cast<float>(i) - p);
    return off <= 1.0f ? 0.8f + 0.2f * (1.0f - off) : 0.8f;
}

bool LayerMergeOverView::init() {
    if (!Layer::init()) return false;
    OwnLayout how;
    how.openTo = 69;
    how.tallLift = 80;
    how.cue = "aad_met_back";
    if (!openOwnLayout(3140, kContentId, how, "merge build overview")) return true;
    engine::Node* top = engine::Layout::child(panel_, name(kOverviewTopId));
    engine::Node* strip = engine::Layout::child(panel_, name(kOverviewStripId));
    if (isTallScreen()) {
        if (top) top->setPositionY(80);
        if (strip) strip->setPositionY(20);
    }
    const auto handler = [this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); };
    if (auto* close = top ? engine::Layout::child<engine::Widget>(top, name(kCloseId)) : nullptr) {
        closeButton_ = close;
        // Entry buttons use their build index, 0 to 4, as the tag, so the close button needs one
        // outside that range.
        close->setTag(6);
        close->setTouchEnabled(true);
        close->addTouchEventListener(handler);
    }
    scroll_ = strip ? engine::Layout::child<engine::ScrollView>(strip, name(kScrollId)) : nullptr;
    if (!scroll_) return true;
    scroll_->setScrollBarWidth(0);
    const int s = LayerMergeBuild::selectedBuild();
    const int current = LayerMergeBuild::currentBuild();
    // Opens the strip at the selected build; for build 2 the content starts at -1148.86. The
    // scales set in the loop below are those entryScale gives at this position, so the first
    // scroll causes no jump in size.
    scroll_->setInnerContainerPosition(engine::Vec2(-static_cast<float>(s) * kEntryWidth, 0));
    for (int i = 0; i < LayerMergeBuild::kBuildCount; ++i) {
        std::string entryName = "Item_";
        entryName += std::to_string(i);
        engine::Node* e = engine::Layout::child(scroll_->getInnerContainer(), entryName);
        entries_[static_cast<std::size_t>(i)] = e;
        if (!e) continue;
        if (engine::Node* marker = engine::Layout::child(e, name(kMarkerId))) {
            // The marker shows the build being worked on, which may differ from the selected one
            // that is enlarged.
            marker->setVisible(i == current);
            if (auto* label = engine::Layout::child<engine::Text>(marker, "Text")) setLabelTextById(label, 433);
        }
        if (auto* b = engine::Layout::child<engine::Widget>(e, getNumberedName(kMainButtonId, i))) {
            entryButtons_[static_cast<std::size_t>(i)] = b;
            b->setTag(i);
            b->setTouchEnabled(true);
            b->addTouchEventListener(handler);
        }
        e->setScale(i == s ? 1.0f : 0.8f);
    }
    scroll_->addEventListener([this](engine::ScrollView*, engine::ScrollEventType) { onScroll(); });
    return true;
}

void LayerMergeOverView::onScroll() {
    if (!scroll_) return;
    const float x = scroll_->getInnerContainerPosition().x;
    for (int i = 0; i < LayerMergeBuild::kBuildCount; ++i)
        if (engine::Node* e = entries_[static_cast<std::size_t>(i)]) e->setScale(entryScale(i, x));
}

void LayerMergeOverView::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type)) return;
    // A tap on an entry closes the carousel just as the close button does, and then also turns the
    // page. Choosing the build already shown only closes it, because showBuild ignores the same
    // build.
    closePopup(169, 236, 1.1167f);
    playSoundEffect("aad_met_back");
    const int tag = sender->getTag();
    if (tag == 6) return;
    if (LayerMergeBuild* screen = LayerMergeBuild::shownOn(getParent())) screen->showBuild(tag, false);
}

// --- the help

bool LayerMergeBuildHelp::init() {
    if (!Layer::init()) return false;
    OwnLayout how;
    how.openTo = 108;
    how.cue = "aad_met_back";
    if (!openOwnLayout(3249, kContentId, how, "merge build help")) return true;
    // The name says more than the test: it is true for every language index but 0. Index 0 gets
    // the title as an image, the others as text, so just one of the two is visible.
    const bool latin = currentLanguageIndex() != 0;
    if (auto* title = engine::Layout::child<engine::Text>(panel_, name(kTitleTextId))) {
        setLabelTextById(title, 409);
        title->setVisible(latin);
    }
    if (engine::Node* image = engine::Layout::child(panel_, name(kTitleImageId))) image->setVisible(!latin);
    // Line i takes text 430 + i, so the three lines use 430 to 432 and those ids must stay
    // consecutive.
    for (int i = 0; i < 3; ++i)
        if (auto* line = engine::Layout::child<engine::Text>(panel_, getNumberedName(kHelpLineId, i)))
            setLabelTextByIdStyled(line, 430 + i, 3);
    if (auto* close = engine::Layout::child<engine::Widget>(panel_, name(kCloseId))) {
        closeButton_ = close;
        close->setTag(0);
        close->setTouchEnabled(true);
        close->addTouchEventListener([this](engine::Widget* w, engine::TouchEventType t) { onButton(w, t); });
    }
    return true;
}

void LayerMergeBuildHelp::onButton(engine::Widget* sender, engine::TouchEventType type) {
    if (closing_ || !buttonReleased(sender, type) || sender->getTag() != 0) return;
    closePopup(154, 175, 1.0f / 3.0f);
    playSoundEffect("aad_met_back");
}

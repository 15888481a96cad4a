/*
 * Helpers between the game's screens and the engine: they look up or load a resource, check it,
 * and attach it to the node the caller passes. The timed ones hang their timer on a node of the
 * scene, so the pending call goes when that node goes. Popups open in two steps, loadPopupLayout
 * and then openPopupLayout, and the second relies on the first having returned true. The
 * tall-screen flag is the only state held here; frame animations go into the engine's shared cache
 * under the caller's name.
 */
#include "game/services/display_helpers.h"

#include <cstdint>
#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/notification_center.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "game/services/settings_popup.h"
#include "game/services/text_service.h"

namespace {
bool tallScreen = false;

// A frame the cache lacks is left out, so the animation gets shorter instead of holding a null
// frame.
std::vector<engine::SpriteFrame*> framesOf(const std::string& prefix, const std::vector<int>& numbers) {
    std::vector<engine::SpriteFrame*> frames;
    for (int n : numbers)
        if (engine::SpriteFrame* f = getDisplayFrame(prefix, n)) frames.push_back(f);
    return frames;
}

engine::Animation* cacheAnimation(const std::string& prefix, const std::vector<int>& numbers, float delay,
                                  const std::string& name) {
    engine::Animation* animation = engine::Animation::create(framesOf(prefix, numbers), delay, 1);
    // A failed creation is not cached, and the caller gets the null back.
    if (animation) engine::AnimationCache::instance().addAnimation(animation, name);
    return animation;
}
}  // namespace

int playSoundEffect(const std::string& cue, bool loop) {
    if (!SettingsPopup::isSoundOn()) return -1;
    return engine::AudioEngine::play2d("light/" + cue + ".ogg", loop, 1.0f);
}

bool isTallScreen() { return tallScreen; }
void setTallScreen(int screenType) { tallScreen = screenType != 0; }

engine::SpriteFrame* getDisplayFrame(const std::string& prefix, int n) {
    return getDisplayFrame(prefix + std::to_string(n) + ".png");
}

engine::SpriteFrame* getDisplayFrame(const std::string& frameName) {
    return engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
}

engine::Sprite* addFrameChildByPoint(engine::Node* parent, const std::string& frameName, engine::Vec2 position,
                                     engine::Vec2 anchor) {
    if (!parent) return nullptr;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) {
        TC_WARN("sprite frame \"%s\" is missing; nothing added", engine::printable(frameName).c_str());
        return nullptr;
    }
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

engine::Sprite* addChildByCenterPoint(engine::Node* parent, const std::string& frameName, engine::Vec2 position) {
    return addFrameChildByPoint(parent, frameName, position, {0.5f, 0.5f});
}

engine::ParticleSystem* addParticleEffect(engine::Node* parent, const std::string& particleList, engine::Vec2 position,
                                          engine::Vec2 anchor, float scale) {
    if (!parent) return nullptr;
    engine::ParticleSystem* particles = engine::ParticleSystem::create(particleList);
    if (!particles) return nullptr;
    particles->setAnchorPoint(anchor);
    particles->setPosition(position);
    particles->setScale(scale);
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles);
    return particles;
}

// The streak and the particle systems are siblings under parent, so removing the returned streak
// does not remove the particles. When the streak cannot be created, no particles are added either.
engine::MotionStreak* addStreakEffect(engine::Node* parent, engine::Vec2 position, engine::Action* action) {
    if (!parent) return nullptr;
    engine::MotionStreak* streak =
        engine::MotionStreak::create(0.3f, 5.0f, 50.0f, engine::Color3B::white(), "pop/year/terr_lady.png");
    if (!streak) return nullptr;
    streak->setBlendFunc(engine::BlendFunc::additive());
    streak->setPosition(position);
    parent->addChild(streak);
    if (action) streak->runAction(action);
    for (const char* list : {"ok/unde_never.plist", "ok/unde_course.plist"}) {
        engine::ParticleSystem* particles = engine::ParticleSystem::create(list);
        // A particle list that fails to load is skipped; the streak and the other list still show.
        if (!particles) continue;
        particles->setPosition(position);
        parent->addChild(particles);
        if (action) particles->runAction(action->clone());
    }
    return streak;
}

engine::Timeline* runLayoutTimeline(engine::Node* node, const std::string& layoutFile, int frame) {
    if (!node) return nullptr;
    engine::Timeline* timeline = engine::Layout::loadTimeline(layoutFile);
    if (!timeline) return nullptr;
    // The timeline is started on node first, so that it has a target when the resting frame is
    // set.
    node->runAction(timeline);
    timeline->gotoFrameAndPause(frame);
    return timeline;
}

engine::Node* playLayoutEffectOnce(engine::Node* parent, const std::string& layoutFile, int frames,
                                   engine::Vec2 position) {
    if (!parent) return nullptr;
    engine::Node* root = engine::Layout::loadNode(layoutFile);
    engine::Timeline* timeline = root ? engine::Layout::loadTimeline(layoutFile) : nullptr;
    // Both the node and its timeline must load before parent is touched, so a failure leaves
    // parent as it was.
    if (!root || !timeline) return nullptr;
    root->setPosition(position);
    parent->addChild(root);
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, frames, false);
    // The timer belongs to root itself, so it cannot fire for a root that was removed earlier.
    // With 90 frames at 60 per second the effect leaves after 1.5 s.
    root->scheduleOnce([root](float) { root->removeFromParent(); },
                       static_cast<float>(frames) / engine::Timeline::kFrameRate, "layout_effect_done");
    return root;
}

void playButtonTimelineLater(engine::Node* node, engine::Timeline* timeline, int from, int to, int now) {
    if (!node || !timeline) return;
    // The captured reference keeps the timeline alive until the delayed call has run, even if its
    // other owners let go of it.
    engine::Ref<engine::Timeline> keep(timeline);
    // With from 30 and now 12 the wait is 18 / 60 = 0.3 s. When now is already past from, the
    // difference is negative and the wait becomes 0.
    float delay = static_cast<float>(from - now) / engine::Timeline::kFrameRate;
    // One key per timeline, so several timelines of one node can wait at once.
    std::string key = "button_timeline_" + std::to_string(reinterpret_cast<std::uintptr_t>(timeline));
    node->scheduleOnce([keep, from, to](float) { keep->gotoFrameAndPlay(from, to, true); },
                       delay > 0 ? delay : 0.0f, key);
}

engine::Node* runAfterDelay(engine::Node* parent, std::function<void()> call, float seconds) {
    if (!parent) return nullptr;
    engine::Node* holder = engine::Node::create();
    parent->addChild(holder);
    // Each call gets a holder of its own, so several delayed calls under one parent can share the
    // same timer key without clashing.
    holder->scheduleOnce(
        [holder, call = std::move(call)](float) {
            // An empty function is tolerated; the holder is still removed.
            if (call) call();
            holder->removeFromParent();
        },
        seconds, "run_after_delay");
    return holder;
}

void reparentNode(engine::Node* node, engine::Node* newParent) {
    if (!node || !newParent) return;
    node->moveToParent(newParent);
}

void stopNodeActions(engine::Node* node) {
    if (node) node->stopAllActions();
}

engine::Animation* addLaunchAnimation(const std::string& prefix, int count, float delay, const std::string& name) {
    std::vector<int> numbers;
    // Counting down gives the reversed order: a count of 3 yields frames 3, 2, 1.
    for (int n = count; n >= 1; --n) numbers.push_back(n);
    return cacheAnimation(prefix, numbers, delay, name);
}

engine::Animation* addAnimation(const std::string& prefix, int count, float delay, const std::string& name,
                                int start) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        // A floor modulo, so a negative start still names frames 1..count.
        int k = (start % count + i) % count;
        // In C++ the remainder of a negative number is negative or zero, so count is added before
        // the second modulo. With count 5 and start -1, k runs -1, 0, 1, 2, 3 and the frames are
        // 5, 1, 2, 3, 4. With start 7 they are 3, 4, 5, 1, 2. A count of 0 never enters the loop,
        // so nothing is divided by zero.
        numbers.push_back((k + count) % count + 1);
    }
    return cacheAnimation(prefix, numbers, delay, name);
}

engine::Vec2 bezierControlPointClockwise(engine::Vec2 from, engine::Vec2 to, float side, float along) {
    engine::Vec2 d = to - from;
    // The right-angle vector keeps the length of d, so the bulge grows with the flight. From (0,
    // 0) to (100, 0) with side 0.2 and along 0.5 the point is (50, -20); the counter-clockwise
    // version gives (50, 20).
    return from + d * along + engine::Vec2(d.y, -d.x) * side;
}

engine::Vec2 bezierControlPointCounterClockwise(engine::Vec2 from, engine::Vec2 to, float side, float along) {
    engine::Vec2 d = to - from;
    return from + d * along + engine::Vec2(-d.y, d.x) * side;
}

engine::Vec2 rowSlotPosition(engine::Vec2 centre, int index, int count, int spacing) {
    float x = centre.x;
    switch (count) {
        case 1: break;
        // The halves are integer divisions, so an odd spacing loses a half: 5 puts the two slots
        // at -2 and +2.
        case 2: x += index == 0 ? -(spacing / 2) : spacing / 2; break;
        // Index counts from 0. Here, as with two slots, an index past the end lands on the last
        // slot.
        case 3: x += index == 0 ? -spacing : index == 1 ? 0 : spacing; break;
        // With 4 slots 100 apart the offsets are 100 + 100 * index - 50 - 200, which gives -150,
        // -50, 50 and 150.
        default: x += static_cast<float>(spacing + spacing * index - spacing / 2 - spacing * count / 2); break;
    }
    return {x, centre.y};
}

void resetDisplayHelpers() { tallScreen = false; }

// The button must not be null. A cancel restores the look but returns false, so a finger that
// slides off triggers no action; touch types not handled here leave the look alone.
bool buttonReleased(engine::Widget* button, engine::TouchEventType type) {
    if (type == engine::TouchEventType::Began) {
        button->setScale(0.9f);
        button->setColor(engine::Color3B::grey(180));
    } else if (type == engine::TouchEventType::Ended || type == engine::TouchEventType::Cancelled) {
        button->setScale(1.0f);
        button->setColor(engine::Color3B::white());
    }
    return type == engine::TouchEventType::Ended;
}

bool loadPopupLayout(const std::string& file, const char* what, PopupLayout& out) {
    out.root = engine::Layout::loadNode(file);
    // The timeline and the background are looked up only once the root has loaded. On failure out
    // may be partly filled, so its fields are to be used only after a true result.
    out.timeline = out.root ? engine::Layout::loadTimeline(file) : nullptr;
    out.background = out.root ? engine::Layout::child(out.root, getNameTableString(1)) : nullptr;
    if (out.root && out.timeline && out.background) return true;
    TC_ERROR("%s: layout \"%s\" cannot be used", what, engine::printable(file).c_str());
    return false;
}

// Uses the layout's pointers unchecked, so it must come from a loadPopupLayout call that returned
// true.
void openPopupLayout(engine::Node* popup, const PopupLayout& layout, uint8_t alpha, int from, int to,
                     const char* cue) {
    if (cue) playSoundEffect(cue);
    popup->addChild(layout.root);
    layout.root->runAction(layout.timeline.get());
    // With the default from of -1 no frames are started here, and the caller can start the
    // timeline itself.
    if (from >= 0) layout.timeline->gotoFrameAndPlay(from, to, false);
    if (isTallScreen()) layout.root->setPositionY(layout.root->getPositionY() + 80);
    const engine::Size size = layout.background->getContentSize();
    // The dark layer is a child of the background and takes its size, so it follows the
    // background, including the raise on tall screens.
    layout.background->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, alpha), size.width, size.height));
}

void closeChainPopupAfter(engine::Node* popup, float seconds) {
    // A null popup ends here without a post, so the chain is not resumed by this call.
    if (!popup) return;
    runAfterDelay(
        popup,
        [popup] {
            engine::NotificationCenter::instance().post("check_show_layer");
            popup->removeFromParent();
        },
        seconds);
}

#pragma once
// Shared display helpers: sound cues, the tall-screen flag, sprite frames and frame animations,
// effects, delayed calls, timeline plays, and positions for flights and rows.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/timeline.h"
#include "engine/object.h"
#include "engine/widgets.h"

namespace engine {
class Action;
class Animation;
class MotionStreak;
class Node;
class ParticleSystem;
class Sprite;
class SpriteFrame;
class Timeline;
}  // namespace engine

// Plays "light/<cue>.ogg" at volume 1 when sound is on; the audio id, or -1 when sound is off.
int playSoundEffect(const std::string& cue, bool loop = false);

bool isTallScreen();
// Tall when the platform's screen type is nonzero.
void setTallScreen(int screenType);

// The frame "<prefix><n>.png", or the frame of that name; null when the cache has none.
engine::SpriteFrame* getDisplayFrame(const std::string& prefix, int n);
engine::SpriteFrame* getDisplayFrame(const std::string& frameName);
// A sprite of the frame added to parent at position with anchor; null when the frame is missing.
engine::Sprite* addFrameChildByPoint(engine::Node* parent, const std::string& frameName, engine::Vec2 position,
                                     engine::Vec2 anchor);
engine::Sprite* addChildByCenterPoint(engine::Node* parent, const std::string& frameName, engine::Vec2 position);

// A particle system from the list, placed and scaled, that leaves its parent when it has finished.
engine::ParticleSystem* addParticleEffect(engine::Node* parent, const std::string& particleList, engine::Vec2 position,
                                          engine::Vec2 anchor, float scale);
// A white additive streak at position running action, with two particle systems there, each running its
// own copy of the action.
engine::MotionStreak* addStreakEffect(engine::Node* parent, engine::Vec2 position, engine::Action* action);
// Loads a layout with its timeline into parent at position, plays frames 0..frames once and removes it
// after frames / 60 s.
engine::Node* playLayoutEffectOnce(engine::Node* parent, const std::string& layoutFile, int frames,
                                   engine::Vec2 position);
// Runs the timeline of a layout file on node, resting at frame; null (logged) when the file has none.
engine::Timeline* runLayoutTimeline(engine::Node* node, const std::string& layoutFile, int frame);
// After (from - now) / 60 s, loops the timeline's frames from..to. Nothing when node or timeline is null.
void playButtonTimelineLater(engine::Node* node, engine::Timeline* timeline, int from, int to, int now);
// Adds an empty node to parent that runs call after seconds, then removes itself; so the call vanishes
// with the parent.
engine::Node* runAfterDelay(engine::Node* parent, std::function<void()> call, float seconds);
// The end of a popup that the map's chain (or an icon) opened: after seconds, posts "check_show_layer"
// once so the chain goes on, and removes the popup. The timer is the popup's own, so a popup that is
// gone first posts nothing.
void closeChainPopupAfter(engine::Node* popup, float seconds);
// A popup's layout as the game's popups open it: the root, its timeline and the background (the
// root's child of name id 1).
struct PopupLayout {
    engine::Node* root = nullptr;
    engine::Node* background = nullptr;
    engine::Ref<engine::Timeline> timeline;
};
// Loads the layout file and its timeline; false (with a log line naming what) when either or the
// background is missing. Nothing is shown yet, so a popup that finds a child missing costs nothing.
bool loadPopupLayout(const std::string& file, const char* what, PopupLayout& out);
// Shows it in popup: the opening sound "aad_int_variable", the layout added with its timeline running
// (playing from..to once when from >= 0), raised by 80 on a tall screen, and a black layer of alpha
// over the background. A popup with an opening sound of its own names it as cue; null plays none.
void openPopupLayout(engine::Node* popup, const PopupLayout& layout, uint8_t alpha, int from = -1, int to = -1,
                     const char* cue = "aad_int_variable");
// The press look of the game's buttons: scale 0.9 and grey 180 while held, back to 1 and white on a
// release or a cancel. True on a release.
bool buttonReleased(engine::Widget* button, engine::TouchEventType type);
// Moves node to newParent without stopping its actions or timers.
void reparentNode(engine::Node* node, engine::Node* newParent);
void stopNodeActions(engine::Node* node);

// Frame animations played once and kept in the animation cache under name.
// Frames count, count - 1, ..., 1.
engine::Animation* addLaunchAnimation(const std::string& prefix, int count, float delay, const std::string& name);
// count frames from (start mod count) + 1, wrapping round to 1.
engine::Animation* addAnimation(const std::string& prefix, int count, float delay, const std::string& name,
                                int start);

// Control point of a curved flight: the point at fraction along of the way from from to to, moved by
// side times the distance at right angles to the flight, turned clockwise or counter-clockwise (y up).
engine::Vec2 bezierControlPointClockwise(engine::Vec2 from, engine::Vec2 to, float side, float along);
engine::Vec2 bezierControlPointCounterClockwise(engine::Vec2 from, engine::Vec2 to, float side, float along);
// Position of slot index in a row of count slots centred on centre, spacing apart.
engine::Vec2 rowSlotPosition(engine::Vec2 centre, int index, int count, int spacing);

// Forgets the tall-screen flag (the game's statics reset).
void resetDisplayHelpers();

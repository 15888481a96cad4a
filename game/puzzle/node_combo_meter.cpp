/*
 * Turns matches into combo levels and draws them as a radial bar, a needle and one label and image
 * per level. It keeps two states apart: the plan, worked out from the frame clock by planCombo,
 * and the shown level, which showCombo sets and the bar's actions carry on. A combo goes from
 * planCombo to showCombo, whose fill ends in startDrain, whose drain ends in drained. attach has
 * to succeed first, since it finds the nodes that the rest draws on.
 */
#include "game/puzzle/node_combo_meter.h"

#include <algorithm>
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/effects.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/sprites.h"
#include "engine/timeline.h"
#include "game/puzzle/level_store.h"
#include "game/services/display_helpers.h"
#include "game/services/text_service.h"

namespace {

// Fill and drain share the bar's tag, so a new combo stops whichever is running. The needle and
// the looks have tags of their own.
constexpr int kBarActionTag = 7410;
constexpr int kNeedleActionTag = 7411;
constexpr int kLookActionTag = 7412;
// Seconds the bar takes to fill to a combo's target.
constexpr float kFillSeconds = 0.2f;

// Seconds the full bar drains at a level of 2 or more.
float drainSecondsAt(int level) {
    if (level <= 3) return 6.0f;
    if (level <= 6) return 4.5f;
    if (level <= 9) return 3.5f;
    return 2.0f;
}

void runLook(engine::Node* node, engine::FiniteTimeAction* action) {
    if (!node) return;
    // A look still running is stopped first, or the Hide at the end of an earlier leave could hide
    // a node that has just arrived.
    node->stopAllActionsByTag(kLookActionTag);
    engine::Action* a = node->runAction(action);
    if (a) a->setTag(kLookActionTag);
}

// Grows a little and goes.
void leave(engine::Node* node) {
    if (!node) return;
    node->setScale(1.0f);
    runLook(node, engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::Hide::create()}));
}

// Grows, shows and settles back with a small bounce.
void arrive(engine::Node* node) {
    if (!node) return;
    // A stopped look can leave the node at any scale between 0.9 and 1.1, so each new one starts
    // from 1.
    node->setScale(1.0f);
    runLook(node, engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::Show::create(),
                                            engine::ScaleTo::create(0.1f, 0.9f), engine::ScaleTo::create(0.1f, 1.0f)}));
}

}  // namespace

bool NodeComboMeter::attach(engine::Node* meterNode, engine::Node* parent) {
    if (!meterNode || !parent) {
        TC_ERROR("combo meter: nothing to attach to");
        return false;
    }
    engine::Node* anchor = engine::Layout::child(meterNode, getNameTableString(kBarAnchorId));
    engine::Node* needle = engine::Layout::child(meterNode, getNameTableString(kNeedleId));
    std::array<engine::Node*, kMaxLevel> labels{}, images{};
    const std::string imagePrefix = getNameTableString(kImagePrefixId);
    for (int i = 0; i < kMaxLevel; ++i) {
        // Labels count from 1 and images from 0: level 3 has "Text3" and the prefix followed by 2.
        labels[i] = engine::Layout::child(meterNode, "Text" + std::to_string(i + 1));
        images[i] = engine::Layout::child(meterNode, imagePrefix + std::to_string(i));
    }
    auto missing = [](engine::Node* n) { return n == nullptr; };
    // Nothing has been changed up to here, so a false return leaves both nodes and the meter as
    // they were.
    if (!anchor || !needle || std::any_of(labels.begin(), labels.end(), missing) ||
        std::any_of(images.begin(), images.end(), missing)) {
        TC_ERROR("combo meter: \"%s\" lacks a child it needs", engine::printable(meterNode->getName()).c_str());
        return false;
    }
    meterNode_ = meterNode;
    meterNode->setVisible(LevelStore::currentLevel() > 9);
    if (engine::Timeline* timeline = engine::Layout::loadTimeline(getNameTableString(kLayoutId))) {
        meterNode->runAction(timeline);
        timeline->gotoFrameAndPause(0);
    }
    parent->addChild(this, 0, getNameTableString(kMeterNameId));
    anchor->setVisible(false);
    needle->setVisible(false);
    needle_ = needle;
    labels_ = labels;
    images_ = images;
    for (int i = 0; i < kMaxLevel; ++i) {
        labels_[i]->setVisible(false);
        images_[i]->setVisible(false);
    }
    engine::Sprite* sprite = engine::Sprite::create(kBarSprite);
    bar_ = sprite ? engine::ProgressTimer::create(sprite) : nullptr;
    if (bar_) {
        bar_->setType(engine::ProgressTimer::Type::Radial);
        // The hidden anchor only lends its position; the bar itself becomes a child of the meter
        // node.
        bar_->setPosition(anchor->getPosition());
        bar_->setPercentage(0);
        meterNode->addChild(bar_);
    } else {
        // A missing bar does not fail attach, so later code checks bar_ before using it.
        TC_ERROR("combo meter: its bar cannot be made from \"%s\"", kBarSprite);
    }
    level_ = 1;
    drainTime_ = 0;
    showOnly(1);
    return true;
}

float NodeComboMeter::percent() const { return bar_ ? bar_->getPercentage() : 0.0f; }

engine::Node* NodeComboMeter::label(int level) const {
    return level >= 1 && level <= kMaxLevel ? labels_[level - 1] : nullptr;
}

engine::Node* NodeComboMeter::image(int level) const {
    return level >= 1 && level <= kMaxLevel ? images_[level - 1] : nullptr;
}

void NodeComboMeter::showOnly(int level) {
    for (int i = 0; i < kMaxLevel; ++i) {
        bool current = i == level - 1;
        if (labels_[i]) labels_[i]->setVisible(current);
        if (images_[i]) images_[i]->setVisible(current);
    }
}

// A straight line up during the fill, then a straight line down to 0. From 20 to a target of 90
// with a 13.5 s drain, it gives 55 after 0.1 s and 45 after 6.95 s.
float NodeComboMeter::plannedPercentAt(double t) const {
    if (!hasPlanned_) return 0;
    double since = t - plannedAt_;
    if (since < kFillSeconds)
        return plannedFrom_ + (planned_.target - plannedFrom_) * static_cast<float>(std::max(0.0, since) / kFillSeconds);
    since -= kFillSeconds;
    if (since < planned_.drainTime) return planned_.target * static_cast<float>(1.0 - since / planned_.drainTime);
    return 0;
}

int NodeComboMeter::plannedLevelAt(double t) const {
    if (!hasPlanned_) return 1;
    // The new level counts from the start of the fill, so a match that lands during the fill
    // already builds on it.
    return t < plannedAt_ + kFillSeconds + planned_.drainTime ? planned_.level : 1;
}

NodeComboMeter::Combo NodeComboMeter::planCombo(float delay) {
    double at = engine::Director::instance().totalTime() + std::max(0.0f, delay);
    // Plans move forward in time only, because just the last combo is kept and the state before it
    // is no longer known.
    if (hasPlanned_ && at < plannedAt_) at = plannedAt_;
    const int level = plannedLevelAt(at);
    const float from = plannedPercentAt(at);
    Combo c;
    if (level <= 1) {
        // At level 1 a match adds 70 points. From empty the bar reaches 70 and drains in 10.5 s; a
        // second match while at least 30 is left, up to 6.2 s after the first, reaches 100 and
        // gives level 2.
        c.target = from + 70.0f;
        if (c.target >= 100.0f) {
            c.level = 2;
            c.target = 100.0f;
            c.drainTime = 15.0f;
        } else {
            c.level = 1;
            c.drainTime = 15.0f * c.target / 100.0f;
        }
    } else {
        // From level 2 on, each match in time refills the bar whatever is left in it. At level 10
        // the level stays and only the bar is renewed.
        c.level = std::min(kMaxLevel, level + 1);
        c.target = 100.0f;
        c.drainTime = drainSecondsAt(c.level);
    }
    hasPlanned_ = true;
    plannedAt_ = at;
    plannedFrom_ = from;
    planned_ = c;
    return c;
}

int NodeComboMeter::addCombo() {
    const Combo c = planCombo(0);
    showCombo(c);
    return c.level;
}

void NodeComboMeter::showCombo(const Combo& c) {
    const float target = c.target;
    const int old = level_;
    // Coming from level 1 there is no swap here; showOnly changes the label and image when the
    // fill ends. A repeat of level 10 only replays the arrival, as hiding the same nodes would
    // work against it.
    if (old >= 2) {
        if (old != c.level) {
            leave(label(old));
            leave(image(old));
        }
        arrive(label(c.level));
        arrive(image(c.level));
    }
    level_ = std::clamp(c.level, 1, kMaxLevel);
    drainTime_ = c.drainTime;
    playSoundEffect("scorebar_" + std::to_string(level_));

    if (bar_) {
        // Without this stop, the old drain would reach its end and drop the new level back to 1.
        bar_->stopAllActionsByTag(kBarActionTag);
        engine::Action* fill = bar_->runAction(engine::Sequence::create({
            engine::ProgressTo::create(kFillSeconds, target),
            engine::CallFunc::create([this] {
                showOnly(level_);
                startDrain();
            }),
        }));
        fill->setTag(kBarActionTag);
    }
    if (needle_) {
        // 3.6 degrees for each percent: a target of 70 turns the needle to 252. Turning back by
        // the same angle over drainTime_ keeps it in step with the bar.
        const float angle = target * 3.6f;
        needle_->stopAllActionsByTag(kNeedleActionTag);
        engine::Action* turn = needle_->runAction(engine::Sequence::create({
            engine::Show::create(),
            engine::RotateTo::create(kFillSeconds, angle),
            engine::RotateBy::create(drainTime_, -angle),
            engine::Hide::create(),
        }));
        turn->setTag(kNeedleActionTag);
    }
}

void NodeComboMeter::startDrain() {
    if (!bar_) return;
    bar_->stopAllActionsByTag(kBarActionTag);
    engine::Action* drain = bar_->runAction(engine::Sequence::create({
        engine::ProgressTo::create(drainTime_, 0.0f),
        engine::CallFunc::create([this] { drained(); }),
    }));
    drain->setTag(kBarActionTag);
}

void NodeComboMeter::drained() {
    if (bar_) bar_->setPercentage(0);
    const int old = level_;
    if (old != 1) {
        // showCombo clamps level_ to 1..kMaxLevel and attach found every label and image, so
        // neither lookup gives null here.
        for (engine::Node* n : {label(old), image(old)}) {
            n->setScale(1.0f);
            runLook(n, engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::Hide::create()}));
        }
    }
    for (engine::Node* n : {label(1), image(1)}) {
        runLook(n, engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::Show::create(),
                                             engine::ScaleTo::create(0.1f, 1.0f)}));
    }
    // The plan needs no reset: plannedLevelAt gives 1 by itself once the drain time has passed.
    level_ = 1;
    playSoundEffect("combo_meter_decreasing");
}

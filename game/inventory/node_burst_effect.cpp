/*
 * Plays one-shot bursts from a layout. start loads the file, reads the parameters from the
 * holder's custom data, and gives each child of the holder its own random scale, turn, fade and,
 * if asked, flight. Each child removes itself when its run ends, and a timer on the effect then
 * removes the whole node. The two play functions differ only in the flies flag.
 */
#include "game/inventory/node_burst_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/actions.h"
#include "engine/easing.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/seams.h"
#include "game/services/text_service.h"

namespace {

// Every random value comes from this one C-style sequence, so adding, dropping or reordering a
// draw shifts all values after it.
int draw() { return engine::Random::cRand(); }

// A number as the C library reads it: what is not a number reads 0.
float numberOf(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

}  // namespace

BurstParameters BurstParameters::parse(const std::string& customData) {
    BurstParameters p;
    std::vector<std::string> items;
    std::string::size_type from = 0;
    // "start*40*time*30" splits into four items. The <= lets a trailing star yield an empty last
    // item, so "start*" sets start to 0; an empty string yields no items.
    while (from <= customData.size() && !customData.empty()) {
        const auto star = customData.find('*', from);
        items.push_back(customData.substr(from, star == std::string::npos ? std::string::npos : star - from));
        if (star == std::string::npos) break;
        from = star + 1;
    }
    // Items are read in pairs, so a last key without a star after it is ignored.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const std::string& key = items[i];
        const float value = numberOf(items[i + 1]);
        // strtod also accepts words such as "inf" and "nan", which would spoil the scales and
        // durations below.
        if (!std::isfinite(value)) {
            TC_WARN("burst: \"%s\" is not a number; %s keeps its default", engine::printable(items[i + 1]).c_str(),
                    engine::printable(key).c_str());
            continue;
        }
        if (key == "start") {
            p.start = value;
        } else if (key == "end") {
            p.end = value;
        } else if (key == "time") {
            p.time = value;
        } else if (key == "distance") {
            p.distance = value;
        }
    }
    return p;
}

// The layout is loaded before anything is attached, so a failed start leaves parent unchanged. A
// layout without the holder still counts as started: it shows unanimated until the timer removes
// it.
bool BurstEffectBase::start(const std::string& file, engine::Node* parent, bool flies) {
    if (!parent) {
        TC_WARN("burst \"%s\": no parent", engine::printable(file).c_str());
        return false;
    }
    engine::Node* root = engine::Layout::loadNode(file);
    if (!root) return false;
    addChild(root);
    parent->addChild(this);
    holder_ = engine::Layout::child(root, getNameTableString(kHolderId));
    parameters_ = BurstParameters::parse(holder_ ? holder_->getUserData() : std::string());
    const BurstParameters& p = parameters_;

    const std::vector<engine::Node*> children = holder_ ? holder_->getChildren() : std::vector<engine::Node*>{};
    // The largest whole distance of a child from the holder's origin.
    int farthest = 0;
    for (engine::Node* child : children)
        farthest = std::max(farthest, static_cast<int>(child->getPosition().length()));

    // With the default start of 30 the scale falls between 0.15 and 0.35. Opacity stays within 128
    // to 254 and so fits its byte, and the turn runs from -500 to 450 degrees in steps of 50.
    for (engine::Node* child : children) {
        // Each value takes a fresh draw, in this order.
        const float scale = p.start / 100.0f * 0.5f + 0.05f * static_cast<float>(draw() % 5);
        const float rotation = static_cast<float>(draw() % 360);
        const int opacity = 128 + draw() % 127;
        const float seconds = std::max(0.0f, p.time / 60.0f + 0.05f * static_cast<float>(draw() % 6));
        const float endScale = p.end / 100.0f + 0.01f * static_cast<float>(draw() % 6);
        const float turn = static_cast<float>(50 * (draw() % 20) - 500);
        child->setScale(scale);
        child->setRotation(rotation);
        child->setOpacity(static_cast<uint8_t>(opacity));
        std::vector<engine::FiniteTimeAction*> together = {
            engine::ScaleTo::create(seconds, endScale),
            engine::RotateBy::create(seconds, turn),
            engine::EaseSineIn::create(engine::FadeTo::create(seconds, 0)),
        };
        if (flies) {
            const engine::Vec2 at = child->getPosition();
            const float length = at.length();
            const int h = static_cast<int>(length);
            // Whole-number division favours children near the origin. With farthest 100 and
            // distance 50, a child at 40 has ratio 2 and reach 2 * 0.8 * 50 + 40 = 120, a throw of
            // 80; one at 100 has ratio 1 and reach 140, a throw of 40. The test for 0 avoids
            // dividing by zero for a child less than one unit out.
            const int ratio = h == 0 ? 0 : farthest / h;
            const int reach = static_cast<int>(static_cast<float>(ratio) * 0.8f * p.distance + static_cast<float>(h));
            // x and y get separate factors from 0.5 to 0.9, so a child strays from its exact ray
            // and stops short of the full reach.
            const float kx = 0.5f + 0.1f * static_cast<float>(draw() % 5);
            const float ky = 0.5f + 0.1f * static_cast<float>(draw() % 5);
            const engine::Vec2 ray = length > 0 ? at * (1.0f / length) : engine::Vec2();
            const float r = static_cast<float>(reach);
            together.push_back(engine::MoveTo::create(seconds, {ray.x * kx * r, ray.y * ky * r}));
        }
        child->runAction(engine::Sequence::create({engine::Spawn::create(together), engine::RemoveSelf::create()}));
    }
    // A child runs at most 0.25 s beyond time / 60, so for a time of 0 or more the 0.3 s here
    // outlasts them all.
    scheduleOnce([this](float) { removeFromParent(); }, std::max(0.0f, p.time / 60.0f + kExtraSeconds), "burst_done");
    return true;
}

// The parent holds the running effect, which removes itself, so the returned pointer should not be
// kept past the burst.
NodeBurstEffect* NodeBurstEffect::play(const std::string& file, engine::Node* parent) {
    NodeBurstEffect* effect = create();
    return effect && effect->start(file, parent, true) ? effect : nullptr;
}

NodeFadeBurstEffect* NodeFadeBurstEffect::play(const std::string& file, engine::Node* parent) {
    NodeFadeBurstEffect* effect = create();
    return effect && effect->start(file, parent, false) ? effect : nullptr;
}

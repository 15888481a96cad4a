#pragma once
// One-shot bursts: the children of a layout's holder node start small, turned and half faded at
// random, then shrink, turn and fade out (the burst effect also throws them outwards), and the effect
// removes itself. The parameters are the custom data that the layout gives the holder.
#include <string>

#include "engine/node.h"
#include "engine/object.h"

// The holder's custom data: "key*value*key*value...", values read as numbers.
struct BurstParameters {
    float start = 30;     // start scale, percent
    float end = 0;        // end scale, percent
    float time = 1;       // duration, frames of 1/60 s
    float distance = 50;  // how far the burst effect throws
    static BurstParameters parse(const std::string& customData);
};

class BurstEffectBase : public engine::Node {
public:
    // The holder whose children burst, and whose custom data gives the parameters.
    static constexpr int kHolderId = 36;
    // The effect stays this long after its children's shortest run.
    static constexpr float kExtraSeconds = 0.3f;

    const BurstParameters& parameters() const { return parameters_; }
    engine::Node* holder() const { return holder_; }

protected:
    // Loads the layout into this node, adds this node to parent and bursts; false (with a log line)
    // when there is no parent or no layout.
    bool start(const std::string& file, engine::Node* parent, bool flies);

private:
    BurstParameters parameters_;
    engine::Node* holder_ = nullptr;
};

// The burst that throws the children out along their rays from the holder's origin.
class NodeBurstEffect : public BurstEffectBase {
public:
    static NodeBurstEffect* create() { return engine::makeObject<NodeBurstEffect>(); }
    const char* typeName() const override { return "NodeBurstEffect"; }
    // The new effect in parent, or null when it cannot be played.
    static NodeBurstEffect* play(const std::string& file, engine::Node* parent);
};

// The burst whose children stay in place.
class NodeFadeBurstEffect : public BurstEffectBase {
public:
    static NodeFadeBurstEffect* create() { return engine::makeObject<NodeFadeBurstEffect>(); }
    const char* typeName() const override { return "NodeFadeBurstEffect"; }
    static NodeFadeBurstEffect* play(const std::string& file, engine::Node* parent);
};

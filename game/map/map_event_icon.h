#pragma once
// The icon of a timed event on the main map in its smallest form: its node shows only while the
// event's clock runs, and a tap opens the event's layer through the map's layer switch, or says that
// the event's screen is not built yet. An event's own icon takes its place in the map's icon table
// when the event's screens are built.
#include <string>

#include "engine/node.h"
#include "engine/object.h"

class MapEventIcon : public engine::Node {
public:
    static constexpr float kRefreshSeconds = 1.0f;
    // The event's clock: seconds left of its window, below 1 while it does not run.
    using Clock = int (*)();

    // layer: the ELayers value a tap shows, or -1 while the event has no screen.
    static MapEventIcon* create(const std::string& eventName, Clock secondsLeft, int layer = -1) {
        return engine::makeObject<MapEventIcon>(eventName, secondsLeft, layer);
    }
    using Node::init;
    bool init(const std::string& eventName, Clock secondsLeft, int layer);
    ~MapEventIcon() override;
    const char* typeName() const override { return "MapEventIcon"; }

    // Makes an icon, binds it to its layout node and adds it under parent; null (with a log line) when
    // there is no node.
    static MapEventIcon* bind(engine::Node* iconNode, engine::Node* parent, const std::string& eventName,
                              Clock secondsLeft, int layer = -1);
    bool attach(engine::Node* iconNode, engine::Node* parent);
    // Shows the node while the clock runs (checked again every second).
    void refresh();

    const std::string& eventName() const { return event_; }
    engine::Node* iconNode() const { return node_.get(); }

private:
    std::string event_;
    Clock secondsLeft_ = nullptr;
    int layer_ = -1;
    engine::Ref<engine::Node> node_;
};

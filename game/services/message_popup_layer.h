#pragma once
// The generic message popup: a title, a body text and one confirm button, built from a layout whose
// children are named by the name table (ids 1 and 3..8). Either button closes it.
#include <string>

#include "engine/node.h"
#include "engine/object.h"

namespace engine {
class Text;
class Timeline;
class Widget;
enum class TouchEventType;
}  // namespace engine

class MessagePopupLayer : public engine::Layer {
public:
    // bodyLines of 2 or more breaks the body into that many lines.
    static MessagePopupLayer* create(const std::string& layoutFile, int titleTextId, int bodyTextId,
                                     int buttonTextId, int bodyLines) {
        return engine::makeObject<MessagePopupLayer>(layoutFile, titleTextId, bodyTextId, buttonTextId, bodyLines);
    }
    using engine::Layer::init;
    bool init(const std::string& layoutFile, int titleTextId, int bodyTextId, int buttonTextId, int bodyLines);
    const char* typeName() const override { return "MessagePopupLayer"; }

    bool isClosing() const { return closing_; }
    // The body label, for a caller that shows something other than a text of the table.
    engine::Text* bodyLabel() const { return body_; }

private:
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    void close();

    engine::Node* root_ = nullptr;
    engine::Timeline* timeline_ = nullptr;  // runs on root_, which this layer holds
    engine::Text* body_ = nullptr;
    bool closing_ = false;
};

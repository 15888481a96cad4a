#pragma once
// Key releases: listeners bound to nodes, and the key codes the game reacts to.
//
// A release goes to every enabled listener whose node is running (in the running scene), in the order
// the listeners were added; a node outside the scene hears nothing. The dispatcher holds the listener,
// not the node: a node's listeners go with the node (its destructor drops them), or earlier by
// removeListener / removeListenersForNode, so a key listener never keeps a closed screen alive. The
// node is held for the length of its callback. A listener added during a release hears the next one;
// one removed during a release hears nothing more at once.
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"

namespace engine {

class Node;

// The device's key codes; any other code is passed on as it is.
enum class KeyCode : int {
    A = 124,
    D = 127,
    E = 128,
    Q = 140,
    S = 142,
    W = 146,
};

class KeyboardListener : public Object {
public:
    static KeyboardListener* create() { return makeObject<KeyboardListener>(); }
    bool init() { return true; }
    std::function<void(KeyCode)> onKeyReleased;
    bool enabled = true;
};

class KeyboardDispatcher {
public:
    static KeyboardDispatcher& instance();
    // Adding a listener that is already registered, or without a node, does nothing (with a warning).
    void addListener(KeyboardListener* listener, Node* node);
    void removeListener(KeyboardListener* listener);
    void removeListenersForNode(Node* node);
    bool hasListener(const KeyboardListener* listener) const;
    std::size_t listenerCount() const;
    // Delivers one release; returns how many listeners heard it.
    int dispatchRelease(KeyCode code);
    void clear();

private:
    struct Entry {
        Ref<KeyboardListener> listener;
        Node* node = nullptr;  // not held: the node drops its entries when it goes
        bool alive = true;
    };
    using EntryPtr = std::shared_ptr<Entry>;
    void compact();

    std::vector<EntryPtr> entries_;
};

}  // namespace engine

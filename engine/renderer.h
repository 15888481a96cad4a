#pragma once
// What a frame would draw, and the GL context's life.
//
// Nothing is drawn. A draw pass (render, visit) walks a scene in drawing order and every node that
// draws appends a command to a list that tests read: the node, the program state it draws with, and a
// short text of what it drew. The frame loop does not run the pass; whoever wants to see a frame asks
// for it.
//
// The GL context can be lost and made again (on Android when the app comes back to the front). Then
// every program built before is gone: recreate() moves the renderer to a new generation, which makes
// those programs stale (GLProgram::isCurrent), and posts "event_renderer_recreated" so that whoever
// owns a program builds it again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class GLProgramState;
class Node;

struct DrawCommand {
    const Node* node = nullptr;
    // Null: the engine's default drawing.
    const GLProgramState* programState = nullptr;
    // "sprite" for a sprite itself; an effect drawn with it names its shader file.
    std::string what;
};

class Renderer {
public:
    static constexpr const char* kRecreatedEvent = "event_renderer_recreated";

    static Renderer& instance();

    // Clears the list and draws the running scene (nothing without one), seen from its default
    // camera, whose 3D position the pass records.
    void render();
    const Vec3& cameraPosition() const { return camera_; }
    // Clears the list and draws root's tree: a node's children with negative z first, then the node,
    // then its other children, each in the order of getChildren. A node that is not visible is skipped
    // with its subtree. Then the commands are ordered by their node's global z (lower first), keeping
    // the walk's order among equal values, so a tree without global z keeps the walk's order.
    void visit(Node* root);
    // Called by nodes from their draw.
    void addCommand(const Node* node, const GLProgramState* state, std::string what);
    const std::vector<DrawCommand>& commands() const { return commands_; }
    void clear() { commands_.clear(); }

    // The context was lost and made again: a new generation, then the event.
    void recreate();
    // Counts the contexts made since the start; a program built in an older one is stale.
    uint64_t generation() const { return generation_; }

    // No commands, the first generation.
    void reset();

private:
    void visitNode(Node* node);

    Vec3 camera_;
    std::vector<DrawCommand> commands_;
    // The global z of each command's node during a pass.
    std::vector<float> globalZ_;
    bool anyGlobalZ_ = false;
    uint64_t generation_ = 0;
};

}  // namespace engine

/*
 * Builds the list of draw commands by walking the node tree, then reorders it if some node has a
 * global z. addCommand appends to commands_ and globalZ_ together, so during a pass the same index
 * means the same command in both, and the sort depends on that.
 */
#include "engine/renderer.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/notification_center.h"

namespace engine {

Renderer& Renderer::instance() {
    static Renderer renderer;
    return renderer;
}

void Renderer::render() {
    Scene* scene = Director::instance().getRunningScene();
    camera_ = scene ? scene->getDefaultCamera()->getPosition3D() : Vec3();
    visit(scene);
}

void Renderer::visit(Node* root) {
    commands_.clear();
    globalZ_.clear();
    anyGlobalZ_ = false;
    if (root) visitNode(root);
    if (anyGlobalZ_) {
        // Global z first; the walk's order within one value (a stable sort keeps it).
        std::vector<std::size_t> order(commands_.size());
        // Indices are sorted instead of commands because the keys lie in a separate list: global z
        // values 0, 5, 0, -1 give the order 3, 0, 2, 1.
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return globalZ_[a] < globalZ_[b]; });
        std::vector<DrawCommand> sorted;
        sorted.reserve(order.size());
        for (std::size_t i : order) sorted.push_back(std::move(commands_[i]));
        commands_ = std::move(sorted);
    }
    globalZ_.clear();
}

void Renderer::visitNode(Node* node) {
    if (!node->isVisible()) return;
    // A copy: a draw that changes the tree must not upset the walk.
    const std::vector<Node*> children = node->getChildren();
    std::size_t i = 0;
    // Stops at the first child whose z is not negative, so it relies on getChildren being sorted
    // by local z.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visitNode(children[i]);
    node->recordDraw(*this);
    for (; i < children.size(); ++i) visitNode(children[i]);
}

void Renderer::addCommand(const Node* node, const GLProgramState* state, std::string what) {
    commands_.push_back({node, state, std::move(what)});
    const float z = node ? node->getGlobalZOrder() : 0.0f;
    if (z != 0) anyGlobalZ_ = true;
    globalZ_.push_back(z);
}

void Renderer::recreate() {
    // Raised before the event is posted, so that programs rebuilt by its receivers can belong to
    // the new generation.
    ++generation_;
    TC_INFO("renderer: the GL context was made again (generation %llu)",
            static_cast<unsigned long long>(generation_));
    NotificationCenter::instance().post(kRecreatedEvent);
}

void Renderer::reset() {
    commands_.clear();
    globalZ_.clear();
    anyGlobalZ_ = false;
    camera_ = Vec3();
    generation_ = 0;
}

}  // namespace engine

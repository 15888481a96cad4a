#include "engine/renderer.h"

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
    commands_.clear();
    if (Scene* scene = Director::instance().getRunningScene()) visitNode(scene);
}

void Renderer::visit(Node* root) {
    commands_.clear();
    if (root) visitNode(root);
}

void Renderer::visitNode(Node* node) {
    if (!node->isVisible()) return;
    // A copy: a draw that changes the tree must not upset the walk.
    const std::vector<Node*> children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visitNode(children[i]);
    node->recordDraw(*this);
    for (; i < children.size(); ++i) visitNode(children[i]);
}

void Renderer::addCommand(const Node* node, const GLProgramState* state, std::string what) {
    commands_.push_back({node, state, std::move(what)});
}

void Renderer::recreate() {
    ++generation_;
    TC_INFO("renderer: the GL context was made again (generation %llu)",
            static_cast<unsigned long long>(generation_));
    NotificationCenter::instance().post(kRecreatedEvent);
}

void Renderer::reset() {
    commands_.clear();
    generation_ = 0;
}

}  // namespace engine

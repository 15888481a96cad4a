#pragma once
// A 3D model shown by a node. Nothing is drawn: the sprite records its model file, its texture and the
// node's scale for the draw records and the scene dump. It has no mesh, camera, light or picking; its
// pose is the node's 3D rotation (Node::setRotation3D) and its size the node's scale.
#include <string>

#include "engine/node.h"

namespace engine {

class Sprite3D : public Node {
public:
    // Null (with an error) for an empty model name.
    static Sprite3D* create(const std::string& modelFile) { return makeObject<Sprite3D>(modelFile); }
    bool init(const std::string& modelFile);
    const char* typeName() const override { return "Sprite3D"; }
    void describe(std::string& out) const override;
    // One command: "sprite3d model=<file> texture=<file> scale=(x,y)".
    void recordDraw(Renderer& renderer) override;

    const std::string& getModel() const { return model_; }
    void setTexture(const std::string& textureFile) { texture_ = textureFile; }
    const std::string& getTexture() const { return texture_; }

private:
    std::string model_;
    std::string texture_;
};

}  // namespace engine

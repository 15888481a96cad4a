#include <cstdio>
#include "engine/engine.h"
int main() {
    engine::Director::instance().runWithScene(engine::Scene::create());
    engine::Director::instance().advance(1.0);
    std::fputs(engine::dumpTree(engine::Director::instance().getRunningScene()).c_str(), stdout);
    return 0;
}

#pragma once
// The purchase delivery: once a second the running scene walks the store slots in their fixed order,
// lowers each pending slot it handles, grants that slot's goods, refreshes the screen that sold them
// when it is open, and shows the slot's completion popup.
namespace engine {
class Scene;
}  // namespace engine

// One delivery pass on scene.
void runPurchaseDelivery(engine::Scene& scene);

#pragma once
// The whole engine stand-in, and the one place that resets its class-wide state.
#include "engine/action.h"
#include "engine/actions.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/easing.h"
#include "engine/effects.h"
#include "engine/files.h"
#include "engine/geometry.h"
#include "engine/keyboard.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/notification_center.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"
#include "engine/seams.h"
#include "engine/settings_store.h"
#include "engine/sprite3d.h"
#include "engine/sprites.h"
#include "engine/touch.h"
#include "engine/widgets.h"

namespace engine {

// Puts the engine back to the state of a fresh process: no scene, no timers, actions, observers or
// listeners, an empty release pool, an empty log history. Seams and the store are set by the caller.
void resetEngine();

}  // namespace engine

/*
 * Registers the current application object, launches it at most once and passes end() on to the
 * Director.
 */
#include "engine/application.h"

#include "engine/director.h"
#include "engine/log.h"

namespace engine {

Application::Application() {
    if (instance_) TC_WARN("a second application object replaces the first");
    instance_ = this;
}

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

bool Application::launch() {
    if (launched_) return launchResult_;
    // Set before the call, so a nested launch() returns false instead of running
    // didFinishLaunching again.
    launched_ = true;
    launchResult_ = didFinishLaunching();
    return launchResult_;
}

void Application::end() { Director::instance().end(); }

}  // namespace engine

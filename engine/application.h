#pragma once
// The application object: the platform creates one and tells it when launching has finished, when
// the app goes to the background and when it comes back. The app program and the tests drive these
// calls; one application exists at a time.
namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance() { return instance_; }

    // Runs didFinishLaunching once; later calls answer what the first one did.
    bool launch();
    void enterBackground() { didEnterBackground(); }
    void enterForeground() { willEnterForeground(); }
    // Ends the frame loop.
    void end();
    bool launched() const { return launched_; }

protected:
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}

private:
    static inline Application* instance_ = nullptr;
    bool launched_ = false;
    bool launchResult_ = false;
};

}  // namespace engine

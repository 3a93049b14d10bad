#pragma once

namespace engine {

// The program's application: the delegate derives from it. Exactly one
// exists at a time; its constructor makes it the shared one.
class CCApplication {
public:
    CCApplication();
    virtual ~CCApplication();
    CCApplication(const CCApplication&) = delete;
    CCApplication& operator=(const CCApplication&) = delete;

    // The live application, or null.
    static CCApplication* sharedApplication();

    // False ends the run at once.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Launches, then runs frames through the director's backend until the
    // director ends (or the backend asks to close). Gives the exit code.
    int run();
};

} // namespace engine

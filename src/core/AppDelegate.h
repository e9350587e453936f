#pragma once

// The application object: start-up (display globals, resource root, frame interval, the
// platform bridge, the first scene), background and foreground.
class AppDelegate {
public:
    AppDelegate() = default;
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // Design size and screen-fit ratios from the view's frame size (points) and the UI scale.
    static void FitScreen(float fWidth, float fHeight, int nPix);
};

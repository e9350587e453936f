#pragma once
#include <string>

namespace host {

// Command line of the desktop runner.
struct RunnerOptions {
    std::string storage;      // storage folder handed to the host ("" = the host's default)
    std::string archive;      // resource archive the host extracts on first run
    std::string hostJar;      // jar of the host class
    int platformId = 0;
    bool headless = false;    // draw offscreen through EGL; also chosen without a display
    bool window = false;      // a window or nothing: no quiet fall-back to headless
    bool mute = false;        // no audio device: sound goes to the silent backend
    bool plain = false;       // the runner's own test scene instead of the client
    int frames = -1;          // stop after this many frames; -1 = run until the window closes
    std::string screenshot;   // PNG of the last frame, written at exit
    int shotFrame = 0;        // > 0: the screenshot is of this frame instead
    std::string script;       // input script replayed frame by frame ("" = none)
    std::string shotDir;      // folder of the script's named screenshots
    int width = 960;          // view frame size in points (the window's size)
    int height = 640;
    bool help = false;
};

// Frames a headless run draws when no count was asked for: nobody can close its window.
constexpr int kDefaultHeadlessFrames = 150;

// Parses argv; false with a message in error for an unknown option or a bad value.
bool parseRunnerOptions(int argc, char** argv, RunnerOptions& options, std::string& error);
const char* runnerUsage();

} // namespace host

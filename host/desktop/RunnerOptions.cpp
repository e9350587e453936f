/*
 * Turns the command line into a RunnerOptions and holds the help text. parseRunnerOptions walks
 * argv once from left to right, stores each value as it is read and stops at the first mistake
 * with a message in error. Fields whose option is absent keep what the caller put there, so the
 * defaults come from the struct. After a false return the options may be partly filled.
 */
#include "RunnerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// Accepts a whole decimal number from min to max and writes out only on success. Leading blanks
// and a plus sign pass, because strtol takes them.
bool parseInt(const char* text, long min, long max, int& out) {
    if (!text || !*text) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // end must have reached the terminator: "12x" stops at the x, and "abc" leaves end at its
    // start, so both fail.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    // The cast loses nothing as long as callers pass limits that fit an int, as those in this file
    // do.
    out = static_cast<int>(v);
    return true;
}

// Splits at the first 'x': "960x640" gives 960 and 640, while "960x640x2" fails because "640x2" is
// not a number. A bad height is found after w has been written.
bool parseSize(const char* text, int& w, int& h) {
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (!x) return false;
    // The width needs a terminated copy of its own, since parseInt rejects text with anything
    // after the digits.
    const std::string ws(text, static_cast<size_t>(x - text));
    return parseInt(ws.c_str(), 64, 8192, w) && parseInt(x + 1, 64, 8192, h);
}

} // namespace

const char* runnerUsage() {
    return "usage: duskmere [options]\n"
           "  --storage DIR       storage folder (the resource tree goes to DIR/duskmere/res)\n"
           "  --archive FILE      resource archive extracted on first run\n"
           "  --host-jar FILE     jar of the Java host\n"
           "  --platform-id N     platform id the host reports (default 0)\n"
           "  --headless          draw offscreen (also chosen when there is no display)\n"
           "  --window            insist on a window: fail instead of drawing headless\n"
           "  --mute              open no audio device\n"
           "  --plain             show the runner's own test scene instead of starting the client\n"
           "  --frames N          stop after N frames (headless default 150)\n"
           "  --screenshot FILE   write the last frame as a PNG at exit\n"
           "  --shot-frame N      write the screenshot at frame N instead\n"
           "  --script FILE       replay an input script (touches, text, keys, named screenshots)\n"
           "  --shot-dir DIR      folder for the script's named screenshots\n"
           "  --size WxH          view frame size (default 960x640)\n"
           "  --help              this text\n";
}

bool parseRunnerOptions(int argc, char** argv, RunnerOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Null when arg is the last argument, which needValue reports as a missing value.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Claims the next argument by stepping i past it, so that the loop does not read it as an
        // option. value was fetched before the step and still points at the claimed text. Its
        // content is not examined, so a value may begin with dashes.
        auto needValue = [&]() -> bool {
            if (value) {
                ++i;
                return true;
            }
            error = arg + " needs a value";
            return false;
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a later mistake still makes the call fail.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--window") {
            o.window = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--plain") {
            o.plain = true;
        } else if (arg == "--storage") {
            if (!needValue()) return false;
            o.storage = value;
        } else if (arg == "--archive") {
            if (!needValue()) return false;
            o.archive = value;
        } else if (arg == "--host-jar") {
            if (!needValue()) return false;
            o.hostJar = value;
        } else if (arg == "--screenshot") {
            if (!needValue()) return false;
            o.screenshot = value;
        } else if (arg == "--script") {
            if (!needValue()) return false;
            o.script = value;
        } else if (arg == "--shot-dir") {
            if (!needValue()) return false;
            o.shotDir = value;
        } else if (arg == "--shot-frame") {
            if (!needValue()) return false;
            // Starts at 1 because 0 in shotFrame means that no frame was chosen.
            if (!parseInt(value, 1, 2147483647L, o.shotFrame)) {
                error = "bad frame number: " + std::string(value);
                return false;
            }
        } else if (arg == "--platform-id") {
            if (!needValue()) return false;
            if (!parseInt(value, -2147483647L, 2147483647L, o.platformId)) {
                error = "bad platform id: " + std::string(value);
                return false;
            }
        } else if (arg == "--frames") {
            if (!needValue()) return false;
            // The default of -1, run until the window closes, cannot be typed as a count.
            if (!parseInt(value, 1, 100000000L, o.frames)) {
                error = "bad frame count: " + std::string(value);
                return false;
            }
        } else if (arg == "--size") {
            if (!needValue()) return false;
            if (!parseSize(value, o.width, o.height)) {
                error = "bad size (WxH, 64 to 8192 each): " + std::string(value);
                return false;
            }
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    // Checked after the loop, so the two options clash in whichever order they were given.
    if (o.window && o.headless) {
        error = "--window and --headless exclude each other";
        return false;
    }
    return true;
}

} // namespace host

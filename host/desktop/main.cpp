// Desktop runner. For now it only steps the engine clock for a few frames; the
// runner proper (JVM, window or headless surface, input) replaces this.
#include <cstdio>

#include "engine/base/Clock.h"

int main() {
    engine::Clock::setManual(true);
    for (int frame = 1; frame <= 3; ++frame) {
        engine::Clock::advanceMicros(1000000 / 30);
        std::printf("frame %d at %u ms\n", frame, engine::Clock::tickMs());
    }
    return 0;
}

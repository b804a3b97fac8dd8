#include "platform/web/web_clock.h"

#include <emscripten.h>

namespace figgleberry {

void WebClock::sleepFor(std::chrono::nanoseconds duration) {
    if (duration > std::chrono::nanoseconds::zero()) {
        // Rounded up: a wait that ends a fraction early would be followed by another of no time.
        emscripten_sleep(static_cast<unsigned>(std::chrono::ceil<std::chrono::milliseconds>(duration).count()));
    }
}

}  // namespace figgleberry

#pragma once

namespace figgleberry {

// While it lives, what the libraries under SDL write to standard error (a display server's client
// library complaining of a variable that only its own server needs) goes nowhere: the game's own
// messages say what is wrong, and SDL reports its failures through SDL_GetError.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace figgleberry

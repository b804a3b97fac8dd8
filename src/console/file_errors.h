#pragma once

#include <cstdint>

namespace figgleberry {

// What refused a file operation: the file itself (reading or changing it), or its folder
// (missing, or refusing to take or give up a name).
enum class Refusal { File, Folder };

// The one translation of a system error code into the program's device error numbers.
std::int16_t fileErrorNumber(int systemError, Refusal refusal);

}  // namespace figgleberry

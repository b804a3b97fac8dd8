#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace figgleberry::testing {

// Runs `body` in a forked child and returns what it returned (0 to 255), so that a test can
// change what a process may do (its user, its limits, its mounts) without touching the test
// runner. A child that throws or crashes gives -1.
int inChildProcess(const std::function<int()>& body);

// Permission bits do not stop root. In a child, a test run as root switches to an unprivileged
// user, so that a read-only file or folder refuses it as it refuses anyone playing the game.
// Returns false where the switch fails. Without root it changes nothing.
bool dropToUnprivilegedUser();
// Gives `folder` and everything in it to that user; call in the parent, before the child drops.
void handToUnprivilegedUser(const std::filesystem::path& folder);

// In a child: a mount namespace of its own with a fresh, empty tmpfs of `size` bytes mounted on
// `mountPoint` (`flags` as for mount(2), MS_RDONLY for write-protected media), so that a test can
// fill a disk or protect it without touching the machine's. Without root, a user namespace in
// which the test's own user is root does it. False where the machine allows neither.
bool mountOwnFileSystem(const std::filesystem::path& mountPoint, unsigned long flags, std::string_view size = "16k");

// Takes every block the file system has left, into the file `filler`; false if it cannot be made.
bool fillFileSystem(const std::filesystem::path& filler);

// What a child's body returns where the machine does not allow what it needs.
inline constexpr int kCannotSetUp = 254;

// Runs one case of a test in a child (as inChildProcess does): the child's failed expectations
// are printed by the child and fail the case. A body that returns kCannotSetUp skips the case
// with a note naming it.
void expectPassesInChild(std::string_view caseName, const std::function<int()>& body);

// The error number of the DeviceError `action` raises, or 0 when it raises none.
int errorNumberOf(const std::function<void()>& action);

}  // namespace figgleberry::testing

#pragma once

#include <cstdint>

// What the page's script (web/library.js) does for the backend. Functions marked "suspends" return
// only when their promise settles: Asyncify unwinds the program's stack meanwhile, so the page stays
// responsive.
extern "C" {
// Shows a frame of ImageData words, `width` x `height`; `hidden` is its other blink phase, or null
// when nothing blinks.
void figgleberry_show_frame(const std::uint32_t* shown, const std::uint32_t* hidden, int width, int height);
// The screen's rows as UTF-8 text, one line each, for screen readers.
void figgleberry_show_text(const char* rows);
// Suspends until a key is waiting (1) or `milliseconds` pass (0); -1 waits for a key however long.
int figgleberry_wait_key(int milliseconds);
// Whether a key is waiting, without waiting.
int figgleberry_key_waiting();
// Takes the oldest key: writes its `key` value, NUL-terminated, and returns its modifiers (bit 0
// Ctrl, bit 1 Alt), or -1 when none is waiting.
int figgleberry_take_key(char* key, int size);
// The field now waiting takes `keys`: 0 any key (no field), 1 digits, 2 a menu's letter, 3 a name.
void figgleberry_await_keys(int keys);
// The sample rate of the page's Web Audio.
int figgleberry_sound_rate();
// Whether Web Audio runs (the page got its start gesture and the browser allows sound); if it does,
// makes sure it processes.
int figgleberry_sound_runs();
// Calls figgleberry_walk_tones after `milliseconds`, for sounding the queue in silence.
void figgleberry_walk_tones_after(double milliseconds);
// Prints a page of text through the browser's print dialog.
void figgleberry_print(const char* text);
// Suspends until this tab's copy of the file behind `descriptor` holds what the browser's storage
// holds; 0, or an errno value.
int figgleberry_refresh_file(int descriptor);
// Suspends until the file at `path` is removed, from the browser's storage too; 0, or an errno value.
int figgleberry_remove_file(const char* path);
// The game has ended: the page says goodbye (with `message`, when there is one).
void figgleberry_goodbye(const char* message);
}

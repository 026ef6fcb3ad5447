// The page side of the browser host (page.js), as the host's C++ code calls it.
#pragma once

#include <cstdint>

extern "C" {

// Called once at start: takes the canvas and listens to the page's keys and pointer.
void karom_page_open();
// Takes the oldest input event: answers its kind (kPageNone when none waits) and fills
// `values` (x, y, button, down) and the key's name.
int karom_page_take_event(int* values, char* name, int name_size);
// The game waits for a typed key and for nothing else (1), or no longer (0).
void karom_page_await_key(int awaited);
// A game stands paused and waits for P (1), or goes on (0): the page's title and status line say
// so.
void karom_page_paused(int paused);
// Shows the rectangle `width` x `height` at `left`, `top` of 640x480 pixels of R, G, B, A bytes;
// the canvas keeps the rest.
void karom_page_show(const std::uint32_t* pixels, int left, int top, int width, int height);
// Hands the main thread to the browser for `ms` milliseconds, or less when `until_input` and
// input comes; 0 gives it one turn of its event loop, and -1 (with `until_input`) waits for input
// however long.
void karom_page_rest(int ms, int until_input);
// The sound stops and the page shows that the program has ended with `status`.
void karom_page_ended(int status);

// The sample rate of running audio; 0 until the player's first key or click, while the
// speaker's worklet loads and while the audio does not run (suspended, or waking up).
int karom_audio_rate();
// Frames that the audio clock has rendered by now.
double karom_audio_position();
// A tone is about to sound: audio suspended through a long silence runs again.
void karom_audio_wake();
// From frame `frame` of the audio clock on, the speaker sounds `hz` (0: silence).
void karom_audio_change(double frame, int hz);

// Writes the files kept in the browser's storage into `folder`.
void karom_storage_restore(const char* folder);
// Takes the lock that the page's tabs share around their files, waiting a while for another
// tab; 0 when it stays taken.
int karom_storage_lock();
void karom_storage_unlock();
// Keeps the files `names` (one a line) of `folder` with the others kept, in one write;
// 0 when the browser refuses.
int karom_storage_keep(const char* folder, const char* names);
// 0 when the browser refuses the page any storage.
int karom_storage_usable();
}

namespace web {

// The kinds of input event that karom_page_take_event answers.
inline constexpr int kPageNone = 0;
inline constexpr int kPageKey = 1;
inline constexpr int kPageMove = 2;
inline constexpr int kPageButton = 3;
inline constexpr int kPageSight = 4;  // the page hidden (down) or shown again

}  // namespace web

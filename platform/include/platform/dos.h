// The run-time services the game calls: keyboard, waiting, speaker, random numbers, numbers as
// text, the text console over the picture and process exit.
#pragma once

#include <cstdint>

namespace dos {

// True when a key is waiting; takes nothing away.
bool kbhit();
// Takes the next key code, waiting for one. A key without a character gives two codes:
// 0, then its PC scan code.
int getch();
// As getch; the echo goes to the old text screen, which the picture does not show.
int getche();

// Waits `ms` milliseconds; the ticks go on counting.
void delay(unsigned ms);
// Starts a tone of `hz` on the speaker; nosound() stops it.
void sound(unsigned hz);
void nosound();

// The game's own 15-bit generator: 0 ... 32767.
int rand();
void srand(unsigned seed);
// Wall-clock seconds, also stored through `t` when it is not null.
std::int64_t time(std::int64_t* t);

// Decimal (or other `radix`) text of `value`, '-' before a negative one; returns `text`.
char* itoa(int value, char* text, int radix);

// Moves the text cursor (both counted from 1) within the 80x25 text window; a place outside
// it is ignored.
void gotoxy(int column, int row);
// Writes one character at the text cursor over the picture, in the 8x16 console font, and
// advances the cursor; '\n' goes to column 1 of the next row.
void putch(int ch);

// Ends the program with `status`.
[[noreturn]] void exit(int status);

}  // namespace dos

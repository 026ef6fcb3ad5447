// The mouse driver: one request record, in and out, for each call.
#pragma once

namespace mouse {

// ax: the function in, the status out; bx: buttons out (bit 0 left, bit 1 right);
// cx, dx: x and y, in or out, or the minimum and maximum of a range.
struct Request {
  int ax = 0;
  int bx = 0;
  int cx = 0;
  int dx = 0;
};

// Functions: 0 reset (pointer hidden, at the centre, range the whole screen; ax = -1, bx = 2),
// 1 show, 2 hide (hides add up, each show undoes one), 3 position and buttons,
// 4 set position, 7 horizontal range, 8 vertical range. Other functions do nothing.
void driver(Request& request);

}  // namespace mouse

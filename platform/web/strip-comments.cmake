# Writes OUT from the script IN without its comments (whole lines, and line ends, of "// "),
# which are most of a small script's weight once gzipped.
# Usage: cmake -DIN=file -DOUT=file -P strip-comments.cmake
file(READ ${IN} text)
string(REGEX REPLACE "(^|\n)[ ]*//[^\n]*" "" text "${text}")
string(REGEX REPLACE "[ ]+// [^\n]*" "" text "${text}")
file(WRITE ${OUT} "${text}")

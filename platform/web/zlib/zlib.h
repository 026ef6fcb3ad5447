// The part of zlib's file interface that the font loader uses, for the page: the page ships its
// font files already unpacked (the browser build has no zlib), and a plain file is read through
// these as through zlib's own.
#pragma once

extern "C" {

using gzFile = struct gzFile_s*;

// Opens `path` for reading; null when it cannot be opened.
gzFile gzopen(const char* path, const char* mode);
// Reads up to `length` bytes into `buffer`: answers how many, 0 at the end, -1 on an error.
int gzread(gzFile file, void* buffer, unsigned length);
// Closes `file`: 0, or -1 when closing failed.
int gzclose(gzFile file);
}

// zlib's file reading for the page, where the font files ship unpacked: plain files read as
// zlib reads a file that is not compressed.
#include <cstdio>

#include "zlib.h"

struct gzFile_s {
  std::FILE* file;
};

gzFile gzopen(const char* path, const char* mode) {
  std::FILE* file = std::fopen(path, mode);
  return file == nullptr ? nullptr : new gzFile_s{file};
}

int gzread(gzFile file, void* buffer, unsigned length) {
  const std::size_t count = std::fread(buffer, 1, length, file->file);
  if (count == 0 && std::ferror(file->file) != 0) return -1;
  return static_cast<int>(count);
}

int gzclose(gzFile file) {
  const int result = std::fclose(file->file);
  delete file;
  return result == 0 ? 0 : -1;
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/saved_path.h"
#include "base/path_names.h"
#include "base/utf8.h"
#include "base/wide_text.h"

namespace vek {

namespace {

// The remembered destinations live in the user's configuration folder, one
// line each: the value name, a tab, the destination (UTF-8).
constexpr char kFolderName[] = "/vek";
constexpr char kFileName[] = "/saved-paths";
constexpr size_t kNameBytes = 4096;
constexpr size_t kValueBytes = kPathSize * 3 + 1;

// The folder of the file: $XDG_CONFIG_HOME/vek, or $HOME/.config/vek; a
// relative $XDG_CONFIG_HOME does not count. False when neither is known.
bool configFolder(char* folder, size_t size) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  int written;
  if (config != nullptr && config[0] == '/') {
    written = std::snprintf(folder, size, "%s%s", config, kFolderName);
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return false;
    written = std::snprintf(folder, size, "%s/.config%s", home, kFolderName);
  }
  return written > 0 && static_cast<size_t>(written) < size;
}

bool filePath(const char* folder, char* path, size_t size) {
  const int written = std::snprintf(path, size, "%s%s", folder, kFileName);
  return written > 0 && static_cast<size_t>(written) < size;
}

// Makes `folder` and the folders above it that are missing, private to
// the user.
bool makeFolders(char* folder) {
  for (char* p = folder + 1; *p != 0; ++p) {
    if (*p != '/') continue;
    *p = 0;
    const bool made = mkdir(folder, 0700) == 0 || errno == EEXIST;
    *p = '/';
    if (!made) return false;
  }
  return mkdir(folder, 0700) == 0 || errno == EEXIST;
}

// The destination of `line` (newline removed) when it is the line of
// `name`; null otherwise.
const char* valueOf(char* line, const char* name) {
  const size_t nameLength = std::strlen(name);
  if (std::strncmp(line, name, nameLength) != 0 || line[nameLength] != '\t') return nullptr;
  char* value = line + nameLength + 1;
  value[std::strcspn(value, "\n")] = 0;
  return value;
}

bool holdsAnyOf(const char16_t* text, const char16_t* characters) {
  for (; *text != 0; ++text) {
    for (const char16_t* c = characters; *c != 0; ++c) {
      if (*text == *c) return true;
    }
  }
  return false;
}

// Copies the lines of the old file but those of `name` to `out`; a
// missing file has none. False when the old file cannot be read.
bool copyOtherLines(const char* path, const char* name, FILE* out) {
  FILE* in = std::fopen(path, "r");
  if (in == nullptr) return errno == ENOENT;
  char* line = nullptr;
  size_t room = 0;
  ssize_t length;
  while ((length = getline(&line, &room, in)) > 0) {
    if (valueOf(line, name) != nullptr) continue;
    std::fputs(line, out);
    if (line[length - 1] != '\n') std::fputc('\n', out);
  }
  const bool ok = !std::ferror(in);
  std::free(line);
  std::fclose(in);
  return ok;
}

}  // namespace

// No system program folder here: a relative Path stays relative.
void readProgramFilesFolder(char16_t* buffer, size_t) { buffer[0] = 0; }

// The last line of the name counts.
bool readSavedPathValue(const char16_t* valueName, char16_t* buffer, size_t size) {
  char folder[kNameBytes];
  char path[kNameBytes];
  char name[kValueBytes];
  if (!configFolder(folder, sizeof folder) || !filePath(folder, path, sizeof path)) return false;
  utf8Encode(valueName, name, sizeof name);
  FILE* in = std::fopen(path, "r");
  if (in == nullptr) return false;
  char* line = nullptr;
  size_t room = 0;
  bool found = false;
  char16_t decoded[kPathSize * 2];
  while (getline(&line, &room, in) > 0) {
    const char* value = valueOf(line, name);
    // A destination cut to fit would name another folder: too long is none.
    if (value == nullptr || !utf8Decode(value, decoded, kPathSize * 2) || wideLength(decoded) >= size) continue;
    copyBounded(buffer, decoded, size);
    found = true;
  }
  std::free(line);
  std::fclose(in);
  return found;
}

// The file is written anew beside the old one and renamed over it, so that
// a failure at any point leaves the old file whole.
void writeSavedPathValue(const char16_t* valueName, const char16_t* destination) {
  // Either would end its field early and change what is read back.
  if (holdsAnyOf(valueName, u"\t\n") || holdsAnyOf(destination, u"\n")) return;
  char folder[kNameBytes];
  char path[kNameBytes];
  char temporary[kNameBytes];
  char name[kValueBytes];
  char value[kValueBytes];
  if (!configFolder(folder, sizeof folder) || !filePath(folder, path, sizeof path)) return;
  if (std::snprintf(temporary, sizeof temporary, "%s.XXXXXX", path) >= static_cast<int>(sizeof temporary)) return;
  if (!makeFolders(folder)) return;
  utf8Encode(valueName, name, sizeof name);
  utf8Encode(destination, value, sizeof value);

  const int descriptor = mkstemp(temporary);
  if (descriptor < 0) return;
  FILE* out = fdopen(descriptor, "w");
  if (out == nullptr) {
    close(descriptor);
    unlink(temporary);
    return;
  }
  bool ok = copyOtherLines(path, name, out);
  std::fprintf(out, "%s\t%s\n", name, value);
  ok = std::fflush(out) == 0 && fsync(descriptor) == 0 && !std::ferror(out) && ok;
  ok = std::fclose(out) == 0 && ok;
  if (!ok || std::rename(temporary, path) != 0) unlink(temporary);
}

}  // namespace vek

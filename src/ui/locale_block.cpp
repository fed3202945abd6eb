#include "ui/locale_block.h"

#include <cstdlib>

#include "base/code_page.h"
#include "io/disk_file.h"

namespace vek {

namespace {

constexpr size_t kSearchBlockSize = 8192;
constexpr int kMaxSearchBlocks = 128;
// Each block is tested up to this many bytes before its end, and the next
// one starts that far back, so a marker across the boundary is found.
constexpr size_t kSearchOverlap = 16;
constexpr size_t kWideMarkerRoom = 32;
constexpr size_t kMarkerLength = 13;
constexpr size_t kMaxBlockBytes = 524288;
constexpr size_t kMaxBlockChars = 262144;

// The marker is three stars, this word and two stars. It is never held
// whole, so that the module's own bytes cannot contain what it searches
// its file for.
constexpr char kMarkerWord[] = "messages";

char markerChar(size_t i) { return i < 3 || i >= 11 ? '*' : kMarkerWord[i - 3]; }

// `step` 1 for single bytes, 2 for UTF-16LE.
bool isMarker(const uint8_t* p, size_t step) {
  for (size_t i = 0; i < kMarkerLength; i++) {
    if (p[i * step] != static_cast<uint8_t>(markerChar(i))) return false;
    if (step == 2 && p[i * 2 + 1] != 0) return false;
  }
  return true;
}

// The archive follows: any marker after it belongs to someone else.
bool isArchiveSignature(const uint8_t* p) {
  return p[0] == 'V' && p[1] == 'e' && p[2] == 'k' && p[3] == '!' && p[4] == 0x1A && p[5] == 0x07;
}

// Reads until `count` bytes or the end of the file; -1 on a failure.
int64_t readUpTo(DiskFile& file, uint8_t* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const int64_t got = file.read(buffer + done, count - done);
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

char16_t* wideFromLittleEndian(const uint8_t* bytes, size_t count, size_t* length) {
  const size_t chars = count / 2 < kMaxBlockChars ? count / 2 : kMaxBlockChars;
  auto* text = static_cast<char16_t*>(std::malloc((chars + 1) * sizeof(char16_t)));
  if (text == nullptr) return nullptr;
  for (size_t i = 0; i < chars; i++) text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  text[chars] = 0;
  *length = chars;
  return text;
}

// `bytes` holds count + 1 bytes, the last one a terminator.
char16_t* wideFromCodePage(const char* bytes, size_t count, size_t* length) {
  // A byte gives at most one character; converting into room for all of
  // them avoids a conversion that fails for lack of room.
  auto* text = static_cast<char16_t*>(std::malloc((count + 1) * sizeof(char16_t)));
  if (text == nullptr) return nullptr;
  toWide(bytes, text, count + 1);
  size_t used = 0;
  while (used < kMaxBlockChars && text[used] != 0) used++;
  text[used] = 0;
  if (auto* smaller = static_cast<char16_t*>(std::realloc(text, (used + 1) * sizeof(char16_t)))) {
    text = smaller;
  }
  *length = used;
  return text;
}

char16_t escapedChar(char16_t c) {
  switch (c) {
    case u'"': return u'"';
    case u'\\': return u'\\';
    case u'n': return u'\n';
    case u'r': return u'\r';
    case u't': return u'\t';
    default: return 0;
  }
}

// One pass, in place: what an escape gives is never read again, so a \n
// stays a line feed inside its line.
size_t resolveEscapesAndLines(char16_t* text, size_t length) {
  size_t out = 0;
  for (size_t i = 0; i < length && text[i] != 0; i++) {
    char16_t c = text[i];
    if (c == u'\\' && i + 1 < length && escapedChar(text[i + 1]) != 0) {
      c = escapedChar(text[++i]);
    } else if (c == u'\r' || c == u'\n') {
      c = kLineSeparator;
    }
    text[out++] = c;
  }
  text[out] = 0;
  return out;
}

}  // namespace

bool findLocaleBlock(DiskFile& file, LocaleBlockStart* start) {
  uint8_t block[kSearchBlockSize];
  int64_t blockOffset = 0;
  for (int count = 0; count < kMaxSearchBlocks; count++) {
    if (!file.trySeek(blockOffset, SeekBegin)) return false;
    const int64_t got = readUpTo(file, block, sizeof block);
    if (got <= 0) return false;
    const size_t length = static_cast<size_t>(got);
    for (size_t i = 0; i + kSearchOverlap <= length; i++) {
      const uint8_t* p = block + i;
      if (isMarker(p, 1) || (length - i >= kWideMarkerRoom && isMarker(p, 2))) {
        *start = {blockOffset + static_cast<int64_t>(i), !isMarker(p, 1)};
        return true;
      }
      if (isArchiveSignature(p)) return false;
    }
    if (length < sizeof block) return false;
    blockOffset += static_cast<int64_t>(length - kSearchOverlap);
  }
  return false;
}

char16_t* readLocaleBlock(DiskFile& file, const LocaleBlockStart& start, size_t* length) {
  if (!file.trySeek(start.offset, SeekBegin)) return nullptr;
  auto* bytes = static_cast<uint8_t*>(std::malloc(kMaxBlockBytes + 1));
  if (bytes == nullptr) return nullptr;
  const int64_t got = readUpTo(file, bytes, kMaxBlockBytes);
  char16_t* text = nullptr;
  if (got > 0) {
    const size_t count = static_cast<size_t>(got);
    bytes[count] = 0;
    text = start.wide ? wideFromLittleEndian(bytes, count, length)
                      : wideFromCodePage(reinterpret_cast<const char*>(bytes), count, length);
  }
  std::free(bytes);
  if (text != nullptr) *length = resolveEscapesAndLines(text, *length);
  return text;
}

}  // namespace vek

// Names of link targets: where they point and how the system stores them.
#include "extract/link_target.h"

#include "base/path_names.h"
#include "base/wide_text.h"

namespace vek {

namespace {

constexpr uint32_t kSymbolicLinkTag = 0xA000000C;
constexpr uint32_t kJunctionTag = 0xA0000003;
constexpr uint32_t kRelativeLink = 1;

enum ComponentKind { Empty, Here, Up, Ordinary };

// The component starting at `c`, which ends at a separator or the end.
ComponentKind componentAt(const char16_t* c, const char16_t** end) {
  const char16_t* e = c;
  while (*e != 0 && !isPathSeparator(*e)) e++;
  *end = e;
  const size_t length = static_cast<size_t>(e - c);
  if (length == 0) return Empty;
  if (length == 1 && c[0] == u'.') return Here;
  if (length == 2 && c[0] == u'.' && c[1] == u'.') return Up;
  return Ordinary;
}

bool startsWith(const char16_t* s, const char16_t* prefix) {
  for (; *prefix != 0; s++, prefix++) {
    if (*s != *prefix) return false;
  }
  return true;
}

void putU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void putU32(uint8_t* p, uint32_t v) {
  putU16(p, v);
  putU16(p + 2, v >> 16);
}

void putText(uint8_t* p, const char16_t* text, size_t length) {
  for (size_t i = 0; i < length; i++) putU16(p + 2 * i, text[i]);
  putU16(p + 2 * length, 0);
}

}  // namespace

// Judges by names alone. For `a\b\link` the depth is 2: the target `..\..\x` brings it to 0 and is
// accepted, `..\..\..\x` brings it to -1 and is refused.
bool linkTargetStaysInside(const char16_t* entryName, const char16_t* target) {
  if (isRootedPath(entryName) || isRootedPath(target) || isDrivePath(target)) return false;
  // The folder depth of the link: components after a separator.
  int64_t depth = 0;
  const char16_t* end = nullptr;
  for (const char16_t* c = entryName; *c != 0; c = *end != 0 ? end + 1 : end) {
    const ComponentKind kind = componentAt(c, &end);
    // The first component is not counted, which leaves the number of folders above the link.
    if (c != entryName && kind == Ordinary) depth++;
  }
  bool descended = false;
  for (const char16_t* c = target; *c != 0; c = *end != 0 ? end + 1 : end) {
    const ComponentKind kind = componentAt(c, &end);
    if (kind == Ordinary) descended = true;
    if (kind != Up) continue;
    // A name followed by `..` need not cancel out, because that name may itself be a link to
    // elsewhere. So `sub\..\x` is refused at any depth.
    if (descended) return false;
    depth--;
  }
  return depth >= 0;
}

const char16_t* reparsePrintName(const char16_t* target, char16_t* buffer, size_t size) {
  if (!startsWith(target, u"\\??\\")) return target;
  const char16_t* rest = target + 4;
  if (!startsWith(rest, u"UNC\\")) return rest;
  copyBounded(buffer, u"\\", size);
  appendBounded(buffer, target + 7, size);
  return buffer;
}

size_t buildReparseData(bool junction, const char16_t* target, const char16_t* printName, uint8_t* data,
                        size_t size) {
  const size_t targetLength = wideLength(target);
  const size_t printLength = wideLength(printName);
  // A symbolic link has 4 more bytes than a junction, for the flags written at offset 16.
  const size_t header = junction ? 16 : 20;
  const size_t total = header + 2 * (targetLength + 1) + 2 * (printLength + 1);
  // Lengths are 16-bit fields.
  if (total > size || total - 8 > 0xFFFF) return 0;
  putU32(data, junction ? kJunctionTag : kSymbolicLinkTag);
  // The length leaves out the first 8 bytes. A junction with names of 10 and 6 characters takes 16
  // + 22 + 14 = 52 bytes and stores 44.
  putU16(data + 4, static_cast<uint32_t>(total - 8));
  putU16(data + 6, 0);
  putU16(data + 8, 0);
  putU16(data + 10, static_cast<uint32_t>(2 * targetLength));
  // Offsets count from the end of the header, and lengths leave out the terminator: the print name
  // of that junction starts at 22.
  putU16(data + 12, static_cast<uint32_t>(2 * targetLength + 2));
  putU16(data + 14, static_cast<uint32_t>(2 * printLength));
  // Any target without the system prefix is marked relative, to be resolved from the link's own
  // folder.
  if (!junction) putU32(data + 16, startsWith(target, u"\\??\\") ? 0 : kRelativeLink);
  putText(data + header, target, targetLength);
  putText(data + header + 2 * (targetLength + 1), printName, printLength);
  return total;
}

}  // namespace vek

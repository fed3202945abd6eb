/*
 * Corrects an entry's attributes first, then rewrites its name in place so that backslash is the
 * only separator left in it.
 */
#include "archive/entry_name.h"

#include "base/archived_name.h"
#include "io/file_attributes.h"

namespace vek {

void normaliseEntryName(EntryRecord& entry, ArchiveFormat format) {
  if (format == FormatOld && entry.unpackVersion < 20 && (entry.attributes & kAttrDirectory)) {
    entry.directory = 1;
  }
  if (entry.hostKind == HostOther) {
    entry.attributes = entry.directory ? kAttrDirectory : kAttrArchive;
  }
  if (entry.hostKind == HostUnixLike) composeName(entry.name, kPathSize);
  // Each character is changed once, so in the current format a\b/c becomes a_b\c.
  for (char16_t* c = entry.name; *c != 0; c++) {
    if (*c == u'\\') {
      *c = format == FormatCurrent ? u'_' : u'\\';
    } else if (*c == u':') {
      *c = u'_';
    } else if (*c == u'/') {
      *c = u'\\';
    }
  }
}

}  // namespace vek

#pragma once
#include "archive/archive_reader.h"

namespace vek {

// Makes a file entry's name and attributes usable on this system: names from
// Unix hosts are composed, ':' and the other format's separator become '_',
// and '/' becomes the path separator.
void normaliseEntryName(EntryRecord& entry, ArchiveFormat format);

}  // namespace vek

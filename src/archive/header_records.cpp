#include "archive/header_records.h"

#include <utility>

void EntryRecord::clear() {
  // A fresh record is all zeros; moving it in frees the old service data.
  *this = EntryRecord{};
}

#include "archive/header_records.h"

#include <utility>

namespace vek {

void EntryRecord::clear() {
  // A fresh record is all zeros; moving it in frees the old service data.
  *this = EntryRecord{};
}

}  // namespace vek

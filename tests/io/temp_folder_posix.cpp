/*
 * Deletes a folder tree after turning its backslashes into slashes; errors are dropped, not
 * thrown.
 */
#include <filesystem>

#include "temp_folder.h"

namespace vek {

void removeTree(const std::u16string& folder) {
  std::u16string name = folder;
  for (char16_t& c : name) {
    if (c == u'\\') c = u'/';
  }
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(name), error);
}

}  // namespace vek

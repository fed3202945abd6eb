#include <filesystem>
#include <fstream>

#include "app/temp_folder.h"
#include "app_fixture.h"

namespace vek {

namespace {

namespace fs = std::filesystem;

// A link inside the folder goes as a link; what it points to stays.
TEST_F(AppTest, TempFolderRemovalNeverFollowsLinks) {
  fs::path start = fs::current_path();
  fs::path base = fs::temp_directory_path() / "vek-temp-link-test";
  fs::remove_all(base);
  fs::create_directories(base / "VekSFX3");
  fs::create_directories(base / "outside");
  std::ofstream(base / "outside" / "keep.txt") << "keep";
  fs::create_directory_symlink(base / "outside", base / "VekSFX3" / "link");

  fs::current_path(base / "VekSFX3");
  removeTempFolder();
  fs::current_path(start);

  EXPECT_FALSE(fs::exists(base / "VekSFX3"));
  EXPECT_TRUE(fs::exists(base / "outside" / "keep.txt"));
  fs::remove_all(base);
}

}  // namespace

}  // namespace vek

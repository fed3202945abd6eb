#pragma once
#include <filesystem>
#include <string>

namespace vek {

// Links, streams and owners as the system shows them, read without the
// module's own code.
#ifdef _WIN32
inline constexpr bool kNativeLinks = false;  // the emulator may make none
#else
inline constexpr bool kNativeLinks = true;
#endif

// A symbolic link or a junction, not followed.
bool linkOnDisk(const std::filesystem::path& path);
// The target as stored in the link (with `/` for `\`).
std::string linkTargetOnDisk(const std::filesystem::path& path);
// Makes `link` point to `target`; false when the system refuses.
bool plantLink(const std::filesystem::path& link, const std::filesystem::path& target);

// Windows only: the contents of stream `name` of `path`, and the owner of
// `path` as an SID string (empty where the system keeps none).
std::string readStream(const std::filesystem::path& path, const std::string& name);
std::string ownerOf(const std::filesystem::path& path);
// Deletes stream `name` of `path`. The emulator keeps streams as files
// beside the file, which a folder's removal cannot reach once the file is
// gone.
void removeStream(const std::filesystem::path& path, const std::string& name);
// Windows only: the 8.3 alias of an existing item's name (empty without one).
std::string shortNameOf(const std::filesystem::path& path);

}  // namespace vek

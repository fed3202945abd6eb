/*
 * Answers questions about the input tree through POSIX calls. readNode fills one record from statx
 * or the older stat calls, then derives the kind, the link details and the Windows attributes in
 * that order, as the later steps use the earlier ones. failOn builds its message from the system's
 * last error, so nothing may disturb errno between a failed call and it.
 */
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "input_tree.h"
#include "pack_error.h"
#include "system_error_text.h"

namespace vek::pack {

namespace {

[[noreturn]] void failOn(const std::string& what, const std::string& path) {
  throw PackError(what + " '" + path + "': " + lastSystemErrorText());
}

// Moves the epoch from 1970 to 1601 and counts in units of 100 ns: 0 s and 250 ns become
// 116444736000000000 + 2.
uint64_t windowsTime(int64_t seconds, uint32_t nanoseconds) {
  const int64_t kUnixEpochSeconds = 11644473600;
  if (seconds < -kUnixEpochSeconds) return 0;  // before 1601: no such Windows time
  return static_cast<uint64_t>(seconds + kUnixEpochSeconds) * 10000000u + nanoseconds / 100;
}

NodeKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return NodeKind::File;
  if (S_ISDIR(mode)) return NodeKind::Folder;
  if (S_ISLNK(mode)) return NodeKind::Link;
  return NodeKind::Other;
}

// Folders, files and the read-only bit are what a Windows host can express.
uint32_t attributesOf(const NodeInfo& node) {
  switch (node.kind) {
    case NodeKind::Folder:
      return AttributeDirectory;
    case NodeKind::Link:
      return node.linkToFolder ? AttributeDirectory : AttributeArchive;
    default:
      return AttributeArchive | ((node.unixMode & S_IWUSR) ? 0u : uint32_t{AttributeReadOnly});
  }
}

std::string readLinkTarget(const std::string& path, size_t sizeHint) {
  // One byte more than expected, because readlink cuts a long target without reporting an error:
  // only a result shorter than the buffer is known to be whole. With a hint of 5, five bytes in a
  // buffer of six are accepted.
  std::string target(sizeHint + 1, '\0');
  for (;;) {
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) failOn("cannot read the link", path);
    if (static_cast<size_t>(length) < target.size()) {
      target.resize(static_cast<size_t>(length));
      return target;
    }
    // The target may have been cut, so it is read again from its start.
    target.resize(target.size() * 2);
  }
}

bool isFolderTarget(const std::string& path) {
  struct stat target;
  // stat follows the link, so one whose target is missing counts as not leading to a folder.
  return stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

}  // namespace

NodeInfo readNode(const std::string& path, bool followLink) {
  struct statx sx;
  const int flags = AT_STATX_SYNC_AS_STAT | (followLink ? 0 : AT_SYMLINK_NOFOLLOW);
  NodeInfo node;
  if (statx(AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
    node.unixMode = sx.stx_mode;
    node.size = sx.stx_size;
    node.times.modified = windowsTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    node.times.accessed = windowsTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
    // A file system without creation times leaves this bit clear, and created stays 0.
    if (sx.stx_mask & STATX_BTIME) node.times.created = windowsTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    node.volume = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    node.fileId = sx.stx_ino;
    node.linkCount = sx.stx_nlink;
    node.userId = sx.stx_uid;
    node.groupId = sx.stx_gid;
  } else {
    // Only a missing system call leads to the fallback; other errors, such as a missing path, are
    // final.
    if (errno != ENOSYS) failOn("cannot read", path);
    // Kernels without statx: the same without a creation time.
    struct stat st;
    if ((followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) failOn("cannot read", path);
    node.unixMode = st.st_mode;
    node.size = static_cast<uint64_t>(st.st_size);
    node.times.modified = windowsTime(st.st_mtim.tv_sec, static_cast<uint32_t>(st.st_mtim.tv_nsec));
    node.times.accessed = windowsTime(st.st_atim.tv_sec, static_cast<uint32_t>(st.st_atim.tv_nsec));
    node.volume = st.st_dev;
    node.fileId = st.st_ino;
    node.linkCount = static_cast<uint32_t>(st.st_nlink);
    node.userId = st.st_uid;
    node.groupId = st.st_gid;
  }
  node.ownerKnown = true;
  node.kind = kindOf(node.unixMode);
  if (node.kind == NodeKind::Link) {
    node.linkType = RedirUnixSymlink;
    // Must run before size is cleared below: a link's size is the length of its target and serves
    // as the buffer hint.
    node.linkTarget = readLinkTarget(path, node.size);
    node.linkToFolder = isFolderTarget(path);
    node.size = 0;
  } else if (node.kind != NodeKind::File) {
    node.size = 0;
  }
  node.windowsAttributes = attributesOf(node);
  return node;
}

std::vector<std::string> listFolder(const std::string& path) {
  DIR* folder = opendir(path.c_str());
  if (folder == nullptr) failOn("cannot open the folder", path);
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on failure; errno, cleared before each call, tells
    // them apart.
    errno = 0;
    const dirent* entry = readdir(folder);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Saved because closedir may overwrite it, then put back for failOn.
  const int error = errno;
  closedir(folder);
  if (error != 0) {
    errno = error;
    failOn("cannot list the folder", path);
  }
  return names;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

std::string lastPathComponent(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') end--;
  // Searching from end - 1 passes over trailing separators: for "/a/b//" end is 4, the slash found
  // is at 2 and the result is "b". A path of "/" alone gives an empty name.
  const size_t slash = path.rfind('/', end - 1);
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(start, end - start);
}

bool ownerIdsAvailable() { return true; }

void ownerNames(uint64_t userId, uint64_t groupId, std::string& user, std::string& group) {
  std::vector<char> buffer(16384);
  struct passwd pw;
  struct passwd* pwFound = nullptr;
  user.clear();
  if (getpwuid_r(static_cast<uid_t>(userId), &pw, buffer.data(), buffer.size(), &pwFound) == 0 &&
      pwFound != nullptr) {
    // Copied now, since pw_name points into buffer, which the group lookup reuses.
    user = pw.pw_name;
  }
  struct group gr;
  struct group* grFound = nullptr;
  group.clear();
  if (getgrgid_r(static_cast<gid_t>(groupId), &gr, buffer.data(), buffer.size(), &grFound) == 0 &&
      grFound != nullptr) {
    group = gr.gr_name;
  }
}

}  // namespace vek::pack

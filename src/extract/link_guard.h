#pragma once
#include <cstddef>
#include <cstdint>

#include "base/path_names.h"

namespace vek {

// Keeps every write of a run off paths that lead through a link. A link
// that one entry makes (or that was there before) could otherwise carry a
// later entry's file anywhere: the target check judges a link by names
// alone and cannot know what its folders resolve to.
class LinkGuard {
 public:
  // Whether a component of `path` after its first `rootLength` characters
  // (the destination, which is the user's to choose) is a symbolic link or
  // a junction; the last component counts only with `includeLast`.
  bool crossesLink(const char16_t* path, size_t rootLength, bool includeLast);
  // Folders checked before may lead through a link from now on.
  void linkMade() { checkedLength_ = 0; }

 private:
  // The folders of the last path found free of links: the next entry is
  // usually in the same folder.
  char16_t checked_[kPathSize] = {};
  size_t checkedLength_ = 0;
};

}  // namespace vek

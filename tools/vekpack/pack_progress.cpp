/*
 * Counts bytes and entries as they are reported and redraws one terminal line from the totals.
 * Reports that come too soon after the last drawing are only counted and show up with a later one.
 */
#include "pack_progress.h"

#include <algorithm>
#include <string>

#include "terminal.h"

namespace vek::pack {

namespace {
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
}

// Starting the clock here means that a run shorter than one interval draws nothing.
PackProgress::PackProgress(bool enabled, size_t totalEntries, uint64_t totalBytes)
    : enabled_(enabled && errorStreamIsTerminal()),
      totalEntries_(totalEntries),
      totalBytes_(totalBytes),
      lastDraw_(std::chrono::steady_clock::now()) {}

PackProgress::~PackProgress() { clear(); }

void PackProgress::addBytes(uint64_t bytes) {
  bytes_ += bytes;
  draw();
}

void PackProgress::entryDone() {
  entries_++;
  draw();
}

void PackProgress::clear() {
  // Also covers a disabled display, which never draws.
  if (drawnWidth_ == 0) return;
  std::string blank = "\r";
  blank.append(drawnWidth_, ' ');
  blank += '\r';
  writeErrorStream(blank);
  drawnWidth_ = 0;
}

void PackProgress::draw() {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  // With nothing to store, 100 avoids a division by zero.
  const auto percent = static_cast<unsigned>(totalBytes_ == 0 ? 100.0 : 100.0 * bytes_ / totalBytes_);
  std::string line = "vekpack: " + std::to_string(percent) + "%  " + std::to_string(entries_) + "/" +
                     std::to_string(totalEntries_) + " entries  " + std::to_string(bytes_ >> 20) + " MiB";
  const size_t width = line.size();
  // A shorter line is padded to cover the old one, and the widest width is kept so that clear()
  // blanks everything.
  if (width < drawnWidth_) line += std::string(drawnWidth_ - width, ' ');
  writeErrorStream("\r" + line);
  drawnWidth_ = std::max(width, drawnWidth_);
}

}  // namespace vek::pack

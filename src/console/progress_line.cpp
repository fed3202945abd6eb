#include "console/progress_line.h"

#include "base/format_text.h"
#include "base/wide_text.h"
#include "console/display.h"

namespace vek {

namespace {

constexpr size_t kLineSize = 1024;
constexpr size_t kPercentWidth = 5;  // "100% "

// The end of `text` that fits into `columns`, behind "..." when cut: the
// file name at the end is what tells the entries apart.
const char16_t* fittingTail(const char16_t* text, size_t columns, bool& cut) {
  cut = displayWidth(text) > columns;
  if (!cut) return text;
  const char16_t* tail = text + wideLength(text);
  size_t width = 3;
  // Whole characters only: a pair's second half takes no column of its own.
  while (tail > text && width + unitWidth(tail[-1]) <= columns) {
    width += unitWidth(*--tail);
  }
  while (*tail >= 0xDC00 && *tail <= 0xDFFF) ++tail;
  return tail;
}

void appendSpaces(char16_t* line, size_t count) {
  size_t length = wideLength(line);
  for (size_t i = 0; i < count && length + 1 < kLineSize; ++i) line[length++] = u' ';
  line[length] = 0;
}

}  // namespace

void ProgressLine::setPercent(uint32_t percent) {
  if (percent == percent_ && shownWidth_ != 0) return;
  percent_ = percent;
  draw();
}

void ProgressLine::setText(const char16_t* text) {
  makeDisplayName(text, text_, kTextSize);
  draw();
}

void ProgressLine::clear() {
  if (shownWidth_ == 0) return;
  char16_t line[kLineSize] = u"\r";
  appendSpaces(line, shownWidth_);
  appendBounded(line, u"\r", kLineSize);
  terminal_.write(line);
  shownWidth_ = 0;
}

void ProgressLine::draw() {
  // One column stays free: writing into the last one wraps on some terminals.
  size_t columns = terminal_.columns();
  size_t room = columns > kPercentWidth + 4 ? columns - kPercentWidth - 1 : 3;
  bool cut;
  const char16_t* tail = fittingTail(text_, room, cut);
  char16_t line[kLineSize];
  formatText(line, kLineSize, u"\r%3lu%% %s%s", percent_, cut ? u"..." : u"", tail);
  size_t width = displayWidth(line + 1);
  if (width < shownWidth_) appendSpaces(line, shownWidth_ - width);
  terminal_.write(line);
  shownWidth_ = width > shownWidth_ ? width : shownWidth_;
}

}  // namespace vek

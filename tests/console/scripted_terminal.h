#pragma once
#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>

#include "console/terminal.h"

namespace vek {

// A terminal whose answers are given in advance and whose output is kept.
// When the answers run out, the input has ended.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::deque<std::u16string> answers = {}, bool interactive = false)
      : answers_(std::move(answers)), interactive_(interactive) {}

  void write(const char16_t* text, bool error) override {
    if (error) output += u"<error>";
    output += text;
    if (error) output += u"</error>";
  }
  bool readLine(char16_t* buffer, size_t size, bool hidden) override {
    ++reads;
    lastReadHidden = hidden;
    if (answers_.empty()) return false;
    std::u16string answer = answers_.front();
    answers_.pop_front();
    answer.resize(std::min(answer.size(), size - 1));
    std::copy(answer.begin(), answer.end(), buffer);
    buffer[answer.size()] = 0;
    return true;
  }
  bool isInteractive() override { return interactive_; }
  size_t columns() override { return width; }

  size_t answersLeft() const { return answers_.size(); }

  std::u16string output;
  int reads = 0;
  bool lastReadHidden = false;
  size_t width = 80;

 private:
  std::deque<std::u16string> answers_;
  bool interactive_;
};

// Times `part` occurs in `text`.
inline size_t countOf(const std::u16string& text, const std::u16string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Clears what the questions read from and write into the run state.
struct RunStateReset {
  RunStateReset() { reset(); }
  ~RunStateReset() { reset(); }
  static void reset();
};

}  // namespace vek

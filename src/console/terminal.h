#pragma once
#include <cstddef>

namespace vek {

// The console's two channels: messages, questions and the progress line go
// to standard error; answers come from standard input. The prompts talk to
// this interface so that they can be driven by scripted answers too.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Writes `text` to standard error; `error` shows it in the error style
  // where standard error is a terminal.
  virtual void write(const char16_t* text, bool error = false) = 0;
  // Reads one answer line without its line end into `buffer`, cut to
  // size - 1 characters; the rest of a longer line is dropped. `hidden`
  // turns the echo off while a terminal is read. False at the end of input.
  virtual bool readLine(char16_t* buffer, size_t size, bool hidden) = 0;
  // Standard error is a terminal, where a line can be rewritten in place.
  virtual bool isInteractive() = 0;
  // Width of that terminal in columns.
  virtual size_t columns() = 0;
};

// Standard input and standard error of the process.
class SystemTerminal : public Terminal {
 public:
  void write(const char16_t* text, bool error = false) override;
  bool readLine(char16_t* buffer, size_t size, bool hidden) override;
  bool isInteractive() override;
  size_t columns() override;

 private:
  // Asked once: progress asks for every piece of data read, and standard
  // error does not change what it is during a run.
  bool askInteractive();
  int interactive_ = -1;
};

}  // namespace vek

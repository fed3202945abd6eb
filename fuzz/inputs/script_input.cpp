// Treats the input as a comment script (UTF-16LE, as the comment reader
// gives it) and interprets it in every pass of a run, in the order the run
// takes them, with one record. Every text an action receives is read
// whole, so that an unterminated or overrun argument shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "base/error_state.h"
#include "fuzz_inputs.h"
#include "fuzz_support.h"
#include "script/run_script.h"

using namespace vek;

namespace {

size_t lengthOf(const char16_t* text) { return std::char_traits<char16_t>::length(text); }

size_t fieldsLength(const ScriptFields& fields) {
  size_t total = 0;
  for (const auto& field : fields.field) {
    const size_t length = lengthOf(field);
    if (length >= ScriptFields::kSize) std::abort();
    total += length;
  }
  return total;
}

// Does nothing but read what it is given.
class ReadingActions final : public ScriptActions {
 public:
  void setTitle(const char16_t* title) override { seen_ = seen_ + lengthOf(title); }
  void applyPath(const char16_t* value) override { seen_ = seen_ + lengthOf(value); }
  void prepareTempMode(const char16_t* value, const ScriptFields& fields) override {
    seen_ = seen_ + lengthOf(value) + fieldsLength(fields);
  }
  void deleteMatching(const char16_t* mask) override { seen_ = seen_ + lengthOf(mask); }
  void runInstallerProgram(const char16_t* command, bool) override { seen_ = seen_ + lengthOf(command); }
  void makeShortcut(const ScriptFields& fields) override { seen_ = seen_ + fieldsLength(fields); }

 private:
  volatile size_t seen_ = 0;
};

constexpr ScriptPass kRunOrder[] = {PassEarly,  PassDialog,   PassLicense,  PassTempFolder,
                                    PassDelete, PassPresetup, PassShortcut, PassSetup};

}  // namespace

void vek::fuzzScriptInput(const uint8_t* data, size_t size) {
  const std::u16string script = wideInput(data, size);
  ReadingActions actions;
  ScriptState state{};
  errorState.code = ExitSuccess;
  try {
    for (ScriptPass pass : kRunOrder) runScript(actions, state, script.c_str(), pass);
  } catch (VEK_EXIT) {
    // Out of memory for a text block.
  } catch (const std::bad_alloc&) {
  }
  // Read whole, so that an unterminated text shows; volatile keeps the reads.
  volatile size_t texts = 0;
  if (state.descriptionText != nullptr) texts = texts + lengthOf(state.descriptionText);
  if (state.licenseText != nullptr) texts = texts + lengthOf(state.licenseText);
  (void)texts;
  std::free(state.descriptionText);
  std::free(state.licenseText);
  errorState.code = ExitSuccess;
}

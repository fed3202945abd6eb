/*
 * Turns each script action into a line of text and appends it to a list in call order, without
 * carrying anything out, so that a test can compare the whole list at once.
 */
#pragma once
#include <string>
#include <vector>

#include "script/script_actions.h"

namespace vek {

// Keeps one line per action call: "name:argument", the fields joined by "|".
class RecordingActions : public ScriptActions {
 public:
  void setTitle(const char16_t* title) override { record(u"title:", title); }
  void applyPath(const char16_t* value) override { record(u"path:", value); }
  // The value comes first as written, then the split fields, all with bars between them.
  void prepareTempMode(const char16_t* value, const ScriptFields& fields) override {
    std::u16string argument = value;
    record(u"tempmode:", argument.append(u"|").append(joined(fields)));
  }
  void deleteMatching(const char16_t* mask) override { record(u"delete:", mask); }
  void runInstallerProgram(const char16_t* command, bool asPresetup) override {
    record(asPresetup ? u"presetup:" : u"setup:", command);
  }
  void makeShortcut(const ScriptFields& fields) override { record(u"shortcut:", joined(fields)); }

  std::vector<std::u16string> calls;

 private:
  void record(const char16_t* name, const std::u16string& argument) {
    calls.push_back(std::u16string(name).append(argument));
  }
  // Empty fields are written too, so six fields give five bars: D and a.exe become "D|a.exe||||".
  static std::u16string joined(const ScriptFields& fields) {
    std::u16string all = fields.field[0];
    for (size_t i = 1; i < ScriptFields::kCount; ++i) all.append(u"|").append(fields.field[i]);
    return all;
  }
};

}  // namespace vek

/*
 * Walks the comment script from its first line once for each pass, looks up the name on each line
 * and dispatches its command. The pass decides whether most commands act; Silent, Overwrite,
 * Update, SetupCode and the setup flag take effect in every pass, so their handlers have to stand
 * repetition. Results go into the shared ScriptState or out through ScriptActions. Text and
 * License can also take a block of lines at the cursor, which is why it is handed down by
 * reference.
 */
#include "script/run_script.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/case_compare.h"
#include "base/error_state.h"
#include "base/path_names.h"
#include "base/wide_text.h"
#include "script/script_line.h"
#include "script/text_block.h"

namespace vek {

namespace {

// The commands in the order in which a name is compared with them.
enum ScriptCommand : int {
  // Each value is the index of its keyword in kKeywords, so both lists must keep the same order.
  CmdDelete,
  CmdText,
  CmdTitle,
  CmdPath,
  CmdSilent,
  CmdOverwrite,
  CmdSetup,
  CmdTempMode,
  CmdLicense,
  CmdPresetup,
  CmdShortcut,
  CmdSavePath,
  CmdUpdate,
  CmdSetupCode,
  CmdNone,
};

constexpr const char16_t* kKeywords[] = {
    u"Delete",   u"Text",     u"Title",    u"Path",     u"Silent",
    u"Overwrite", u"Setup",   u"TempMode", u"License",  u"Presetup",
    u"Shortcut", u"SavePath", u"Update",   u"SetupCode",
};
// This catches a missing or extra keyword, but not two that are swapped.
static_assert(sizeof kKeywords / sizeof kKeywords[0] == CmdNone);

// The same size as a ScriptFields field and the expansion buffer, so a full value fits each of
// them.
constexpr size_t kLineSize = 4096;

// Nothing is trimmed from a line, so "Path =x" yields the name "Path " with its blank, which
// matches no keyword and is ignored as CmdNone.
ScriptCommand findCommand(const char16_t* name) {
  for (int i = 0; i < CmdNone; ++i) {
    if (compareNoCase(name, kKeywords[i]) == 0) return static_cast<ScriptCommand>(i);
  }
  return CmdNone;
}

// Appends `part` to the description, with "<br>" between two parts. A text
// that cannot grow fails as out of memory; `part` stays the caller's.
void appendDescription(ScriptState& state, const char16_t* part) {
  static constexpr char16_t kBreak[] = u"<br>";
  const size_t oldLength = state.descriptionText ? wideLength(state.descriptionText) : 0;
  // An empty description gets no break. With 3 old characters and a part of 2, the new length is 3
  // + 4 + 2 = 9, and 10 units are allocated.
  const size_t breakLength = oldLength > 0 ? wideLength(kBreak) : 0;
  const size_t partLength = wideLength(part);
  const size_t newLength = oldLength + breakLength + partLength;
  // With no description yet, realloc gets null and acts as malloc. The old pointer is not usable
  // after success, so the new one has to be stored in `state`.
  void* grown = std::realloc(state.descriptionText, (newLength + 1) * sizeof(char16_t));
  if (grown == nullptr) failOutOfMemory();
  auto* text = static_cast<char16_t*>(grown);
  std::memcpy(text + oldLength, kBreak, breakLength * sizeof(char16_t));
  std::memcpy(text + oldLength + breakLength, part, partLength * sizeof(char16_t));
  text[newLength] = 0;
  state.descriptionText = text;
}

// Text=line appends the line; a bare Text appends the block after it.
void appendText(ScriptState& state, const char16_t* value, bool hasEquals,
                const char16_t*& cursor) {
  if (hasEquals) {
    appendDescription(state, value);
    return;
  }
  // The description takes a copy, so the block is freed here on every way out.
  std::unique_ptr<char16_t, decltype(&std::free)> block(readTextBlock(cursor), &std::free);
  appendDescription(state, block.get());
}

// Each test runs only if the one before it held, so a short value is never read past its
// terminator.
bool isNoProgram(const char16_t* value) {
  return value[0] == u'<' && value[1] == u'>' && value[2] == 0;
}

void setSilent(ScriptState& state, const char16_t* value) {
  // Silent mode 1 (from -s or an earlier Silent=1) is final.
  if (state.silentMode == 1) return;
  // Only the first character counts: "Silent=0" gives 0, "Silent=3" gives 3, and a bare "Silent"
  // gives 2.
  state.silentMode = isDigitChar(value[0]) ? value[0] - u'0' : 2;
}

void setOverwrite(ScriptState& state, const char16_t* value) {
  switch (value[0]) {
    // A bare Overwrite means the same as "Overwrite=1"; values not listed leave both flags as they
    // were.
    case 0:
    case u'1':
      state.overwriteAll = true;
      state.skipExisting = false;
      break;
    case u'0':
      state.overwriteAll = false;
      state.skipExisting = false;
      break;
    case u'2':
      state.overwriteAll = false;
      state.skipExisting = true;
      break;
    default:
      break;
  }
}

// The first letter decides, in either case. F and U each set their own flag without touching the
// other; any other value, also an empty one, clears both.
void setUpdate(ScriptState& state, const char16_t* value) {
  const char16_t mode = charUpper(value[0]);
  if (mode == u'F') {
    state.freshenOnly = true;
  } else if (mode == u'U') {
    state.updateNewer = true;
  } else {
    state.freshenOnly = false;
    state.updateNewer = false;
  }
}

void setLicense(ScriptActions& actions, ScriptState& state, const char16_t* value,
                const char16_t*& cursor) {
  if (value[0] != 0) actions.setTitle(value);
  // The new block is read before the old text is freed, so `state` still owns a valid text if the
  // read raises. A later License replaces the text, whereas Text appends.
  char16_t* block = readTextBlock(cursor);
  std::free(state.licenseText);
  state.licenseText = block;
}

// The working buffers of one walk over the script.
struct ScriptLine {
  char16_t name[kLineSize];
  char16_t value[kLineSize];
  ScriptFields fields;
};

void runCommand(ScriptActions& actions, ScriptState& state, ScriptPass pass,
                ScriptCommand command, ScriptLine& line, bool hasEquals,
                const char16_t*& cursor) {
  const char16_t* value = line.value;
  switch (command) {
    case CmdDelete:
      if (pass == PassDelete) actions.deleteMatching(value);
      break;
    case CmdText:
      if (pass == PassDialog) appendText(state, value, hasEquals, cursor);
      break;
    case CmdTitle:
      if (pass == PassDialog) actions.setTitle(value);
      break;
    case CmdPath:
      if (pass == PassDialog && state.destOverride[0] == 0) actions.applyPath(value);
      break;
    case CmdSilent:
      setSilent(state, value);
      break;
    case CmdOverwrite:
      setOverwrite(state, value);
      break;
    case CmdSetup:
      // Set in whichever pass is running, not just in the one that starts the program.
      state.hasSetup = true;
      // "<>" only switches the dialog to its install wording.
      if (pass == PassSetup && !isNoProgram(value)) {
        actions.runInstallerProgram(value, false);
      }
      break;
    case CmdTempMode:
      if (pass == PassEarly) {
        // Only mode 0 is raised to 2; a mode already chosen, such as 1 from the command line, is
        // kept.
        if (state.silentMode == 0) state.silentMode = 2;
        state.tempMode = true;
      } else if (pass == PassTempFolder) {
        splitFields(value, line.fields);
        // The undivided value goes along because a question in the "question@title" form is not
        // split at commas.
        actions.prepareTempMode(value, line.fields);
      }
      break;
    case CmdLicense:
      if (pass == PassLicense) setLicense(actions, state, value, cursor);
      break;
    case CmdPresetup:
      state.hasSetup = true;
      if (pass == PassPresetup) actions.runInstallerProgram(value, true);
      break;
    case CmdShortcut:
      if (pass == PassShortcut) {
        splitFields(value, line.fields);
        actions.makeShortcut(line.fields);
      }
      break;
    case CmdSavePath:
      if (pass == PassEarly) state.savePathEnabled = true;
      break;
    case CmdUpdate:
      setUpdate(state, value);
      break;
    case CmdSetupCode:
      state.useSetupExitCode = true;
      break;
    case CmdNone:
      break;
  }
}

}  // namespace

void runScript(ScriptActions& actions, ScriptState& state, const char16_t* text, ScriptPass pass) {
  if (text == nullptr) return;
  // Eight buffers of 4096 characters, 64 KB of stack, reused for every line; `fields` is filled
  // only by the commands that split their value.
  ScriptLine line;
  ScriptLineInfo info;
  const char16_t* cursor = text;
  while (const char16_t* next = readScriptLine(cursor, line.name, line.value, kLineSize, info)) {
    // The cursor has to be past this line before the command runs, as a text block starts on the
    // line after it.
    cursor = next;
    const ScriptCommand command = findCommand(line.name);
    runCommand(actions, state, pass, command, line, info.hasEquals, cursor);
  }
}

}  // namespace vek

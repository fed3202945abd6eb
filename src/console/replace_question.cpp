/*
 * Settles what happens to a file that already exists. `askReplaceQuestion` lets the overwrite
 * settings in `sfx` answer first; otherwise it shows the existing and the archived file once, then
 * loops over prompt, input line and `parseReplaceAnswer` until an answer is recognised. The
 * answers for all files are only returned here, not stored, and the caller's name buffer changes
 * only for a rename.
 */
#include "console/replace_question.h"

#include "app/sfx_state.h"
#include "base/format_text.h"
#include "base/path_names.h"
#include "base/text_by_id.h"
#include "base/wide_text.h"
#include "console/console_text.h"
#include "console/display.h"
#include "io/file_finder.h"

namespace vek {

namespace {

// Only `typed` is folded, and only A to Z, so `lowerWord` must already be lower case. No
// terminator is looked for: both sides must hold at least `length` characters.
bool compareAsciiNoCase(const char16_t* typed, const char16_t* lowerWord, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    char16_t c = typed[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    if (c != lowerWord[i]) return false;
  }
  return true;
}

constexpr uint32_t kBytesTextId = 152;
constexpr uint32_t kModifiedTextId = 153;
constexpr size_t kAnswerSize = 64;
constexpr size_t kLineSize = 3072;

// The bracketed letters must match the table in `parseReplaceAnswer`; "never" uses V because N
// already means no.
constexpr char16_t kQuestion[] = u"[Y]es, [N]o, [A]ll, ne[V]er, [R]ename, [C]ancel? ";

// "  <label> 1,234 字节, 修改时间 2024-03-09 07:05"; the size is left out
// when `showSize` is false, the time when it is absent.
void writeDetails(Terminal& terminal, const char16_t* label, bool showSize, uint64_t size,
                  TimeStamp mtime) {
  char16_t line[kLineSize];
  char16_t number[48];
  char16_t when[48];
  formatText(line, kLineSize, u"  %s", label);
  if (showSize) {
    formatSize(size, number, 48);
    appendBounded(line, u" ", kLineSize);
    appendBounded(line, number, kLineSize);
    appendBounded(line, u" ", kLineSize);
    appendBounded(line, textById(kBytesTextId), kLineSize);
  }
  formatLocalTime(mtime, when, 48);
  // `formatLocalTime` leaves the text empty for a time that is absent or cannot be converted, and
  // the whole part is then dropped with its label.
  if (*when != 0) {
    appendBounded(line, u"  ", kLineSize);
    appendBounded(line, textById(kModifiedTextId), kLineSize);
    appendBounded(line, u" ", kLineSize);
    appendBounded(line, when, kLineSize);
  }
  appendBounded(line, u"\n", kLineSize);
  terminal.write(line);
}

// The name, then what is known of the existing item and of the archived
// file, as the overwrite dialog shows them.
void showQuestion(Terminal& terminal, const char16_t* name, uint64_t fileSize, TimeStamp mtime) {
  char16_t shown[kPathSize];
  makeDisplayName(name, shown, kPathSize);
  terminal.write(u"\n");
  terminal.write(shown);
  terminal.write(consoleText(u" already exists."));
  terminal.write(u"\n");
  FoundFile existing;
  // The lookup takes the real name, not the display form, which may have characters replaced. When
  // nothing is found, the question is still asked, just without details.
  if (findOne(name, &existing)) {
    writeDetails(terminal, consoleText(u"existing:"), !existing.isDirectory, existing.size, existing.mtime);
    // The archived size is left out only when a directory exists and `fileSize` is 0; with 5 bytes
    // against an existing directory, the 5 is still shown.
    writeDetails(terminal, consoleText(u"archived:"), !existing.isDirectory || fileSize != 0, fileSize, mtime);
  }
}

}  // namespace

bool parseReplaceAnswer(const char16_t* line, OverwriteAnswer* answer) {
  static constexpr struct {
    char16_t letter;
    const char16_t* word;
    OverwriteAnswer answer;
  } kAnswers[] = {
      {u'y', u"yes", AnswerYes},         {u'n', u"no", AnswerNo},
      {u'a', u"all", AnswerYesToAll},    {u'v', u"never", AnswerNoToAll},
      {u'r', u"rename", AnswerRename},   {u'c', u"cancel", AnswerCancel},
  };
  while (isBlankChar(*line)) ++line;
  // Measures the first word: for " Yes " the leading blank is already skipped and `length` becomes
  // 3.
  size_t length = 0;
  while (line[length] != 0 && !isBlankChar(line[length])) ++length;
  // A second word rejects the line, so "yes no" is not taken for yes.
  for (const char16_t* rest = line + length; *rest != 0; ++rest) {
    if (!isBlankChar(*rest)) return false;
  }
  if (length == 0) return false;
  for (const auto& known : kAnswers) {
    // `known.letter` is a single character without a terminator, which is why the length is fixed
    // at 1 here.
    const bool letter = length == 1 && compareAsciiNoCase(line, &known.letter, 1);
    // Equal lengths are required before comparing, so "ye" and "yess" match nothing and the
    // comparison stays inside the word.
    if (letter || (length == wideLength(known.word) && compareAsciiNoCase(line, known.word, length))) {
      *answer = known.answer;
      return true;
    }
  }
  return false;
}

OverwriteAnswer askReplaceQuestion(Terminal& terminal, char16_t* name, size_t size,
                                   uint64_t fileSize, TimeStamp mtime) {
  // When both settings are on, overwriting wins, because it is tested first.
  if (sfx.overwriteAll) return AnswerYes;
  if (sfx.skipExisting) return AnswerNo;
  showQuestion(terminal, name, fileSize, mtime);
  for (;;) {
    terminal.write(consoleText(kQuestion));
    char16_t line[kAnswerSize];
    // The end of the input has to leave the loop, as no valid answer can follow.
    if (!terminal.readLine(line, kAnswerSize, false)) return AnswerCancel;
    OverwriteAnswer answer;
    // An unrecognised line repeats the prompt but not the file details, which are written before
    // the loop.
    if (!parseReplaceAnswer(line, &answer)) continue;
    if (answer != AnswerRename) return answer;
    terminal.write(consoleText(u"Rename to (empty: back to the question): "));
    char16_t newName[kPathSize];
    // The new name goes into a buffer of its own, so an empty line or the end of the input leaves
    // `name` untouched and leads back to the prompt.
    if (terminal.readLine(newName, kPathSize, false) && newName[0] != 0) {
      copyBounded(name, newName, size);
      return AnswerRename;
    }
  }
}

}  // namespace vek

/*
 * Plays the user for tests: callbacks store what they were given in public fields and return
 * answers that the test has set beforehand. Replies that differ from question to question come
 * from lists, and a cancel can be timed by counting pumps. Nothing resets itself, so counts, lists
 * and the cancelled state build up over the life of the object.
 */
#pragma once
#include <string>
#include <vector>

#include "base/user_interface.h"
#include "crypt/protected_password.h"

namespace vek {

// Collects what the engine shows, in place of a user interface.
class RecordingInterface : public UserInterface {
 public:
  void outputMessage(const char16_t* text) override { lines.push_back(text); }
  void countMessage() override { ++counted; }
  bool askRetry(const char16_t* caption, const char16_t* text) override {
    retryCaption = caption;
    retryText = text;
    return retryAnswer;
  }
  // A pump is where the user's Cancel press would be handled.
  void pumpMessages() override {
    // Counted before comparing, so the first pump is number 1 and 0 never matches. To cancel n
    // pumps from now, set `cancelOnPump` to `pumps + n`. Once set, `cancelled` stays set.
    if (++pumps == cancelOnPump) cancelled = true;
  }
  bool isCancelled() override { return cancelled; }
  void showProgress(uint64_t, uint64_t, uint64_t position, uint64_t total) override {
    ++progressCalls;
    lastPosition = position;
    lastTotal = total;
  }
  bool askPassword(PasswordKind kind, const char16_t* name, ProtectedPassword& store) override {
    ++passwordQuestions;
    passwordKind = kind;
    passwordName = name;
    store.setText(passwordAnswer.empty() ? nullptr : passwordAnswer.c_str());
    return store.isSet();
  }

  void announceArchive(const char16_t* archiveName, bool) override { announcedArchives.push_back(archiveName); }
  // The name is recorded even after a cancel; only the result then tells the caller to stop.
  bool announceEntry(const char16_t* name, bool, bool, bool skipping) override {
    (skipping ? skippedEntries : announcedEntries).push_back(name);
    return !cancelled;
  }
  // Answers from `replaceAnswers` in turn (No once they run out); a rename
  // takes the next of `renameTo`.
  OverwriteAnswer askReplace(char16_t* name, size_t size, uint64_t, TimeStamp) override {
    // Recorded before the answer is looked up, so the list's size is the number of this question:
    // the first takes answer 0, and a third with two answers given gets No.
    replaceQuestions.push_back(name);
    const OverwriteAnswer answer =
        replaceQuestions.size() <= replaceAnswers.size() ? replaceAnswers[replaceQuestions.size() - 1] : AnswerNo;
    if (answer == AnswerRename && !renameTo.empty()) {
      const std::u16string next = renameTo.front();
      renameTo.erase(renameTo.begin());
      // Leaves room for the terminator: with a size of 8, a longer name is cut to 7 characters.
      // The size must be at least 1.
      const size_t n = next.size() < size ? next.size() : size - 1;
      next.copy(name, n);
      name[n] = 0;
    }
    return answer;
  }

  // A confirmed question takes the next of `volumeNames`, if any.
  bool askNextVolume(char16_t* name, size_t size) override {
    // Keeps the proposed name before the buffer is overwritten. If the question is confirmed with
    // no names left, the proposal stands; a refusal uses up no name.
    volumeQuestions.push_back(name);
    if (volumeAnswer && !volumeNames.empty()) {
      const std::u16string next = volumeNames.front();
      volumeNames.erase(volumeNames.begin());
      const size_t n = next.size() < size ? next.size() : size - 1;
      next.copy(name, n);
      name[n] = 0;
    }
    return volumeAnswer;
  }
  bool askLicense() override { return licenseAnswer; }

  std::vector<std::u16string> lines;
  std::vector<std::u16string> announcedArchives;
  std::vector<std::u16string> announcedEntries;
  std::vector<std::u16string> skippedEntries;
  std::vector<std::u16string> replaceQuestions;
  // Picked by the number of questions so far and never removed, unlike `renameTo`, which shrinks
  // with each rename. Answers for later questions must therefore follow those already used.
  std::vector<OverwriteAnswer> replaceAnswers;
  std::vector<std::u16string> renameTo;
  int counted = 0;
  bool retryAnswer = false;
  std::u16string retryCaption;
  std::u16string retryText;
  int pumps = 0;
  int cancelOnPump = 0;  // 0: never
  bool cancelled = false;
  int progressCalls = 0;
  uint64_t lastPosition = 0;
  uint64_t lastTotal = 0;
  int passwordQuestions = 0;
  PasswordKind passwordKind = PasswordForEntry;
  std::u16string passwordName;
  std::u16string passwordAnswer;  // empty: the question is cancelled
  std::vector<std::u16string> volumeQuestions;
  bool volumeAnswer = false;
  std::vector<std::u16string> volumeNames;
  bool licenseAnswer = true;
};

}  // namespace vek

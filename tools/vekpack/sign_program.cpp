#include "sign_program.h"

#include <utility>
#include <vector>

#include "child_process.h"
#include "input_file.h"
#include "pack_error.h"
#include "pending_archive.h"

namespace vek::pack {

namespace {

constexpr char kSigningTool[] = "osslsigncode";

// The tool writes only to a name that does not exist yet; this one is
// beside our own fresh temporary file and goes with it.
class SignedCopy {
 public:
  explicit SignedCopy(std::string path) : path_(std::move(path)) {}
  ~SignedCopy() { removeFile(path_); }
  SignedCopy(const SignedCopy&) = delete;
  SignedCopy& operator=(const SignedCopy&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<std::string> toolArguments(const SignOptions& options, const std::string& output) {
  std::vector<std::string> arguments = {kSigningTool, "sign", "-certs", options.certificate, "-key", options.key};
  if (!options.timestampUrl.empty()) arguments.insert(arguments.end(), {"-ts", options.timestampUrl});
  arguments.insert(arguments.end(), {"-in", options.program, "-out", output});
  return arguments;
}

std::string withoutTrailingBreaks(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void copyInto(OutputFile& out, const std::string& path) {
  InputFile in(path);
  std::vector<char> buffer(1u << 20);
  while (const size_t got = in.read(buffer.data(), buffer.size())) out.append(buffer.data(), got);
}

}  // namespace

void signProgram(const SignOptions& options) {
  {
    // Opening it first gives the usual message for a missing program.
    const InputFile readable(options.program);
  }
  PendingArchive pending(options.program);
  const SignedCopy signedCopy(pending.tempPath() + ".signed");
  const ChildResult result = runChild(toolArguments(options, signedCopy.path()));
  if (!result.started) {
    throw PackError(std::string("signing needs ") + kSigningTool +
                    ", which is not installed (on Debian: apt-get install osslsigncode)");
  }
  if (result.exitCode != 0) {
    throw PackError(std::string(kSigningTool) + " could not sign '" + options.program + "' (exit code " +
                    std::to_string(result.exitCode) + "):\n" + withoutTrailingBreaks(result.output));
  }
  copyInto(pending.file(), signedCopy.path());
  pending.commit(true);
}

}  // namespace vek::pack

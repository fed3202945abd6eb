#pragma once
#include <string>

namespace vek::pack {

// `vekpack sign`: what signs which program.
struct SignOptions {
  std::string certificate;   // PEM or DER certificate file
  std::string key;           // its private key
  std::string program;       // the finished self-extractor, signed in place
  std::string timestampUrl;  // an RFC 3161 time-stamping service, or empty
};

// Signs the program with Authenticode through osslsigncode. The signature
// goes at the end of the file and covers everything before it, the
// archive included, so this must be the last change to the file. The
// program is replaced only when signing succeeded; throws PackError
// otherwise (with the tool's own output when it failed).
void signProgram(const SignOptions& options);

}  // namespace vek::pack

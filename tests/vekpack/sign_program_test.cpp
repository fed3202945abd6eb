/*
 * Signs small PE images with the real osslsigncode and inspects the bytes it leaves. The fixture
 * uses openssl to make a key and a self-signed certificate in a scratch folder; optionsFor passes
 * both to signProgram, and verify hands the same certificate to the tool as its CA file. The last
 * test stands outside the fixture because it needs neither tool: it points PATH at an empty
 * folder.
 */
#include "sign_program.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "child_process.h"
#include "environment.h"
#include "pack_error.h"
#include "pe_certificate.h"
#include "pe_test_image.h"
#include "scratch_folder.h"

namespace vek::pack {

namespace {

using ::testing::HasSubstr;

// Tells whether the program could be started; its exit code does not count. A PackError also gives
// false, so SetUp skips the test instead of failing it.
bool runs(const std::vector<std::string>& arguments) {
  try {
    return runChild(arguments).started;
  } catch (const PackError&) {
    return false;  // Wine starts a Linux program but cannot wait for it
  }
}

// A throwaway certificate, made for the test, signs small programs that
// carry some bytes where a self-extractor carries its archive.
class SignProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without the
    // tools reports a skip and not a failure.
    if (!runs({"osslsigncode", "--version"}) || !runs({"openssl", "version"})) {
      GTEST_SKIP() << "osslsigncode and openssl are needed (scripts/install-deps.sh installs them)";
    }
    // With -nodes the key has no passphrase, so no tool has to ask for one. With -x509 the
    // certificate is self-signed, which lets it act as its own CA in verify.
    const ChildResult made = runChild({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=test",
                                       "-days", "2", "-keyout", scratch.text("key.pem"), "-out",
                                       scratch.text("cert.pem")});
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }

  SignOptions optionsFor(const std::string& program) {
    return {scratch.text("cert.pem"), scratch.text("key.pem"), scratch.text(program), ""};
  }

  int verify(const std::string& program) {
    const ChildResult result =
        runChild({"osslsigncode", "verify", "-CAfile", scratch.text("cert.pem"), "-in", scratch.text(program)});
    return result.exitCode;
  }

  ScratchFolder scratch;
};

TEST_F(SignProgram, TheSignatureFollowsTheArchiveAndCoversIt) {
  for (bool pe32Plus : {false, true}) {
    SCOPED_TRACE(pe32Plus);
    const std::string image = minimalPeImage(pe32Plus);
    // An odd length shows the padding in front of the table.
    const std::string archive = patternBytes(1001, 2);
    scratch.write("setup.exe", image + archive);
    signProgram(optionsFor("setup.exe"));

    const std::string result = readFile(scratch.path("setup.exe"));
    const std::optional<PeSignatureFields> fields = findSignatureFields(result);
    ASSERT_TRUE(fields && fields->isSigned());
    EXPECT_EQ(result.substr(image.size(), archive.size()), archive);
    EXPECT_EQ(fields->tableOffset % 8, 0u);
    // Only zero bytes may lie between the archive and the table. 1001 is 1 more than a multiple of
    // 8, so behind an image whose length is divisible by 8, 7 zeros bring the archive to 1008.
    EXPECT_EQ(result.substr(image.size() + archive.size(), fields->tableOffset - image.size() - archive.size()),
              std::string(fields->tableOffset - image.size() - archive.size(), '\0'));
    // The table must end the file exactly. The sum is made in 64 bits so that it cannot wrap.
    EXPECT_EQ(uint64_t{fields->tableOffset} + fields->tableSize, result.size());
    // The tool sets the checksum the way our stripping computes it.
    EXPECT_EQ(getLittle32(result, fields->checksumOffset), imageChecksum(result, fields->checksumOffset));
    EXPECT_EQ(verify("setup.exe"), 0);

    std::string damaged = result;
    // One flipped bit at offset 500 of the 1001 archive bytes must break the signature, which
    // shows that the digest covers data behind the image.
    damaged[image.size() + 500] ^= 0x20;
    scratch.write("damaged.exe", damaged);
    EXPECT_NE(verify("damaged.exe"), 0);
  }
}

// A certificate that is not there, and a time-stamping service that cannot
// be reached (which also shows that the URL gets to the tool).
TEST_F(SignProgram, AFailureLeavesTheProgramAsItWasAndShowsWhy) {
  const std::string program = minimalPeImage(true) + "archive";
  scratch.write("setup.exe", program);
  SignOptions missingCertificate = optionsFor("setup.exe");
  missingCertificate.certificate = scratch.text("missing.pem");
  SignOptions unreachableService = optionsFor("setup.exe");
  // A loopback address keeps the attempt on this machine; the case relies on nothing listening at
  // that port.
  unreachableService.timestampUrl = "http://127.0.0.1:9/";
  const struct {
    // A reference, so both SignOptions above must outlive the loop.
    const SignOptions& options;
    const char* shown;
  } kCases[] = {{missingCertificate, "missing.pem"}, {unreachableService, "127.0.0.1"}};
  for (const auto& c : kCases) {
    try {
      signProgram(c.options);
      ADD_FAILURE() << "signing succeeded; expected a failure about " << c.shown;
    } catch (const PackError& error) {
      EXPECT_THAT(error.what(), HasSubstr("osslsigncode could not sign"));
      EXPECT_THAT(error.what(), HasSubstr(c.shown));
    }
    EXPECT_EQ(readFile(scratch.path("setup.exe")), program);
    // The three entries are cert.pem, key.pem and setup.exe: a failed run may leave no temporary
    // file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 3);
  }
}

TEST(SignProgramTool, AMissingToolIsNamed) {
  ScratchFolder scratch;
  scratch.write("setup.exe", minimalPeImage(true));
  scratch.makeFolder("empty");
  const char* path = std::getenv("PATH");
  // Copied before PATH changes, because the pointer from getenv may not stay valid after that.
  // Whether the pointer was null is still needed at the end, to tell an unset PATH from an empty
  // one.
  const std::string saved = path == nullptr ? "" : path;
  setEnvironment("PATH", scratch.text("empty").c_str());
  try {
    // c.pem and k.pem are never created here, so the missing tool has to be reported ahead of the
    // missing files.
    signProgram({"c.pem", "k.pem", scratch.text("setup.exe"), ""});
    ADD_FAILURE() << "signing without the tool succeeded";
  } catch (const PackError& error) {
    EXPECT_THAT(error.what(), HasSubstr("signing needs osslsigncode, which is not installed"));
  }
  // PATH belongs to the whole process, and later tests look up their tools through it.
  setEnvironment("PATH", path == nullptr ? nullptr : saved.c_str());
}

}  // namespace

}  // namespace vek::pack

#include "crypt/blake2sp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/thread_pool.h"
#include "hash_test_data.h"

namespace vek {

namespace {

struct KnownAnswer {
  std::vector<uint8_t> input;
  std::string digest;
};

// The published vectors, one a line: input hex ("-" when empty) and digest.
std::vector<KnownAnswer> readKnownAnswers(std::string& problem) {
  std::vector<KnownAnswer> answers;
  const char* path = std::getenv("VEK_BLAKE2SP_KAT");
  if (path == nullptr) {
    problem = "VEK_BLAKE2SP_KAT is not set";
    return answers;
  }
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    problem = std::string("cannot open ") + path;
    return answers;
  }
  std::string line;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t space = line.find(' ');
    if (!line.empty() && line[0] != '#' && space != std::string::npos) {
      const std::string input = line.substr(0, space);
      answers.push_back({input == "-" ? std::vector<uint8_t>() : fromHex(input),
                         line.substr(space + 1)});
    }
    line.clear();
  }
  std::fclose(file);
  return answers;
}

// Feeds `data` in the given piece sizes, taken in turn.
std::string digestInPieces(const std::vector<uint8_t>& data, const std::vector<size_t>& pieces,
                           ThreadPool* pool, uint32_t threadCount) {
  Blake2spHasher hasher;
  hasher.begin();
  size_t at = 0;
  for (size_t turn = 0; at < data.size(); turn++) {
    const size_t piece = std::min(pieces[turn % pieces.size()], data.size() - at);
    hasher.absorb(data.data() + at, piece, pool, threadCount);
    at += piece;
  }
  uint8_t digest[Blake2spHasher::kDigestSize];
  hasher.finish(digest);
  return toHex(digest, sizeof(digest));
}

// From an independent BLAKE2sp over patternBytes(40017): many whole rows, so
// that large updates run the leaves on the pool, and a partial row at the end.
const char kLongDigest[] = "e2f19094a7302fa982c623bb6ed5e5dd9c987868cd49def5b91648bbce611fb2";
constexpr size_t kLongLength = 40017;

class Blake2spTest : public ::testing::Test {
 protected:
  void SetUp() override { pool_ = acquirePool(); }
  void TearDown() override { releasePool(pool_); }
  ThreadPool* pool_ = nullptr;
};

TEST_F(Blake2spTest, PublishedVectorsWholeAndInEveryPieceSize) {
  std::string problem;
  const std::vector<KnownAnswer> answers = readKnownAnswers(problem);
  ASSERT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(answers.size(), 256u);  // inputs of 0 to 255 bytes
  for (const KnownAnswer& answer : answers) {
    ASSERT_EQ(answer.digest.size(), 64u);
    EXPECT_EQ(digestInPieces(answer.input, {answer.input.size() + 1}, nullptr, 1), answer.digest)
        << answer.input.size() << " bytes at once";
    // These inputs are shorter than a threaded update; the long input below
    // covers the threads.
    for (size_t piece = 1; piece < answer.input.size(); piece++) {
      ASSERT_EQ(digestInPieces(answer.input, {piece}, nullptr, 1), answer.digest)
          << answer.input.size() << " bytes in pieces of " << piece;
    }
  }
}

TEST_F(Blake2spTest, LongInputAtOnceWithEveryThreadCount) {
  const std::vector<uint8_t> data = patternBytes(kLongLength);
  EXPECT_EQ(digestInPieces(data, {kLongLength}, nullptr, 1), kLongDigest) << "no pool";
  for (uint32_t threads = 1; threads <= 8; threads++) {
    EXPECT_EQ(digestInPieces(data, {kLongLength}, pool_, threads), kLongDigest)
        << "threads " << threads;
  }
}

// Pieces of every size from 1 to 600 leave the row buffer at every fill
// between calls and complete rows across calls.
TEST_F(Blake2spTest, LongInputInPiecesOfEverySize) {
  const std::vector<uint8_t> data = patternBytes(kLongLength);
  for (size_t piece = 1; piece <= 600; piece++) {
    ASSERT_EQ(digestInPieces(data, {piece}, nullptr, 1), kLongDigest) << "pieces of " << piece;
  }
}

// A first piece of every size from 1 to 600 leaves the row buffer at another
// fill when the large rest arrives; the rest first completes that row and
// then runs its whole rows on the pool.
TEST_F(Blake2spTest, ThreadedUpdateAfterAPieceOfEverySize) {
  const std::vector<uint8_t> data = patternBytes(kLongLength);
  for (uint32_t threads : {1u, 2u, 4u, 8u}) {
    for (size_t piece = 1; piece <= 600; piece++) {
      ASSERT_EQ(digestInPieces(data, {piece, kLongLength}, pool_, threads), kLongDigest)
          << "first piece " << piece << ", threads " << threads;
    }
  }
}

TEST_F(Blake2spTest, PieceSizesAroundRowAndThreadingEdges) {
  const std::vector<uint8_t> data = patternBytes(kLongLength);
  for (size_t piece : {63, 64, 511, 512, 513, 4095, 4096, 4097, 100000}) {
    for (uint32_t threads = 1; threads <= 8; threads++) {
      EXPECT_EQ(digestInPieces(data, {piece}, pool_, threads), kLongDigest)
          << "pieces of " << piece << ", threads " << threads;
    }
  }
}

}  // namespace

}  // namespace vek

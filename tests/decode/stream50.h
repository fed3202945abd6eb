#pragma once
#include <cstdint>
#include <vector>

#include "bit_writer.h"

namespace vek {

// Canonical codes for a set of code lengths: codes of one length are
// consecutive in symbol order, and each length starts where the shorter
// ones ended, doubled.
class CodeBook {
 public:
  explicit CodeBook(const std::vector<uint8_t>& lengths);
  void put(BitWriter& out, uint32_t symbol) const;

 private:
  std::vector<uint8_t> lengths_;
  std::vector<uint32_t> codes_;
};

// The code-length alphabet's own lengths, 4 bits each, where 15 escapes to
// a 4-bit n: n = 0 is the length 15, else n + 2 zero lengths.
void putCodeLengthAlphabet(BitWriter& out, const std::vector<uint8_t>& bitLen);

// Code lengths of the four tables that a block header may carry.
struct Tables50 {
  std::vector<uint8_t> main = std::vector<uint8_t>(306, 9);
  std::vector<uint8_t> dist = std::vector<uint8_t>(64, 6);
  std::vector<uint8_t> lowDist = std::vector<uint8_t>(16, 4);
  std::vector<uint8_t> repLen = std::vector<uint8_t>(44, 6);
  // Of the code-length alphabet (0-15 lengths, 16-19 runs).
  std::vector<uint8_t> bitLen = std::vector<uint8_t>(20, 5);
};

// One code-length symbol with its run count bits, as sent before the
// lengths themselves (to test unusual sequences).
struct LengthCode {
  uint32_t code;
  uint32_t extra;  // the count bits' value, for codes 16 to 19
};

// Builds a method-5.0 stream by hand, block by block, from symbols chosen
// by the test. Matches are given by their final length and distance; the
// builder works out slots, extra bits and the distance bonus.
class Stream50 {
 public:
  // Starts the tables of the current block: they follow its header.
  void tables(const Tables50& tables = Tables50(), const std::vector<LengthCode>& prefix = {});

  void literal(uint8_t value);
  void literals(const std::vector<uint8_t>& values);
  void match(uint32_t length, uint32_t distance);
  // The distance part of a new match, after its main symbol and length bits.
  void distance(uint32_t distance);
  // A match at repDist[index] with a length of 2 to 4097.
  void repMatch(uint32_t index, uint32_t length);
  void repeatLast();
  void filter(uint32_t offset, uint32_t length, uint8_t kind, uint8_t channels = 1);
  // A main-table symbol as it is, for cases the helpers do not make.
  void mainSymbol(uint32_t symbol);
  BitWriter& bits() { return body_; }

  struct BlockOptions {
    bool last = true;
    uint32_t sizeBytes = 0;  // 0: as few as the size needs; 4 is invalid
    uint8_t checkXor = 0;    // spoils the check byte
    int32_t sizeChange = 0;  // stored size minus the true one
  };
  // Puts the header and the block's bits into the stream.
  void endBlock(const BlockOptions& options);
  void endBlock() { endBlock(BlockOptions()); }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void lengths(const std::vector<uint8_t>& all, const CodeBook& codes, const std::vector<uint8_t>& bitLen);

  std::vector<uint8_t> bytes_;
  BitWriter body_;
  bool hasTables_ = false;
  CodeBook main_{Tables50().main};
  CodeBook dist_{Tables50().dist};
  CodeBook lowDist_{Tables50().lowDist};
  CodeBook repLen_{Tables50().repLen};
};

}  // namespace vek

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compress/bit_writer.h"
#include "compress/lz_token.h"

namespace vek::pack {

// Gathers tokens into code blocks and writes each with a header and, when
// that is cheaper than keeping the tables in force, new Huffman tables.
class BlockEncoder : public TokenSink {
 public:
  explicit BlockEncoder(size_t tokensPerBlock) : tokensPerBlock_(tokensPerBlock) {}

  void add(const Token& token) override {
    if (tokens_.size() == tokensPerBlock_) writeBlock(false);
    tokens_.push_back(token);
  }
  // Writes what is pending as the entry's last block. At least one token
  // must have been added since the entry began.
  void finishEntry() { writeBlock(true); }
  // A stream that does not continue the previous one starts without tables.
  void forgetTables() { haveTables_ = false; }
  // Packed bytes written so far; the caller takes them away.
  std::vector<uint8_t>& output() { return output_; }

 private:
  void writeBlock(bool last);
  void writeSymbols(BitWriter& body) const;

  size_t tokensPerBlock_;
  std::vector<Token> tokens_;
  bool haveTables_ = false;
  std::vector<uint8_t> lengths_;  // all 430 code lengths in force
  std::vector<uint16_t> codes_;
  std::vector<uint8_t> output_;
};

}  // namespace vek::pack

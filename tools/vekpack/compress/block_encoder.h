#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "compress/bit_writer.h"
#include "compress/lz_token.h"

namespace vek::pack {

// Gathers tokens into code blocks and writes each with a header and, when
// that is cheaper than keeping the tables in force, new Huffman tables.
// With a smallest block size the tokens gathered are cut into blocks where
// tables of their own pay for themselves; otherwise they make one block.
class BlockEncoder : public TokenSink {
 public:
  BlockEncoder(size_t tokensPerBlock, size_t smallestBlock)
      : tokensPerBlock_(tokensPerBlock), smallestBlock_(smallestBlock) {}

  void add(const Token& token) override {
    if (tokens_.size() == tokensPerBlock_) flush(false);
    tokens_.push_back(token);
  }
  // Writes what is pending, its last block as the entry's last. At least
  // one token must have been added since the entry began.
  void finishEntry() { flush(true); }
  // A stream that does not continue the previous one starts without tables.
  void forgetTables() { haveTables_ = false; }
  // Packed bytes written so far; the caller takes them away.
  std::vector<uint8_t>& output() { return output_; }

 private:
  void flush(bool last);
  void writeBlock(std::span<const Token> tokens, bool last);
  void writeSymbols(std::span<const Token> tokens, BitWriter& body) const;

  size_t tokensPerBlock_;
  size_t smallestBlock_;
  std::vector<Token> tokens_;
  bool haveTables_ = false;
  std::vector<uint8_t> lengths_;  // all 430 code lengths in force
  std::vector<uint16_t> codes_;
  std::vector<uint8_t> output_;
};

}  // namespace vek::pack

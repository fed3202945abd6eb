#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compress/bit_writer.h"
#include "compress/lz_token.h"

namespace vek::pack {

// The LZ blocks of method 2.9: tokens gathered into table blocks, each sent
// with a table set (fresh, or as changes to the previous lengths, whichever
// is shorter) unless the tables in force code it more cheaply. An entry's
// blocks form one bit stream that ends with the end-of-block symbol.
class BlockEncoder29 : public TokenSink {
 public:
  explicit BlockEncoder29(size_t tokensPerBlock);

  void add(const Token& token) override {
    if (tokens_.size() == tokensPerBlock_) writeBlock();
    tokens_.push_back(token);
  }
  // Filter code: the bytes that follow the filter symbol.
  void addFilterCode(std::vector<uint8_t> code);
  // Sends what is pending and ends the entry so that the next one starts
  // with a table set. Without tokens since the last table set (an entry
  // left by a PPMd block) it sends the smallest table set first.
  void finishEntry();
  // A stream that does not continue the previous one: the decoder's
  // previous lengths are zeros.
  void forgetTables();
  // Table sets and PPMd blocks start at a byte; PPMd bytes go after this.
  BitWriter& bits() { return bits_; }
  // Packed bytes written so far; the caller takes them away.
  std::vector<uint8_t>& output() { return bits_.bytes(); }

 private:
  void writeBlock();
  void writeTables(const std::vector<uint8_t>& lengths);
  void writeSymbols(const std::vector<uint8_t>& lowSymbols);

  size_t tokensPerBlock_;
  std::vector<Token> tokens_;
  // Filter code of the pending filter tokens, in order.
  std::vector<std::vector<uint8_t>> filterCodes_;
  // The tables are in force for the entry's next symbols.
  bool inForce_ = false;
  // The lengths of the last set sent: the base of the next delta-coded set.
  std::vector<uint8_t> lengths_;
  std::vector<uint16_t> codes_;
  // The decoder's last low-distance symbol: the tables' reads reset it.
  uint32_t prevLowDistance_ = 0;
  BitWriter bits_;
};

}  // namespace vek::pack

/*
 * Passes an entry's bytes straight to the output, or gathers them in a buffer that is encrypted in
 * place and appended each time it reaches 1 MiB. After the last write, `finish` must be called
 * once, as it flushes what the buffer still holds.
 */
#include "entry_data_writer.h"

namespace vek::pack {

namespace {

// Plain bytes gather up to this much before they are encrypted and written.
constexpr size_t kEncryptPiece = 1u << 20;

}  // namespace

EntryDataWriter::EntryDataWriter(ByteOutput& out, const ArchiveCipher* cipher, const CipherBlock& iv)
    : EntryDataWriter(out, cipher != nullptr ? cipher->key() : nullptr, 256, iv) {}

EntryDataWriter::EntryDataWriter(ByteOutput& out, const uint8_t* key, size_t keyBits, const CipherBlock& iv)
    : out_(out), encrypting_(key != nullptr) {
  if (encrypting_) aes_.start(key, keyBits, iv.data());
}

void EntryDataWriter::write(const void* data, size_t size) {
  taken_ += size;
  if (!encrypting_) {
    out_.append(data, size);
    return;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    // The buffer is emptied as soon as it is full, so there is room for at least one byte here.
    const size_t room = kEncryptPiece - buffer_.size();
    const size_t piece = size < room ? size : room;
    buffer_.insert(buffer_.end(), bytes, bytes + piece);
    bytes += piece;
    size -= piece;
    if (buffer_.size() == kEncryptPiece) encryptAndAppend(kEncryptPiece);
  }
}

uint64_t EntryDataWriter::finish() {
  if (!encrypting_) return taken_;
  buffer_.resize(paddedSize(buffer_.size()), 0);
  encryptAndAppend(buffer_.size());
  // Full pieces are whole blocks, so padding the total gives the same size as padding the last
  // piece.
  return paddedSize(taken_);
}

// `size` is a whole number of blocks.
void EntryDataWriter::encryptAndAppend(size_t size) {
  aes_.encrypt(buffer_.data(), size);
  out_.append(buffer_.data(), size);
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size));
}

}  // namespace vek::pack

#include "header_frame.h"

#include "crypt/crc32.h"
#include "pack_error.h"

namespace vek::pack {

std::vector<uint8_t> frameHeader(HeaderType type, const FieldBuffer& fields,
                                 const FieldBuffer& extraArea, bool dataArea, uint64_t dataSize,
                                 size_t dataSizeWidth, uint32_t splitFlags) {
  uint32_t flags = splitFlags & (CommonSplitBefore | CommonSplitAfter);
  if (!extraArea.empty()) flags |= CommonExtraArea;
  if (dataArea) flags |= CommonDataArea;

  FieldBuffer body;
  body.varint(type);
  body.varint(flags);
  if (flags & CommonExtraArea) body.varint(extraArea.size());
  if (flags & CommonDataArea) body.varint(dataSize, dataSizeWidth);
  body.bytes(fields.data().data(), fields.size());
  body.bytes(extraArea.data().data(), extraArea.size());
  if (body.size() > kMaxHeaderSize) throw PackError("a header would exceed the format's 2 MiB limit");

  FieldBuffer header;
  header.u32(0);
  header.varint(body.size());
  header.bytes(body.data().data(), body.size());
  std::vector<uint8_t> bytes = header.data();
  const uint32_t crc = ~crc32Update(0xFFFFFFFF, bytes.data() + 4, bytes.size() - 4);
  for (int i = 0; i < 4; i++) bytes[i] = static_cast<uint8_t>(crc >> (8 * i));
  return bytes;
}

void appendExtraRecord(FieldBuffer& extraArea, ExtraRecordType type, const FieldBuffer& data) {
  // The size counts the type and the data but not itself: a one-byte type with 10 data bytes gives
  // 11.
  extraArea.varint(varintLength(type) + data.size());
  extraArea.varint(type);
  extraArea.bytes(data.data().data(), data.size());
}

std::vector<uint8_t> buildMainHeader(bool solid, bool volume, uint64_t volumeNumber) {
  uint32_t flags = solid ? uint32_t{MainSolid} : 0u;
  if (volume) flags |= MainVolume;
  if (volume && volumeNumber != 0) flags |= MainVolumeNumber;
  FieldBuffer fields;
  fields.varint(flags);
  if (flags & MainVolumeNumber) fields.varint(volumeNumber);
  return frameHeader(HeaderTypeMain, fields, FieldBuffer(), false, 0);
}

std::vector<uint8_t> buildEndHeader(bool nextVolume) {
  FieldBuffer fields;
  fields.varint(nextVolume ? uint32_t{EndNextVolume} : 0u);
  return frameHeader(HeaderTypeEnd, fields, FieldBuffer(), false, 0);
}

}  // namespace vek::pack

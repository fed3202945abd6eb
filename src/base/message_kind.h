#pragma once
#include <cstdint>

namespace vek {

// Numbered message kinds; each names a string-table text (see
// message_catalogue.cpp). Kinds without a text show nothing.
enum MessageKind : uint32_t {
  MsgText = 1,
  MsgCountOnly = 2,
  MsgChecksum = 3,
  MsgChecksumEncrypted = 4,
  MsgPackedChecksum = 5,
  MsgWrongPassword = 6,
  MsgOutOfMemory = 7,
  MsgCannotOpen = 8,
  MsgCannotCreate = 9,
  MsgCloseFailed = 10,
  MsgSeekFailed = 11,
  MsgReadFailed = 12,
  MsgWriteFailed = 13,
  MsgCopyFailed = 17,
  MsgCannotCreateFolder = 19,
  MsgSymlinkFailed = 20,
  MsgHardLinkFailed = 21,
  MsgNeedAdmin = 22,
  MsgHeaderDamaged = 24,
  MsgMainHeaderDamaged = 25,
  MsgFileHeaderDamaged = 26,
  MsgServiceHeaderDamaged = 27,
  MsgServiceDataUnsupported = 28,
  MsgServiceDataChecksum = 29,
  MsgUnknownMethod = 31,
  MsgUnknownEncryption = 32,
  MsgUnexpectedEnd = 55,
  MsgUnknownFormat = 56,
  MsgNewerFormat = 59,
  // Kinds without a text of their own: a translation may give them one.
  MsgAttributesFailed = 16,
  MsgCopyFailedNote = 18,
  MsgOutputIsDevice = 58,
  MsgNothingToExtract = 67,
  MsgUnknownLinkType = 70,
  MsgSecurityNotSet = 79,
  MsgStreamNameDamaged = 80,
  MsgNameRepaired = 106,
  MsgVolumeMissing = 68,
};

}  // namespace vek

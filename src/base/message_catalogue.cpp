/*
 * Maps a message kind to its string-table id and to the names its text takes. The lookup walks a
 * fixed table from the top, so the order of the entries does not matter while each kind occurs
 * once; a repeated kind would hide its later entry. The result points into static storage, so it
 * stays valid and must not be freed.
 */
#include "base/message_catalogue.h"

namespace vek {

namespace {

// Some ids have no string-table entry on purpose (516, 835, 1030, 1110,
// 1135..1137): those kinds show nothing unless a translation supplies a text.
// Kinds not listed have no text at all.
constexpr MessageEntry kMessages[] = {
    {MsgChecksum, 123, ArgsFile},
    {MsgChecksumEncrypted, 122, ArgsFile},
    {MsgPackedChecksum, 124, ArgsFile},
    {MsgWrongPassword, 201, ArgsNone},
    {MsgOutOfMemory, 112, ArgsNone},
    {MsgCannotOpen, 114, ArgsFile},
    {MsgCannotCreate, 120, ArgsFile},
    {MsgCloseFailed, 133, ArgsNone},
    {MsgReadFailed, 132, ArgsFile},
    {MsgWriteFailed, 131, ArgsFile},
    {MsgCopyFailed, 210, ArgsFileFile},
    {MsgCannotCreateFolder, 121, ArgsFile},
    {MsgSymlinkFailed, 220, ArgsFile},
    {MsgHardLinkFailed, 221, ArgsArchive},
    {MsgNeedAdmin, 225, ArgsNone},
    {MsgHeaderDamaged, 105, ArgsNone},
    {MsgMainHeaderDamaged, 106, ArgsNone},
    {MsgFileHeaderDamaged, 104, ArgsFile},
    {MsgUnknownMethod, 113, ArgsFile},
    {MsgUnknownEncryption, 200, ArgsFile},
    {MsgUnexpectedEnd, 103, ArgsNone},
    {MsgUnknownFormat, 140, ArgsNone},
    {MsgVolumeMissing, 134, ArgsNone},
    {MsgSeekFailed, 516, ArgsFile},
    {MsgServiceHeaderDamaged, 1135, ArgsFile},
    {MsgServiceDataUnsupported, 1136, ArgsFile},
    {MsgServiceDataChecksum, 1137, ArgsFile},
    {MsgOutputIsDevice, 1030, ArgsFile},
    {MsgNothingToExtract, 835, ArgsFile},
    {MsgNameRepaired, 1110, ArgsFile},
};

}  // namespace

const MessageEntry* findMessage(MessageKind kind) {
  for (const MessageEntry& entry : kMessages) {
    // MsgSeekFailed, for example, yields id 516 with the file name as its argument, although that
    // id has no table text.
    if (entry.kind == kind) return &entry;
  }
  // MsgText, MsgCountOnly and MsgNewerFormat end here, among others, so callers must test for
  // null.
  return nullptr;
}

}  // namespace vek

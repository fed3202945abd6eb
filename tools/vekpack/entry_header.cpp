#include "entry_header.h"

#include "header_frame.h"

namespace {

void appendHashRecord(FieldBuffer& extra, const Checksum& checksum) {
  if (checksum.kind != ChecksumKind::Blake2sp) return;
  FieldBuffer record;
  record.varint(kHashRecordBlake2sp);
  record.bytes(checksum.digest, sizeof checksum.digest);
  appendExtraRecord(extra, ExtraHash, record);
}

void appendTimeRecord(FieldBuffer& extra, const EntryTimes& times) {
  uint32_t flags = 0;
  if (times.modified != 0) flags |= TimeModified;
  if (times.created != 0) flags |= TimeCreated;
  if (times.accessed != 0) flags |= TimeAccessed;
  if (flags == 0) return;
  FieldBuffer record;
  record.varint(flags);  // without the Unix-seconds flag: 64-bit Windows times
  if (times.modified != 0) record.u64(times.modified);
  if (times.created != 0) record.u64(times.created);
  if (times.accessed != 0) record.u64(times.accessed);
  appendExtraRecord(extra, ExtraTime, record);
}

void appendRedirectionRecord(FieldBuffer& extra, const EntryHeader& entry) {
  if (entry.redirection == RedirNone) return;
  FieldBuffer record;
  record.varint(entry.redirection);
  record.varint(entry.redirectionToFolder ? 1 : 0);
  record.varint(entry.redirectionTarget.size());
  record.text(entry.redirectionTarget);
  appendExtraRecord(extra, ExtraRedirection, record);
}

void appendOwnerRecord(FieldBuffer& extra, const OwnerInfo& owner) {
  if (owner.flags == 0) return;
  FieldBuffer record;
  record.varint(owner.flags);
  if (owner.flags & OwnerUserName) {
    record.varint(owner.userName.size());
    record.text(owner.userName);
  }
  if (owner.flags & OwnerGroupName) {
    record.varint(owner.groupName.size());
    record.text(owner.groupName);
  }
  if (owner.flags & OwnerUserId) record.varint(owner.userId);
  if (owner.flags & OwnerGroupId) record.varint(owner.groupId);
  appendExtraRecord(extra, ExtraOwner, record);
}

// Last of all records: a reader sizes this record by what follows it.
void appendServiceDataRecord(FieldBuffer& extra, const std::string& data) {
  if (data.empty()) return;
  FieldBuffer record;
  record.text(data);
  appendExtraRecord(extra, ExtraServiceData, record);
}

}  // namespace

std::vector<uint8_t> buildEntryHeader(const EntryHeader& entry) {
  uint32_t fileFlags = 0;
  if (entry.directory) fileFlags |= FileDirectory;
  if (entry.checksum.kind == ChecksumKind::Crc32) fileFlags |= FileCrc32;

  FieldBuffer fields;
  fields.varint(fileFlags);
  fields.varint(entry.unpackedSize);
  fields.varint(entry.attributes);
  if (fileFlags & FileCrc32) fields.u32(entry.checksum.crc32);
  // Algorithm version 0, not solid, method 0 (stored), dictionary exponent
  // 0: stored data needs no window.
  fields.varint(0);
  fields.varint(entry.host);
  fields.varint(entry.name.size());
  fields.text(entry.name);

  FieldBuffer extra;
  appendHashRecord(extra, entry.checksum);
  appendTimeRecord(extra, entry.times);
  appendRedirectionRecord(extra, entry);
  appendOwnerRecord(extra, entry.owner);
  appendServiceDataRecord(extra, entry.serviceData);
  return frameHeader(entry.type, fields, extra, entry.dataArea, entry.dataSize);
}

/*
 * Serializes an entry into header bytes: the fixed fields go into one buffer, the optional extra
 * records into another, and `frameHeader` joins them. Each record helper adds nothing when its
 * part of the entry is absent. Whether times go as Unix seconds is decided once for the whole
 * entry, and both the header's own field and the time record follow that decision.
 */
#include "entry_header.h"

#include "header_frame.h"

namespace vek::pack {

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
// The Unix epoch, 1970, counted in 100 ns ticks from 1601.
constexpr uint64_t kUnixEpochTicks = 11644473600ULL * kTicksPerSecond;

// Unix seconds of a Windows time, when they fit 32 bits.
bool toUnixSeconds(uint64_t ticks, uint32_t& seconds) {
  // The first test must come first: an earlier time would wrap around in the unsigned subtraction.
  // Fractions of a second are dropped.
  if (ticks < kUnixEpochTicks || (ticks - kUnixEpochTicks) / kTicksPerSecond > UINT32_MAX) return false;
  seconds = static_cast<uint32_t>((ticks - kUnixEpochTicks) / kTicksPerSecond);
  return true;
}

// One time outside the 32-bit range makes the whole entry fall back to Windows times, as a time
// record has a single unit flag for all its times. Absent times do not count against it.
bool storeUnixTimes(const EntryHeader& entry) {
  if (!entry.unixTimes) return false;
  uint32_t seconds;
  for (uint64_t ticks : {entry.times.modified, entry.times.created, entry.times.accessed}) {
    if (ticks != 0 && !toUnixSeconds(ticks, seconds)) return false;
  }
  return true;
}

// Meant for times that `storeUnixTimes` has accepted; one that does not fit would come out as 0.
uint32_t unixSeconds(uint64_t ticks) {
  uint32_t seconds = 0;
  toUnixSeconds(ticks, seconds);
  return seconds;
}

void appendCryptRecord(FieldBuffer& extra, const std::vector<uint8_t>& data) {
  if (data.empty()) return;
  FieldBuffer record;
  record.bytes(data.data(), data.size());
  appendExtraRecord(extra, ExtraCrypt, record);
}

// A CRC32 does not come here, since it has a field in the header itself.
void appendHashRecord(FieldBuffer& extra, const Checksum& checksum) {
  if (checksum.kind != ChecksumKind::Blake2sp) return;
  FieldBuffer record;
  record.varint(kHashRecordBlake2sp);
  record.bytes(checksum.digest, sizeof checksum.digest);
  appendExtraRecord(extra, ExtraHash, record);
}

void appendTimeRecord(FieldBuffer& extra, const EntryTimes& times, bool unix) {
  // With Unix times the header holds the modification time; a record is
  // needed only for the others, and it repeats the modification time: readers
  // pass over a record that holds a single Unix time.
  if (unix && times.created == 0 && times.accessed == 0) return;
  uint32_t flags = unix ? uint32_t{TimeUnixSeconds} : 0u;
  if (times.modified != 0) flags |= TimeModified;
  if (times.created != 0) flags |= TimeCreated;
  if (times.accessed != 0) flags |= TimeAccessed;
  // The unit flag alone describes no time, so it is masked out before deciding whether there is
  // anything to write.
  if ((flags & ~uint32_t{TimeUnixSeconds}) == 0) return;
  FieldBuffer record;
  record.varint(flags);
  // The values carry no tags: a reader matches them to the flags by order, so this order must
  // stay. Modified and created without accessed give two values, 4 bytes each in Unix form and 8
  // bytes each otherwise.
  for (uint64_t ticks : {times.modified, times.created, times.accessed}) {
    if (ticks == 0) continue;
    if (unix) {
      record.u32(unixSeconds(ticks));
    } else {
      record.u64(ticks);
    }
  }
  appendExtraRecord(extra, ExtraTime, record);
}

void appendVersionRecord(FieldBuffer& extra, uint64_t version) {
  if (version == 0) return;
  FieldBuffer record;
  record.varint(0);  // no flags
  record.varint(version);
  appendExtraRecord(extra, ExtraVersion, record);
}

void appendRedirectionRecord(FieldBuffer& extra, const EntryHeader& entry) {
  if (entry.redirection == RedirNone) return;
  FieldBuffer record;
  record.varint(entry.redirection);
  record.varint(entry.redirectionToFolder ? uint32_t{RedirToFolder} : 0u);
  // The target's length goes in bytes, not characters, ahead of the text.
  record.varint(entry.redirectionTarget.size());
  record.text(entry.redirectionTarget);
  appendExtraRecord(extra, ExtraRedirection, record);
}

void appendOwnerRecord(FieldBuffer& extra, const OwnerInfo& owner) {
  if (owner.flags == 0) return;
  FieldBuffer record;
  record.varint(owner.flags);
  // The flags decide what is written, not the values: a flagged name that is empty still sends a
  // length of 0, and an unflagged id is left out even when it is set.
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
  const bool unixTimes = storeUnixTimes(entry);
  uint32_t fileFlags = 0;
  if (entry.directory) fileFlags |= FileDirectory;
  // An entry without a modification time must not set this flag, because the flag promises four
  // bytes further on.
  if (unixTimes && entry.times.modified != 0) fileFlags |= FileUnixModified;
  if (entry.checksum.kind == ChecksumKind::Crc32) fileFlags |= FileCrc32;

  FieldBuffer fields;
  fields.varint(fileFlags);
  fields.varint(entry.unpackedSize);
  fields.varint(entry.attributes);
  // These two fields are fixed at four bytes, so filling in the real CRC32 later does not move
  // anything behind them.
  if (fileFlags & FileUnixModified) fields.u32(unixSeconds(entry.times.modified));
  if (fileFlags & FileCrc32) fields.u32(entry.checksum.crc32);
  fields.varint(entry.compression);
  fields.varint(entry.host);
  fields.varint(entry.name.size());
  fields.text(entry.name);

  FieldBuffer extra;
  appendCryptRecord(extra, entry.cryptRecord);
  appendHashRecord(extra, entry.checksum);
  appendTimeRecord(extra, entry.times, unixTimes);
  appendVersionRecord(extra, entry.version);
  appendRedirectionRecord(extra, entry);
  appendOwnerRecord(extra, entry.owner);
  appendServiceDataRecord(extra, entry.serviceData);
  const uint32_t split = (entry.splitBefore ? uint32_t{CommonSplitBefore} : 0u) |
                         (entry.splitAfter ? uint32_t{CommonSplitAfter} : 0u);
  return frameHeader(entry.type, fields, extra, entry.dataArea, entry.dataSize, entry.dataSizeWidth, split);
}

}  // namespace vek::pack

#include "archive/archive_reader.h"

#include <cstring>
#include <string_view>

#include "archive/extract_options.h"
#include "base/error_state.h"
#include "base/keep_alive.h"

namespace vek {

namespace {

// Built from separate bytes so that the module's own code never holds the
// signature it searches its file for.
bool isSignaturePrefix(const uint8_t* p) {
  return p[0] == 'V' && p[1] == 'e' && p[2] == 'k' && p[3] == '!' && p[4] == 0x1A &&
         p[5] == 0x07;
}

// The format named by a 7-byte signature, or FormatNone.
ArchiveFormat formatOf(const uint8_t* p) {
  if (!isSignaturePrefix(p)) return FormatNone;
  switch (p[6]) {
    case 0: return FormatOld;
    case 1: return FormatCurrent;
    case 2: return FormatLater;
    default: return FormatNone;
  }
}

}  // namespace

ArchiveReader::ArchiveReader(ExtractOptions* options)
    : runOptions(options != nullptr ? options : new ExtractOptions),
      ownsOptions_(options == nullptr) {
  file_.enableReadAhead();
}

ArchiveReader::~ArchiveReader() {
  if (ownsOptions_) delete runOptions;
}

bool ArchiveReader::openByName(const char16_t* archiveName) {
  if (!file_.open(archiveName, runOptions->shareArchives ? kOpenShareWrite : 0)) {
    reportOpenError(nullptr, archiveName);
    return false;
  }
  if (locateStart(false)) return true;
  showMessage(MsgUnknownFormat, name(), nullptr);
  file_.close();
  return false;
}

bool ArchiveReader::matchSignature(const uint8_t* bytes) {
  format = formatOf(bytes);
  if (format == FormatNone) return false;
  std::memcpy(signature, bytes, 7);
  return true;
}

// Looks for the signature behind the module's code. The first 7 bytes were
// read already; the 6 after the first go in front of the buffer so that a
// signature starting at offsets 1 to 6 is found too.
bool ArchiveReader::searchSignature() {
  GrowArray<uint8_t> buffer;
  buffer.resize(kSearchBuffer);
  const int64_t start = file_.tell();
  std::memcpy(buffer.data(), signature + 1, 6);
  const int64_t got = file_.read(buffer.data() + 6, kSearchRead);
  if (got <= 0) return false;
  const int64_t count = got + 6;
  for (int64_t i = 0; i + 7 <= count; i++) {
    if (buffer[i] != 'V' || !matchSignature(buffer.data() + i)) continue;
    sfxOffset = static_cast<uint32_t>(start - 6 + i);
    file_.seek(sfxOffset, SeekBegin);
    if (format == FormatOld || format == FormatCurrent) {
      uint8_t again[7];
      if (file_.read(again, 7) != 7) return false;
    }
    return true;
  }
  return false;
}

bool ArchiveReader::locateStart(bool tolerateBrokenMain) {
  headersEncrypted = 0;
  brokenHeader = 0;
  sfxOffset = 0;
  if (file_.read(signature, 7) != 7) return false;
  if (!matchSignature(signature) && !searchSignature()) return false;
  if (format == FormatLater) {
    showMessage(MsgNewerFormat, name(), nullptr);
    return false;
  }
  if (format == FormatCurrent) {
    if (file_.read(signature + 7, 1) != 1 || signature[7] != 0) return false;
    signatureSize = 8;
  } else {
    signatureSize = 7;
  }
  if (!readMainHeader(tolerateBrokenMain)) return false;
  commentPresent = mainRecord.embeddedComment;
  lookAheadForComment();
  return true;
}

bool ArchiveReader::readMainHeader(bool tolerateBrokenMain) {
  bool found = false;
  for (;;) {
    if (nextHeader() == 0) break;
    if (headerKind == HeaderMain) {
      found = true;
      break;
    }
    skipToNextHeader();
  }
  if (stopReading && !tolerateBrokenMain) return false;
  // An archive without a main header is no archive: nothing after the
  // signature could be read, and nothing that follows can be trusted.
  if (!found && !brokenHeader && !tolerateBrokenMain) return false;
  skipToNextHeader();
  if (brokenHeader) {
    showMessage(MsgMainHeaderDamaged, name(), nullptr);
    if (!tolerateBrokenMain) return false;
  }
  return true;
}

// Reading a "CMT" service header sets commentPresent on the way.
void ArchiveReader::lookAheadForComment() {
  const int64_t position = file_.tell();
  const int64_t savedHeaderPos = headerPos;
  const int64_t savedNextHeaderPos = nextHeaderPos;
  const HeaderKind savedKind = headerKind;
  while (nextHeader() != 0) {
    if (headerKind == HeaderFile || headerKind == HeaderEndOfArchive) break;
    skipToNextHeader();
  }
  headerPos = savedHeaderPos;
  nextHeaderPos = savedNextHeaderPos;
  headerKind = savedKind;
  file_.seek(position, SeekBegin);
}

void ArchiveReader::reopenVolume(bool tolerateBrokenMain) {
  if (locateStart(tolerateBrokenMain)) return;
  if (!stopReading) showMessage(MsgUnknownFormat, name(), nullptr);
  raiseError(ExitFatalError);
}

uint32_t ArchiveReader::nextHeader() {
  if (stopReading) return 0;
  headerPos = file_.tell();
  // A reader that gives up leaves the walk where it is.
  nextHeaderPos = headerPos;
  const uint32_t size = format == FormatCurrent ? readHeader50() : readHeader15();
  if (size == 0) return 0;
  if (nextHeaderPos <= headerPos) {
    reportDamagedHeader();
    return 0;
  }
  return size;
}

void ArchiveReader::skipToNextHeader() { file_.seek(nextHeaderPos, SeekBegin); }

uint32_t ArchiveReader::findHeaderOfKind(HeaderKind kind) {
  for (uint32_t count = 1;; count++) {
    const uint32_t size = nextHeader();
    if (size == 0) return 0;
    if (headerKind == HeaderEndOfArchive && kind != HeaderEndOfArchive) return 0;
    if (count % 128 == 0) keepAliveCheck();
    if (headerKind == kind) return size;
    skipToNextHeader();
  }
}

uint32_t ArchiveReader::findServiceHeader(const char16_t* serviceName) {
  for (;;) {
    const uint32_t size = nextHeader();
    if (size == 0 || headerKind == HeaderEndOfArchive) return 0;
    if (headerKind == HeaderService && std::u16string_view(serviceRecord.name) == serviceName) {
      return size;
    }
    skipToNextHeader();
  }
}

int64_t ArchiveReader::afterMainHeaderPos() const {
  int64_t mainSize = mainRecord.headerSize;
  if (format == FormatCurrent) {
    // Encrypted headers are stored in whole blocks behind their IV.
    if (headersEncrypted) mainSize = (mainSize + 15) / 16 * 16 + 16;
    mainSize += cryptRecord.headerSize;
  }
  return static_cast<int64_t>(signatureSize) + sfxOffset + mainSize;
}

void ArchiveReader::reportDamagedHeader() {
  showMessage(MsgHeaderDamaged, name(), nullptr);
  brokenHeader = 1;
  recordError(ExitDataError);
}

// A header cut short: silent when the archive ends exactly where the
// header would have started. The older format's end block is optional,
// but a 5.0 archive always closes with an end header, so a 5.0 file that
// ends at a boundary anywhere else was cut, and its missing entries must
// not pass as a clean run. headerKind still names the header read last.
void ArchiveReader::checkEndOfData() {
  const int64_t fileLength = file_.length();
  const bool atBoundary = fileLength == headerPos && fileLength == nextHeaderPos;
  if (atBoundary && (format != FormatCurrent || headerKind == HeaderEndOfArchive)) return;
  showMessage(MsgUnexpectedEnd, name(), nullptr);
  recordError(ExitWarning);
}

}  // namespace vek

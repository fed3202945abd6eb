#pragma once

namespace vek {

class ArchiveReader;
class PackedStream;

// Closes the current volume of `archive`, opens the next one and reads its
// continuation header; with a stream, its per-volume fields are set from
// that header. False when the next volume cannot be had.
bool switchVolume(ArchiveReader& archive, PackedStream* stream, char16_t commandLetter);

}  // namespace vek

#pragma once
#include <cstdint>

#include "base/message_kind.h"

namespace vek {

// Which names of a message go into its text, in order.
enum MessageArgs : uint8_t {
  ArgsNone,       // the text has no argument
  ArgsFile,       // the file name
  ArgsFileFile,   // the file name, then the second name
  ArgsArchive,    // the archive-name position (hard links put the link there)
};

struct MessageEntry {
  MessageKind kind;
  uint32_t textId;
  MessageArgs args;
};

// The entry of `kind`, or null when the kind shows no text.
const MessageEntry* findMessage(MessageKind kind);

}  // namespace vek

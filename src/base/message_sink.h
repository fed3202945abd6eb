#pragma once

// Where the engine's messages go. The user interface installs one (the
// dialog's message list, or the terminal); the engine never knows which.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Appends one line and counts it; shows nothing while a cancel is pending.
  virtual void outputMessage(const char16_t* text) = 0;
  // Counts a message without showing anything.
  virtual void countMessage() = 0;
  // Modal Retry/Cancel question; true for Retry.
  virtual bool askRetry(const char16_t* caption, const char16_t* text) = 0;
};

// Null until a user interface installs its sink; messages are dropped then.
MessageSink* messageSink();
void setMessageSink(MessageSink* sink);

/*
 * Keeps one unowned, process-wide sink pointer; installing a sink overwrites the previous one.
 */
#include "base/message_sink.h"

namespace {
MessageSink* currentSink = nullptr;
}  // namespace

MessageSink* messageSink() { return currentSink; }
void setMessageSink(MessageSink* sink) { currentSink = sink; }

#pragma once

namespace vek {

// Elevated copy only: reads the parent's block into sfx.handoff, confirms
// it through the handshake byte and publishes the parent's command line.
// Without a parent nothing happens, and "sfxcmd"/"sfxpar" stay unset.
void receiveHandoff();

}  // namespace vek

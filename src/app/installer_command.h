#pragma once

namespace vek {

// A Setup or Presetup command split into the program and its parameters.
struct InstallerCommand {
  char16_t* file;
  // Null when the command gives none.
  char16_t* parameters;
};

// Splits `command` in place. The program ends at the first blank outside
// its quotes (the blank becomes the terminator), or, with
// `slashStartsParameters` (where "/" is no folder separator), the
// parameters begin at the first "/" that follows another character; the
// program text then keeps that "/" and what follows, as the command was
// always read. A quote without its closing quote leaves no parameters.
InstallerCommand splitInstallerCommand(char16_t* command, bool slashStartsParameters);

}  // namespace vek

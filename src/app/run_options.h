#pragma once

namespace vek {

struct ExtractOptions;

// What a run extracts, the same in every front-end: every entry of the
// module's own archive with its folders, all three stored times, the
// script's update rules, and the stored security. The destination is not
// among them: the run writes relative to the current directory.
void fillRunOptions(ExtractOptions& options);

}  // namespace vek

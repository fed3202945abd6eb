#pragma once

namespace vek {

// Whether the module carries a dialog resource named "RTL": such a module
// is laid out right to left whatever its translation block says.
bool moduleHasRtlDialog();

}  // namespace vek

/*
 * Sets the run's thread count from the thread pool's default.
 */
#include "archive/extract_options.h"

#include "base/thread_pool.h"

namespace vek {

ExtractOptions::ExtractOptions() : threadCount(defaultThreadCount()) {}

}  // namespace vek

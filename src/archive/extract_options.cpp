#include "archive/extract_options.h"

#include "base/thread_pool.h"

ExtractOptions::ExtractOptions() : threadCount(defaultThreadCount()) {}

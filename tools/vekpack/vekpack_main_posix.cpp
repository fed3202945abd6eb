// Entry of vekpack on POSIX systems, whose arguments are UTF-8 already.
#include "pack_run.h"

using namespace vek::pack;

int main(int argc, char** argv) { return runVekpack(std::vector<std::string>(argv + 1, argv + argc)); }

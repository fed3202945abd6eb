// Waits as many seconds as its argument says, then ends with code 0: the
// program that hangs in the test of the runner's timeout.
#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[1])));
  return 0;
}

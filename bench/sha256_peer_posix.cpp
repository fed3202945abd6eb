#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <string>

#include "sha256_peer.h"

extern char** environ;

namespace vek {

const char* sha256PeerName() {
  return "openssl-sha256";
}

bool runSha256Peer(const char* path) {
  // The path goes to the tool as one argument, never through a shell; a
  // leading "./" keeps a name that starts with '-' from reading as an option.
  std::string file = path;
  if (!file.empty() && file[0] == '-') file = "./" + file;
  char* arguments[] = {const_cast<char*>("openssl"), const_cast<char*>("dgst"),
                       const_cast<char*>("-sha256"), file.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child;
  const int started = posix_spawnp(&child, "openssl", &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vek

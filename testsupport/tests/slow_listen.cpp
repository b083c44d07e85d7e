// Preloaded into a server (LD_PRELOAD) to stand for a machine too loaded to run it at once:
// each listen() waits a while first, so the server's socket exists for that long before
// anything can connect to it.
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" int listen(int fd, int backlog) {
  using Listen = int (*)(int, int);
  static const auto real = reinterpret_cast<Listen>(::dlsym(RTLD_NEXT, "listen"));
  ::usleep(300 * 1000);
  return real(fd, backlog);
}

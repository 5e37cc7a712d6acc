// Starts a program, times it from the fork to the mapping of its first top-level window,
// lets it settle, closes it as a window manager would (WM_DELETE_WINDOW) and reports its
// peak resident memory from the kernel's accounting.
//
//   launch_timer PROGRAM [ARGUMENTS...]
// prints: map_ms=12.3 rss_kb=45678
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tools/x11/wm_delete_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the next X event up to the deadline; false on time-out.
bool NextEvent(Display* display, XEvent* event, Clock::time_point deadline) {
  while (!XPending(display)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
  XNextEvent(display, event);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }

  Window mapped = 0;
  XEvent event;
  const Clock::time_point deadline = start + std::chrono::seconds(20);
  while (!mapped && NextEvent(display, &event, deadline)) {
    if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
      mapped = event.xmap.window;
    }
  }
  const double map_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!mapped) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::fprintf(stderr, "no window was mapped\n");
    return 1;
  }

  // The first paint follows the mapping; peak memory should include it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SendWmDeleteWindow(display, mapped);

  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the program did not end cleanly\n");
    return 1;
  }
  XCloseDisplay(display);
  std::printf("map_ms=%.2f rss_kb=%ld\n", map_ms, usage.ru_maxrss);
  return 0;
}

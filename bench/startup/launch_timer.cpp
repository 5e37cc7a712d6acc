// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program, times it from the fork to the mapping of its first top-level window and to
// the first drawing into that window (its first painted frame, seen through the X server's
// Damage extension), lets it settle, closes it as a window manager would (WM_DELETE_WINDOW)
// and reports its peak resident memory from the kernel's accounting.
//
//   launch_timer PROGRAM [ARGUMENTS...]
// prints: map_ms=12.3 paint_ms=20.1 rss_kb=45678
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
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

// A window the program made and destroyed at once is not an error of the measurement.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

double Since(Clock::time_point start, Clock::time_point then) {
  return std::chrono::duration<double, std::milli>(then - start).count();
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
  int damage_event = 0;
  int damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "the X server has no Damage extension\n");
    return 1;
  }
  XSetErrorHandler(&IgnoreError);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }

  // Drawing is watched from each top-level window's creation on, before it can be mapped and
  // drawn into; which of them is the program's window is known only once one is mapped.
  std::map<Window, Clock::time_point> first_drawn;
  Window mapped = 0;
  Clock::time_point mapped_at{};
  Clock::time_point painted_at{};
  bool painted = false;
  XEvent event;
  const Clock::time_point deadline = start + std::chrono::seconds(20);
  while (!painted && NextEvent(display, &event, deadline)) {
    const Clock::time_point now = Clock::now();
    if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
        !event.xcreatewindow.override_redirect) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (event.type == damage_event + XDamageNotify) {
      const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
      first_drawn.emplace(notify.drawable, now);
    } else if (!mapped && event.type == MapNotify && event.xmap.event == root &&
               !event.xmap.override_redirect) {
      mapped = event.xmap.window;
      mapped_at = now;
    }
    if (mapped) {
      const auto drawn = first_drawn.find(mapped);
      if (drawn != first_drawn.end()) {
        painted = true;
        painted_at = drawn->second;
      }
    }
  }
  if (!painted) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::fprintf(stderr, mapped ? "the window was never drawn\n" : "no window was mapped\n");
    return 1;
  }

  // Peak memory should include what follows the first frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SendWmDeleteWindow(display, mapped);

  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the program did not end cleanly\n");
    return 1;
  }
  XCloseDisplay(display);
  std::printf("map_ms=%.2f paint_ms=%.2f rss_kb=%ld\n", Since(start, mapped_at),
              Since(start, painted_at), usage.ru_maxrss);
  return 0;
}

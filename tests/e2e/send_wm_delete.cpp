// SPDX-License-Identifier: GPL-3.0-or-later
// Closes an X window as a window manager's close box does. xdotool can only destroy a window
// or kill its client, which skips the program's own shutdown path.
//
//   send_wm_delete WINDOW-ID
#include <cstdio>
#include <cstdlib>

#include "tools/x11/wm_delete_window.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open display\n");
    return 1;
  }
  const bool sent = SendWmDeleteWindow(display, std::strtoul(argv[1], nullptr, 0));
  XCloseDisplay(display);
  return sent ? 0 : 1;
}

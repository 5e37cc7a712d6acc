// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While one of these lives, a fatal error from the toolkit ends the program with one line of
// its own on standard error and exit status 1, where the toolkit would abort (and dump core)
// after advice meant for developers. Made around the QApplication's construction, where the
// only fatal error is that no window system (no X or Wayland display) could be reached. The
// toolkit's other messages meanwhile are held and passed on when this ends.
class NoDisplayReport {
 public:
  NoDisplayReport();
  ~NoDisplayReport();

  NoDisplayReport(const NoDisplayReport&) = delete;
  NoDisplayReport& operator=(const NoDisplayReport&) = delete;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/look/readable_colours.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double share) {
  const QColor a = from.toRgb();
  const QColor b = to.toRgb();
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * share),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * share),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// Where a pair is moved, it is moved on to WCAG's AAA level: thin anti-aliased strokes never
// reach the text's full colour, and drawn text must still read at AA.
constexpr double kAdjustedContrast = 7.0;
// A pair is kept only with some room above AA: the thin strokes of a digit at 16 pixels reach
// some 85 % of the text's contrast (DejaVu Serif, white on Adwaita-HighContrast's 5.3:1 blue,
// draws at 4.5:1).
constexpr double kKeptContrast = 5.5;
// And a moved highlight a little past the state's contrast: styles draw their focus frame over
// the chosen row with a translucent fill of their own (Fusion's takes it from 3.1 to 3.0).
constexpr double kAdjustedStateContrast = 3.5;

// Moves `moving` towards black or white, whichever lies away from `fixed`, in small steps
// until the two reach `wanted` or `moving` is at the end of its way. Each step is taken as the
// screen draws it, in whole 8-bit channels, so the contrast reached is the contrast drawn.
QColor AwayFrom(const QColor& moving, const QColor& fixed, double wanted = kAdjustedContrast) {
  const QColor end = RelativeLuminance(moving) >= RelativeLuminance(fixed) ? Qt::white : Qt::black;
  constexpr int kSteps = 40;
  for (int step = 1; step <= kSteps; ++step) {
    const QColor candidate(Mix(moving, end, static_cast<double>(step) / kSteps).rgb());
    if (ContrastRatio(candidate, fixed) >= wanted) return candidate;
  }
  return end;
}

void MakeReadable(QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole text_role,
                  QPalette::ColorRole background_role) {
  QColor text = palette.color(group, text_role);
  QColor background = palette.color(group, background_role);
  if (ContrastRatio(text, background) >= kKeptContrast) return;
  // The text first, so the box keeps the desktop's surface; where the text is already black or
  // white, the background.
  text = AwayFrom(text, background);
  if (ContrastRatio(text, background) < kAdjustedContrast) background = AwayFrom(background, text);
  palette.setColor(group, text_role, text);
  palette.setColor(group, background_role, background);
}

// The chosen row of a list is drawn in the highlight on the list's base: the highlight must
// stand out from the base by WCAG's contrast for a control's state, and its text stay readable
// on it. Moved only a little past the state's contrast, the highlight keeps as much of the
// desktop's colour as it can. Its text is moved away from it as any text is; where even black
// or white does not read on it, the text takes the other one, and the highlight moves on until
// that reads as moved text does.
void MakeHighlightStandOut(QPalette& palette, QPalette::ColorGroup group) {
  const QColor base = palette.color(group, QPalette::Base);
  QColor highlight = palette.color(group, QPalette::Highlight);
  if (ContrastRatio(highlight, base) >= kStateContrast) return;
  highlight = AwayFrom(highlight, base, kAdjustedStateContrast);
  QColor text = palette.color(group, QPalette::HighlightedText);
  if (ContrastRatio(text, highlight) < kReadableContrast) {
    text = AwayFrom(text, highlight);
    if (ContrastRatio(text, highlight) < kReadableContrast) {
      // The other end lies on the base's side, so the highlight moving on away from it stands
      // out from the base all the more.
      text = text == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
      highlight = AwayFrom(highlight, text);
    }
  }
  palette.setColor(group, QPalette::Highlight, highlight);
  palette.setColor(group, QPalette::HighlightedText, text);
}

// The least contrast of `colour` against any of `others`.
double LeastContrast(const QColor& colour, const QList<QColor>& others) {
  double least = 21;
  for (const QColor& other : others) least = std::min(least, ContrastRatio(colour, other));
  return least;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette WithReadableBoxColours(QPalette palette) {
  // A disabled box needs no reading; the program never disables one.
  // Adwaita draws an unfocused list's text in the inactive colour even in the active window:
  // both groups are made readable.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    MakeReadable(palette, group, QPalette::Text, QPalette::Base);
    MakeReadable(palette, group, QPalette::HighlightedText, QPalette::Highlight);
    MakeHighlightStandOut(palette, group);
  }
  return palette;
}

QColor FocusFrameColour(const QColor& preferred, const QList<QColor>& covered) {
  // As far past the state's contrast as a moved highlight: on a fractional scale the frame's
  // edges are blurred into the pixels beside them.
  constexpr double kWanted = kAdjustedStateContrast;
  constexpr int kSteps = 40;
  const QColor start(preferred.rgb());
  QColor best = start;
  double best_contrast = LeastContrast(start, covered);
  if (best_contrast >= kWanted) return start;
  // The fewest steps away from the preferred colour, either way.
  for (int step = 1; step <= kSteps; ++step) {
    for (const QColor& end : {QColor(Qt::black), QColor(Qt::white)}) {
      const QColor candidate(Mix(start, end, static_cast<double>(step) / kSteps).rgb());
      const double contrast = LeastContrast(candidate, covered);
      if (contrast >= kWanted) return candidate;
      if (contrast > best_contrast) {
        best = candidate;
        best_contrast = contrast;
      }
    }
  }
  return best;
}

}  // namespace ui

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

// Moves `moving` towards black or white, whichever lies away from `fixed`, in small steps
// until the two reach the adjusted contrast or `moving` is at the end of its way.
QColor AwayFrom(const QColor& moving, const QColor& fixed) {
  const QColor end = RelativeLuminance(moving) >= RelativeLuminance(fixed) ? Qt::white : Qt::black;
  constexpr int kSteps = 40;
  for (int step = 1; step <= kSteps; ++step) {
    const QColor candidate = Mix(moving, end, static_cast<double>(step) / kSteps);
    if (ContrastRatio(candidate, fixed) >= kAdjustedContrast) return candidate;
  }
  return end;
}

void MakeReadable(QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole text_role,
                  QPalette::ColorRole background_role) {
  QColor text = palette.color(group, text_role);
  QColor background = palette.color(group, background_role);
  if (ContrastRatio(text, background) >= kReadableContrast) return;
  // The text first, so the box keeps the desktop's surface; where the text is already black or
  // white, the background.
  text = AwayFrom(text, background);
  if (ContrastRatio(text, background) < kAdjustedContrast) background = AwayFrom(background, text);
  palette.setColor(group, text_role, text);
  palette.setColor(group, background_role, background);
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
  }
  return palette;
}

}  // namespace ui

#include "ui/readable_colours.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
  background = AwayFrom(background, text);
  if (ContrastRatio(text, background) < kAdjustedContrast) text = AwayFrom(text, background);
  palette.setColor(group, text_role, text);
  palette.setColor(group, background_role, background);
}

// Some styles draw an unfocused list's text in the inactive colour on the active base: the
// text of each group must also read on the other group's background.
void MakeReadableAcross(QPalette& palette, QPalette::ColorGroup text_group,
                        QPalette::ColorGroup background_group, QPalette::ColorRole text_role,
                        QPalette::ColorRole background_role) {
  const QColor background = palette.color(background_group, background_role);
  const QColor text = palette.color(text_group, text_role);
  if (ContrastRatio(text, background) >= kReadableContrast) return;
  palette.setColor(text_group, text_role, AwayFrom(text, background));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette WithReadableBoxColours(QPalette palette) {
  // A disabled box needs no reading; the program never disables one.
  constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive};
  constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> kPairs[] = {
      {QPalette::Text, QPalette::Base}, {QPalette::HighlightedText, QPalette::Highlight}};
  for (const auto& [text, background] : kPairs) {
    for (QPalette::ColorGroup group : kGroups) MakeReadable(palette, group, text, background);
    for (QPalette::ColorGroup text_group : kGroups) {
      for (QPalette::ColorGroup background_group : kGroups) {
        MakeReadableAcross(palette, text_group, background_group, text, background);
      }
    }
  }
  return palette;
}

}  // namespace ui

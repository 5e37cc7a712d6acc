// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/value_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

#include "focus_frame.h"

namespace ui {

namespace {

// A pixel of the drawn panel that is the box's base, give or take the rounding of a style's
// gradients.
bool IsBase(QRgb pixel, QRgb base) {
  return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - qRed(base)) +
                                         std::abs(qGreen(pixel) - qGreen(base)) +
                                         std::abs(qBlue(pixel) - qBlue(base)) <=
                                     6;
}

}  // namespace

ValueBox::ValueBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] {
    ShowStartUnlessFocused();
    Refit();
  });
}

void ValueBox::SetFocusFrameColour(const QColor& colour) {
  focus_frame_colour_ = colour;
  update();
}

// The frame as the style would draw it for a box wider by the spill: its outer part falls
// outside the box. Every use the box makes of the option (drawing, the text's room, hit tests)
// sees the same frame.
void ValueBox::initStyleOption(QStyleOptionFrame* option) const {
  QLineEdit::initStyleOption(option);
  option->rect.adjust(-spill_left_, 0, spill_right_, 0);
}

// The style sets its padding when it polishes the box, so the box measures it after every
// polish.
bool ValueBox::event(QEvent* event) {
  const bool handled = QLineEdit::event(event);
  if (event->type() == QEvent::Polish) MeasureStyle();
  return handled;
}

void ValueBox::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
      MeasureStyle();
      break;
    default:
      break;
  }
}

void ValueBox::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  MeasureStyle();
}

void ValueBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  Refit();
}

void ValueBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Not when the window only went to the back or a menu opened: the box keeps its focus then.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    setCursorPosition(0);
  }
  Refit();
}

// Skipped before the box is polished: polishing measures it anyway, with the style's padding.
void ValueBox::MeasureStyle() {
  if (!testAttribute(Qt::WA_WState_Polished)) return;
  // A style that sets no padding of its own leaves the margins this box set last.
  if (textMargins() != applied_) padding_ = textMargins();
  for (int focused = 0; focused < 2; ++focused) {
    QStyleOptionFrame option;
    QLineEdit::initStyleOption(&option);
    option.state.setFlag(QStyle::State_HasFocus, focused == 1);
    layout_[focused] = MeasuredLayout(option);
  }
  Refit();
}

// A style draws every box of one size, state and palette alike, so each is measured once: the
// boxes are sized, polished and given their colours one after the other before the window is
// first shown, and each of those steps asks again. A style deleted and another made at its
// address is told apart by its name; one of the same name draws alike.
ValueBox::Layout ValueBox::MeasuredLayout(const QStyleOptionFrame& option) const {
  using Colours = std::array<QRgb, QPalette::NColorRoles>;
  using Key = std::tuple<const QStyle*, QString, int, int, qreal, int, int, int, int, Colours>;
  static std::map<Key, Layout> measured;
  Colours colours{};
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    colours[role] = option.palette.color(static_cast<QPalette::ColorRole>(role)).rgba();
  }
  const qreal scale = devicePixelRatioF();
  const Key key{style(),
                style()->name(),
                option.rect.width(),
                option.rect.height(),
                scale,
                static_cast<int>(option.state),
                static_cast<int>(option.features),
                option.lineWidth,
                option.midLineWidth,
                colours};
  if (const auto found = measured.find(key); found != measured.end()) return found->second;
  // A handful of sizes and styles are ever in use; a test that goes through many starts over.
  if (measured.size() >= 64) measured.clear();
  return measured[key] = MeasurePanel(option, scale);
}

// The style's panel drawn alone at the box's size, read along its middle row and its middle
// column from the middle outwards to the first pixel that is not the base: there the frame
// begins.
ValueBox::Layout ValueBox::MeasurePanel(const QStyleOptionFrame& option, qreal scale) const {
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  QImage panel((QSizeF(option.rect.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  panel.setDevicePixelRatio(scale);
  panel.fill(Qt::transparent);
  {
    QPainter painter(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
  }
  const QRgb base = option.palette.color(QPalette::Base).rgb();
  const int y = panel.height() / 2;
  const int x = panel.width() / 2;
  int left = x;
  while (left > 0 && IsBase(panel.pixel(left - 1, y), base)) --left;
  int right = x;
  while (right < panel.width() - 1 && IsBase(panel.pixel(right + 1, y), base)) ++right;
  int top = y;
  while (top > 0 && IsBase(panel.pixel(x, top - 1), base)) --top;
  int bottom = y;
  while (bottom < panel.height() - 1 && IsBase(panel.pixel(x, bottom + 1), base)) ++bottom;
  Layout layout;
  layout.left = {contents.left() - option.rect.left(), static_cast<int>(std::ceil(left / scale))};
  layout.right = {option.rect.right() - contents.right(),
                  static_cast<int>(std::ceil((panel.width() - 1 - right) / scale))};
  layout.frame_top = static_cast<int>(std::ceil(top / scale));
  layout.frame_bottom = static_cast<int>(std::ceil((panel.height() - 1 - bottom) / scale));
  return layout;
}

void ValueBox::Refit() {
  const Layout& layout = layout_[hasFocus() ? 1 : 0];
  // The room the box itself needs for the text, as it measures it, and a pixel for the
  // rounding of the measure.
  const int needed =
      static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(displayText()))) + 2;
  // Where the text's room begins on each side, at each step of giving room up, and how far
  // the frame is then drawn past the side.
  struct Step {
    int left, right, spill_left, spill_right;
  };
  // Last, the room Fusion gives: from a pixel inside the box's edge, with the frame drawn so
  // far past the side that only its innermost pixel shows there. A style whose contents
  // begin that close already keeps its frame.
  const auto last_edge = [](const Side& side) { return std::min(side.contents, 1); };
  const auto last_spill = [](const Side& side) {
    return side.contents > 1 ? std::max(0, side.frame - 1) : 0;
  };
  const Step steps[] = {
      {layout.left.contents + padding_.left(), layout.right.contents + padding_.right(), 0, 0},
      {layout.left.contents, layout.right.contents, 0, 0},
      {std::min(layout.left.contents, layout.left.frame),
       std::min(layout.right.contents, layout.right.frame), 0, 0},
      {last_edge(layout.left), last_edge(layout.right), last_spill(layout.left),
       last_spill(layout.right)},
  };
  // The box keeps two pixels between its room and the text on each side.
  const auto fits = [&](const Step& step) {
    return width() - step.left - step.right - 4 >= needed;
  };
  const Step* chosen = std::find_if(std::begin(steps), std::end(steps), fits);
  if (chosen == std::end(steps)) chosen = std::end(steps) - 1;

  const QMargins margins(chosen->left + chosen->spill_left - layout.left.contents, padding_.top(),
                         chosen->right + chosen->spill_right - layout.right.contents,
                         padding_.bottom());
  if (chosen->spill_left != spill_left_ || chosen->spill_right != spill_right_) {
    spill_left_ = chosen->spill_left;
    spill_right_ = chosen->spill_right;
    update();
  }
  if (chosen->left != room_left_ || chosen->right != room_right_) {
    room_left_ = chosen->left;
    room_right_ = chosen->right;
    update();
  }
  if (margins != textMargins()) setTextMargins(margins);
  applied_ = margins;
}

void ValueBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!hasFocus()) return;
  const Layout& layout = layout_[1];
  // The frame goes inside the style's frame where the value leaves room: a value is drawn
  // within its room and may fill it, and an editable box's cursor stands at the room's edge.
  // What it cannot have there it takes from the style's frame.
  const bool nothing_inside = isReadOnly() && displayText().isEmpty();
  const auto band = [&](int frame, int spill, int room) {
    const int base = std::max(0, frame - spill);
    const int inside =
        nothing_inside ? kFocusFrameWidth : std::clamp(room - base, 0, kFocusFrameWidth);
    const int outside = std::min(kFocusFrameWidth - inside, base);
    return std::pair{base - outside, inside + outside};
  };
  const auto [left, left_width] = band(layout.left.frame, spill_left_, room_left_);
  const auto [right, right_width] = band(layout.right.frame, spill_right_, room_right_);
  const QRect outer = rect().adjusted(left, layout.frame_top, -right, -layout.frame_bottom);
  QPainter painter(this);
  DrawFocusFrame(&painter, outer, FocusFrameColourOf(this, focus_frame_colour_, QPalette::Text),
                 QMargins(left_width, kFocusFrameWidth, right_width, kFocusFrameWidth));
}

// The box's window may be in the back while the box keeps its focus there (and typing reaches it
// as soon as the window is in front again).
void ValueBox::ShowStartUnlessFocused() {
  if (window()->focusWidget() != this) setCursorPosition(0);
}

}  // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The exercise window as static design data: the form and its sixteen controls, with
// positions in twips. MainForm is built from this and nothing else, so a layout change is a
// change of one row here.

namespace ui {

// The layout unit: 1/1440 inch, 15 to a (device-independent) pixel.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kTwipsPerPoint = 20;

constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }

// Colours as the description stores them: blue in bits 16-23, green in 8-15, red in 0-7.
using ColourValue = std::uint32_t;

constexpr int Red(ColourValue colour) { return static_cast<int>(colour & 0xFF); }
constexpr int Green(ColourValue colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int Blue(ColourValue colour) { return static_cast<int>((colour >> 16) & 0xFF); }

// The control arrays the form's code reaches by name and index.
enum class ControlArray { Label1, List1, Text1, Text2, Command1 };

// How many controls each array holds; MainForm sizes its arrays with the same numbers.
inline constexpr std::size_t kLabel1Count = 6;
inline constexpr std::size_t kList1Count = 2;
inline constexpr std::size_t kText1Count = 2;
inline constexpr std::size_t kText2Count = 4;
inline constexpr std::size_t kCommand1Count = 2;

constexpr std::size_t ArraySize(ControlArray array) {
  switch (array) {
    case ControlArray::Label1:
      return kLabel1Count;
    case ControlArray::List1:
      return kList1Count;
    case ControlArray::Text1:
      return kText1Count;
    case ControlArray::Text2:
      return kText2Count;
    case ControlArray::Command1:
      return kCommand1Count;
  }
  return 0;
}

// The name the form's code uses for the array; with the index it names the control's
// widget, "Text2_3", so tests, style sheets and accessibility tools can find it.
constexpr std::string_view ArrayName(ControlArray array) {
  switch (array) {
    case ControlArray::Label1:
      return "Label1";
    case ControlArray::List1:
      return "List1";
    case ControlArray::Text1:
      return "Text1";
    case ControlArray::Text2:
      return "Text2";
    case ControlArray::Command1:
      return "Command1";
  }
  return {};
}

enum class ControlKind { Label, ListBox, TextBox, PushButton };

// Every control of an array is of one kind, so a row names only its array.
constexpr ControlKind KindOf(ControlArray array) {
  switch (array) {
    case ControlArray::Label1:
      return ControlKind::Label;
    case ControlArray::List1:
      return ControlKind::ListBox;
    case ControlArray::Text1:
    case ControlArray::Text2:
      return ControlKind::TextBox;
    case ControlArray::Command1:
      return ControlKind::PushButton;
  }
  return ControlKind::Label;
}

// Settings that differ from a control's defaults.
enum ControlFlag : unsigned {
  kNoFlags = 0,
  kCentred = 1u << 0,    // text centred; otherwise left-aligned
  kMultiLine = 1u << 1,  // wraps at the right edge, vertical scroll bar only
  kReadOnly = 1u << 2,   // locked at design time
  kHidden = 1u << 3,     // never shown
};

struct ControlDescription {
  ControlArray array;
  int index;
  int left, top, width, height;  // twips
  int tab_index;
  unsigned flags = kNoFlags;
  std::optional<ColourValue> back_colour = std::nullopt;  // nullopt: the system's colour
  const char* text = "";                                  // UTF-8; list items are separated by '\n'
  const char* accessible_name = nullptr;  // UTF-8; nullptr where the text itself says it

  constexpr ControlKind kind() const { return KindOf(array); }
};

struct FormDescription {
  const char* caption;              // UTF-8, after the publisher's address and one blank
  int client_width, client_height;  // twips
  ColourValue back_colour;
  const char* font_family;
  const char* fallback_font_family;  // a metric-compatible font with Cyrillic glyphs
  int font_points;
  int font_weight;
};

const FormDescription& MainFormDescription();
std::span<const ControlDescription> MainFormControls();

// What the form relies on in its table; checked when the table is compiled, so a broken row
// fails the build rather than the program.

// Every index lies inside its array, and every control of every array has exactly one row.
constexpr bool FillsEachArrayOnce(std::span<const ControlDescription> controls) {
  for (const ControlDescription& control : controls) {
    if (control.index < 0 || static_cast<std::size_t>(control.index) >= ArraySize(control.array)) {
      return false;
    }
    for (const ControlDescription& other : controls) {
      if (&other != &control && other.array == control.array && other.index == control.index) {
        return false;
      }
    }
  }
  const std::size_t all = kLabel1Count + kList1Count + kText1Count + kText2Count + kCommand1Count;
  return controls.size() == all;
}

// No two controls share a tab index, labels included: the tab order follows from it.
constexpr bool HasDistinctTabIndexes(std::span<const ControlDescription> controls) {
  for (const ControlDescription& control : controls) {
    for (const ControlDescription& other : controls) {
      if (&other != &control && other.tab_index == control.tab_index) return false;
    }
  }
  return true;
}

// A button's face is drawn in its back colour, so it must have one.
constexpr bool EveryButtonHasAColour(std::span<const ControlDescription> controls) {
  for (const ControlDescription& control : controls) {
    if (control.kind() == ControlKind::PushButton && !control.back_colour) return false;
  }
  return true;
}

}  // namespace ui

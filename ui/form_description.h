#pragma once

#include <cstdint>
#include <optional>
#include <span>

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

enum class ControlKind { Label, ListBox, TextBox, PushButton };

// The control arrays the form's code reaches by name and index.
enum class ControlArray { Label1, List1, Text1, Text2, Command1 };

// Settings that differ from a control's defaults.
enum ControlFlag : unsigned {
  kNoFlags = 0,
  kCentred = 1u << 0,    // text centred; otherwise left-aligned
  kMultiLine = 1u << 1,  // wraps at the right edge, vertical scroll bar only
  kReadOnly = 1u << 2,   // locked at design time
  kHidden = 1u << 3,     // never shown
};

struct ControlDescription {
  ControlKind kind;
  ControlArray array;
  int index;
  int left, top, width, height;  // twips
  int tab_index;
  unsigned flags;
  std::optional<ColourValue> back_colour;  // nullopt: the system's colour for its kind
  const char* text;                        // UTF-8; list items are separated by '\n'
  const char* accessible_name;             // UTF-8; nullptr where the text itself says it
};

struct FormDescription {
  const char* caption;              // UTF-8, after the publisher's address and one blank
  int client_width, client_height;  // twips
  ColourValue back_colour;
  const char* font_family;
  const char* fallback_font_family;  // a metric-compatible face with Cyrillic glyphs
  int font_points;
  int font_weight;
};

const FormDescription& MainFormDescription();
std::span<const ControlDescription> MainFormControls();

}  // namespace ui

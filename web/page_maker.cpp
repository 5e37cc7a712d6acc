// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: writes the web page, index.html, from the window's description. The window is
// written as it stands after its load step, which runs here, on controls that only hold their
// values: the page is painted from its first bytes, before the module arrives, and the module
// then binds to what the pupil finds.
//
//   page_maker TEMPLATE STYLE SCRIPT ICON16 ICON32 OUTPUT
//
// TEMPLATE is the page (index.html.in), STYLE its style sheet (page.css) and SCRIPT its script
// (page.js), each with @NAME@ places this tool fills; ICON16 and ICON32 are the books icon's
// pictures as PNG, for the message box's title bar.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "element_id.h"
#include "runtime/integer16.h"
#include "ui/description/app_info.h"
#include "ui/description/form_description.h"
#include "ui/description/program_texts.h"
#include "ui/logic/form_window.h"
#include "ui/logic/main_form_logic.h"

namespace {

using ui::ControlArray;
using ui::ControlDescription;
using ui::ControlKind;

// The smallest target a finger is given: WCAG 2.2's minimum target size, in CSS pixels.
constexpr int kMinimumTouchTarget = 24;
// A list's row in the window's own pixels: one line of the design font at 12 points (16 pixels),
// with the toolkit's margins.
constexpr int kListRow = 18;

// --- texts -------------------------------------------------------------------------------------

std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string Utf8(std::u16string_view utf16) {
  std::string out;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t code = utf16[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < utf16.size()) {
      code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// Text as HTML: in an element's content and in a quoted attribute alike.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Twips as CSS pixels of the window's own scale, 15 to a pixel; a fraction where the table has
// one.
std::string Pixels(int twips) {
  std::string out = std::to_string(twips / ui::kTwipsPerPixel);
  if (const int rest = twips % ui::kTwipsPerPixel; rest != 0) {
    out += '.' + std::to_string(1000 + rest * 1000 / ui::kTwipsPerPixel).substr(1);
  }
  return out;
}

std::string Colour(ui::ColourValue colour) {
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", ui::Red(colour), ui::Green(colour),
                ui::Blue(colour));
  return out;
}

// --- the window after its load step -----------------------------------------------------------

// The controls the form's code reaches, holding only their values.
class ServedWindow final : public ui::FormWindow {
 public:
  struct Box final : ui::TextBoxControl {
    std::u16string text;
    bool locked = false;
    std::u16string Text() const override { return text; }
    void SetText(std::u16string_view value) override { text = value; }
    void SetLocked(bool value) override { locked = value; }
  };
  struct List final : ui::ListBoxControl {
    runtime::Integer16 count = 0;
    runtime::Integer16 index = -1;
    runtime::Integer16 ListIndex() const override { return index; }
    void SetListIndex(runtime::Integer16 value) override {
      index = value >= 0 && value < count ? value : -1;
    }
  };

  ServedWindow() {
    for (const ControlDescription& control : ui::MainFormControls()) {
      if (control.array == ControlArray::Text2) {
        Box& box = text2.at(control.index);
        box.text = Utf16(control.text);
        box.locked = control.flags & ui::kReadOnly;
      } else if (control.array == ControlArray::List1) {
        List& list = list1.at(control.index);
        list.count = 1;
        for (const char* c = control.text; *c; ++c) list.count += *c == '\n';
      }
    }
  }

  ui::TextBoxControl& Text2(int index) override { return text2.at(index); }
  ui::ListBoxControl& List1(int index) override { return list1.at(index); }
  // The load step shows no message box and announces nothing.
  void ShowErrorMessage(std::u16string_view) override {
    throw std::logic_error("a message box at the load step");
  }
  void Announce(std::u16string_view) override {
    throw std::logic_error("an announcement at the load step");
  }

  std::array<Box, ui::kText2Count> text2;
  std::array<List, ui::kList1Count> list1;
};

// --- markup ------------------------------------------------------------------------------------

// The first control the keyboard reaches: the visible one with the lowest tab index that is not
// a label.
const ControlDescription* OpeningFocus() {
  const ControlDescription* first = nullptr;
  for (const ControlDescription& control : ui::MainFormControls()) {
    if (control.kind() == ControlKind::Label || control.flags & ui::kHidden) continue;
    if (!first || control.tab_index < first->tab_index) first = &control;
  }
  return first;
}

// What every control's element starts with: its id, its place and size in the window's own
// pixels (page.css scales them), and its classes.
std::string Opening(std::string_view tag, const ControlDescription& control, std::string classes) {
  if (control.flags & ui::kCentred) classes += " centred";
  std::string style = "--x:" + Pixels(control.left) + ";--y:" + Pixels(control.top) +
                      ";--w:" + Pixels(control.width) + ";--h:" + Pixels(control.height);
  if (control.back_colour) style += ";--back:" + Colour(*control.back_colour);
  std::string out = "<" + std::string(tag) + " id=\"" +
                    web::ElementId(control.array, control.index) + "\" class=\"" + classes +
                    "\" style=\"" + style + "\"";
  if (control.kind() != ControlKind::Label) {
    // The description's tab order, whatever the order the elements are read in: a browser
    // visits positive tab indexes first, from the lowest, and the page has no other.
    out += " tabindex=\"" + std::to_string(control.tab_index + 1) + "\"";
    if (control.accessible_name) {
      out += " aria-label=\"" + Escaped(control.accessible_name) + "\"";
    }
    if (&control == OpeningFocus()) out += " data-opening-focus";
  }
  return out;
}

std::string ListMarkup(const ControlDescription& control, const ServedWindow::List& list) {
  const std::string id = web::ElementId(control.array, control.index);
  std::string options;
  std::string_view items = control.text;
  for (int index = 0; !items.empty() || index == 0; ++index) {
    const std::size_t end = items.find('\n');
    const std::string_view item = items.substr(0, end);
    const bool chosen = index == list.index;
    options += "<div role=\"option\" id=\"" + id + "-" + std::to_string(index) +
               "\" aria-selected=\"" + (chosen ? "true" : "false") + "\">" + Escaped(item) +
               "</div>";
    items = end == std::string_view::npos ? std::string_view() : items.substr(end + 1);
  }
  std::string out = Opening("div", control, "control list") + " role=\"listbox\"";
  if (list.index >= 0) {
    out += " aria-activedescendant=\"" + id + "-" + std::to_string(list.index) + "\"";
  }
  return out + ">" + options + "</div>\n";
}

std::string TextBoxMarkup(const ControlDescription& control, std::u16string_view text,
                          bool locked) {
  const std::string value = Escaped(Utf8(text));
  if (control.flags & ui::kMultiLine) {
    return Opening("textarea", control, "control box multi-line") + (locked ? " readonly" : "") +
           ">" + value + "</textarea>\n";
  }
  std::string out = Opening("input", control, "control box") + " value=\"" + value + "\"" +
                    " autocomplete=\"off\" spellcheck=\"false\"";
  // A phone's keyboard with the digits, the sign and the decimal point for a box the pupil types
  // a number into.
  out += locked ? " readonly" : " inputmode=\"decimal\" autocapitalize=\"off\"";
  return out + ">\n";
}

std::string FormMarkup(const ServedWindow& window) {
  std::string out;
  // In the order a sighted pupil reads the window, which a screen reader follows; the keyboard
  // follows the tab indexes.
  for (const ControlDescription& control : ui::MainFormControls()) {
    if (control.flags & ui::kHidden) continue;
    switch (control.kind()) {
      case ControlKind::Label:
        out += Opening("div", control, "label") + ">" + Escaped(control.text) + "</div>\n";
        break;
      case ControlKind::ListBox:
        out += ListMarkup(control, window.list1.at(control.index));
        break;
      case ControlKind::TextBox:
        if (control.array == ControlArray::Text2) {
          const ServedWindow::Box& box = window.text2.at(control.index);
          out += TextBoxMarkup(control, box.text, box.locked);
        } else {
          out += TextBoxMarkup(control, Utf16(control.text), control.flags & ui::kReadOnly);
        }
        break;
      case ControlKind::PushButton:
        out += Opening("button", control, "control button") + " type=\"button\">" +
               Escaped(control.text) + "</button>\n";
        break;
    }
  }
  return out;
}

// --- files -------------------------------------------------------------------------------------

std::string Read(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) throw std::runtime_error(std::string("cannot read ") + path);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) out.append(buffer, n);
  std::fclose(file);
  return out;
}

void Write(const char* path, std::string_view text) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
      std::fclose(file) != 0) {
    throw std::runtime_error(std::string("cannot write ") + path);
  }
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

// Fills each @NAME@ of the text; a name with no value is a slip in the template.
std::string Filled(std::string_view text, const std::map<std::string, std::string>& values) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = text.find('@', i);
    if (at == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    out += text.substr(i, at - i);
    std::size_t end = at + 1;
    while (end < text.size() &&
           (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
      ++end;
    }
    if (end < text.size() && text[end] == '@' && end > at + 1) {
      const std::string name(text.substr(at + 1, end - at - 1));
      const auto value = values.find(name);
      if (value == values.end()) throw std::runtime_error("no value for @" + name + "@");
      out += value->second;
      i = end + 1;
    } else {
      out += '@';
      i = at + 1;
    }
  }
  return out;
}

std::string Decimal(double value) {
  char out[32];
  std::snprintf(out, sizeof out, "%.3f", value);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s TEMPLATE STYLE SCRIPT ICON16 ICON32 OUTPUT\n", argv[0]);
    return 2;
  }
  try {
    ServedWindow window;
    ui::MainFormLogic logic(window);
    logic.Form_Load();

    const ui::FormDescription& form = ui::MainFormDescription();
    const std::string caption =
        Escaped(std::string(ui::kPublisherAddress) + ' ' + std::string(form.caption));

    // The smallest target the window's layout gives a finger, and the scale that makes it big
    // enough: on a touch screen narrower than the window at that scale, the page lays the same
    // controls out in a column instead.
    int smallest = kListRow * ui::kTwipsPerPixel;
    for (const ControlDescription& control : ui::MainFormControls()) {
      if (control.kind() != ControlKind::Label && !(control.flags & ui::kHidden)) {
        smallest = std::min(smallest, control.height);
      }
    }
    const double touch_scale =
        std::ceil(1000.0 * kMinimumTouchTarget * ui::kTwipsPerPixel / smallest) / 1000;

    const std::map<std::string, std::string> style_values{
        {"form_width", Pixels(form.client_width)},
        {"form_height", Pixels(form.client_height)},
        {"form_colour", Colour(form.back_colour)},
        {"font_size", Pixels(form.font_points * ui::kTwipsPerPoint)},
        {"font_weight", std::to_string(form.font_weight)},
        {"font_families",
         "\"" + Escaped(form.font_family) + "\", \"" + Escaped(form.fallback_font_family) + "\""},
        {"list_row", std::to_string(kListRow)},
        {"touch_width", Decimal(touch_scale * form.client_width / ui::kTwipsPerPixel)},
    };
    const std::string icon16 = "data:image/png;base64," + Base64(Read(argv[4]));
    const std::string icon32 = "data:image/png;base64," + Base64(Read(argv[5]));
    const std::map<std::string, std::string> page_values{
        {"caption", caption},
        {"form_colour", Colour(form.back_colour)},
        {"style", Filled(Read(argv[2]), style_values)},
        {"form", FormMarkup(window)},
        {"report_icon", "<img src=\"" + icon16 + "\" srcset=\"" + icon16 + " 1x, " + icon32 +
                            " 2x\" width=\"16\" height=\"16\" alt=\"\">"},
        {"report_button", Escaped(ui::kErrorMessageButton)},
        {"script", Read(argv[3])},
    };
    Write(argv[6], Filled(Read(argv[1]), page_values));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "page_maker: %s\n", error.what());
    return 1;
  }
  return 0;
}

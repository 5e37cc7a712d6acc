// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_window.h"

#include <cstdlib>
#include <string>

#include "element_id.h"

// The page's side, in page_calls.js. A text goes each way as UTF-16 code units and their count,
// as the page's strings hold them.
extern "C" {
// The caller owns the returned buffer and must release it with std::free. The count comes back
// through length.
char16_t* power_product_page_text(const char* id, int* length);
void power_product_page_set_text(const char* id, const char16_t* text, int length);
void power_product_page_set_locked(const char* id, bool locked);
int power_product_page_list_index(const char* id);
void power_product_page_set_list_index(const char* id, int index);
void power_product_page_show_error_message(const char16_t* text, int length);
void power_product_page_announce(const char16_t* text, int length);
}

namespace web {

namespace {

// Counts code units, not characters: "a" followed by one emoji outside the basic plane gives 3.
// The text must be short enough for its size to fit an int.
int Length(std::u16string_view text) { return static_cast<int>(text.size()); }

}  // namespace

// Each box's index is also its position in the array. TextBox and ListBox have no default
// constructor, so a change to kText2Count or kList1Count needs a matching change here to compile.
PageWindow::PageWindow()
    : text2_{TextBox(0), TextBox(1), TextBox(2), TextBox(3)}, list1_{ListBox(0), ListBox(1)} {}

void PageWindow::ShowErrorMessage(std::u16string_view text) {
  // A view need not end in a null, so the length must travel with the pointer.
  power_product_page_show_error_message(text.data(), Length(text));
}

void PageWindow::Announce(std::u16string_view text) {
  power_product_page_announce(text.data(), Length(text));
}

PageWindow::TextBox::TextBox(int index) : id_(ElementId(ui::ControlArray::Text2, index)) {}

std::u16string PageWindow::TextBox::Text() const {
  int length = 0;
  char16_t* text = power_product_page_text(id_.c_str(), &length);
  // Building from the explicit length keeps embedded nulls and needs no terminator.
  std::u16string copy(text, static_cast<std::size_t>(length));
  // Freed only after the copy, which no longer depends on the page's buffer.
  std::free(text);
  return copy;
}

void PageWindow::TextBox::SetText(std::u16string_view text) {
  power_product_page_set_text(id_.c_str(), text.data(), Length(text));
}

void PageWindow::TextBox::SetLocked(bool locked) {
  power_product_page_set_locked(id_.c_str(), locked);
}

PageWindow::ListBox::ListBox(int index) : id_(ElementId(ui::ControlArray::List1, index)) {}

runtime::Integer16 PageWindow::ListBox::ListIndex() const {
  // The page answers with an int, so the index must fit Integer16 to come through unchanged.
  return static_cast<runtime::Integer16>(power_product_page_list_index(id_.c_str()));
}

void PageWindow::ListBox::SetListIndex(runtime::Integer16 index) {
  power_product_page_set_list_index(id_.c_str(), index);
}

}  // namespace web

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "runtime/integer16.h"

// What the form's code needs of a window, whichever toolkit draws it: the control arrays it
// reads and writes, the message box of a run-time error, and the screen reader. The desktop's
// Qt window and the web page each give these, and MainFormLogic decides everything else.

namespace ui {

// A text box as the form's code reaches it.
class TextBoxControl {
 public:
  virtual std::u16string Text() const = 0;
  virtual void SetText(std::u16string_view text) = 0;
  // Blocks only the user's typing: the box still takes focus, its text can still be selected
  // and copied, and code can still set Text.
  virtual void SetLocked(bool locked) = 0;

 protected:
  ~TextBoxControl() = default;
};

// A list box as the form's code reaches it: ListIndex is the selected position, -1 for none.
class ListBoxControl {
 public:
  virtual runtime::Integer16 ListIndex() const = 0;
  // Out of range (-1 among them) leaves nothing selected.
  virtual void SetListIndex(runtime::Integer16 index) = 0;

 protected:
  ~ListBoxControl() = default;
};

class FormWindow {
 public:
  // The arrays the form's code uses, by index as the window's description numbers them.
  virtual TextBoxControl& Text2(int index) = 0;
  virtual ListBoxControl& List1(int index) = 0;

  // Shows the message box of a run-time error, modal to the window, and returns at once with
  // it up: the program has one event loop. Once the pupil has dismissed it, the window calls
  // MainFormLogic::ErrorMessageDismissed.
  virtual void ShowErrorMessage(std::u16string_view text) = 0;

  // Has the screen reader speak text without moving the focus.
  virtual void Announce(std::u16string_view text) = 0;

 protected:
  ~FormWindow() = default;
};

}  // namespace ui

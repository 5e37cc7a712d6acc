// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "runtime/integer16.h"

namespace ui {

class FormWindow;

// What the exercise window does, written once for every window that shows it: the load step,
// the two buttons, the calculation between the controls, the clearing, an overflow's message
// box and what a screen reader is told. It keeps no state of the exercise; the controls hold
// it, as they do for the pupil.
class MainFormLogic {
 public:
  explicit MainFormLogic(FormWindow& window) : window_(window) {}

  // The load step, once, after the controls exist and before the window is shown.
  void Form_Load();

  // One handler for both buttons: 0 computes, 1 clears, anything else does nothing.
  // OverflowError from the calculation passes through uncaught.
  void Command1_Click(runtime::Integer16 Index);

  // A click as the window delivers it: the one place a run-time error is caught. An overflow
  // empties the result boxes and shows the error's message box; the window then takes no click
  // until it is dismissed. A click that went through is announced to the screen reader.
  void DispatchClick(runtime::Integer16 index);

  // The pupil dismissed the error's message box.
  void ErrorMessageDismissed() { message_up_ = false; }

  // While the error's message box is up the window holds back the pupil's input, and every
  // request to change a control, as a modal message box would.
  bool InputHeld() const { return message_up_; }

 private:
  void ComputeProduct();
  void ResetEntries();

  FormWindow& window_;
  bool message_up_ = false;
  // The last calculation's equation in words, spoken once the click has gone through.
  std::u16string computed_equation_;
};

}  // namespace ui

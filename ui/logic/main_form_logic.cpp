// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/logic/main_form_logic.h"

#include "core/power_product.h"
#include "runtime/overflow_error.h"
#include "ui/description/equation_words.h"
#include "ui/description/program_texts.h"
#include "ui/logic/form_window.h"

namespace ui {

namespace {

// The message box's text names the run-time error by its number.
std::u16string OverflowMessage() {
  std::u16string text(kOverflowMessage);
  text.replace(text.find(u"%1"), 2, runtime::Integer16ToText(runtime::OverflowError::kNumber));
  return text;
}

}  // namespace

void MainFormLogic::Form_Load() {
  for (int a = 0; a <= 1; ++a) window_.List1(a).SetListIndex(0);
  window_.Text2(3).SetLocked(true);
  window_.Text2(2).SetLocked(true);
}

void MainFormLogic::Command1_Click(runtime::Integer16 Index) {
  switch (Index) {
    case 0:
      ComputeProduct();
      break;
    case 1:
      ResetEntries();
      break;
    default:
      break;
  }
}

void MainFormLogic::ComputeProduct() {
  const runtime::Integer16 position1 = window_.List1(0).ListIndex();
  const std::u16string text1 = window_.Text2(0).Text();
  const runtime::Integer16 position2 = window_.List1(1).ListIndex();
  const std::u16string text2 = window_.Text2(1).Text();

  // Throws before anything is written.
  const core::PowerProduct product = core::ComputePowerProduct(position1, text1, position2, text2);
  window_.Text2(2).SetText(product.base);
  window_.Text2(3).SetText(product.exponent);
  computed_equation_ = EquationInWords(product);
}

void MainFormLogic::ResetEntries() {
  for (int i = 0; i <= 3; ++i) window_.Text2(i).SetText(u"");
  for (int a = 0; a <= 1; ++a) window_.List1(a).SetListIndex(0);
}

void MainFormLogic::DispatchClick(runtime::Integer16 index) {
  // A press that reaches a button behind the message box, as an accessibility action does, is
  // held back with the rest of the pupil's input.
  if (message_up_) return;
  try {
    Command1_Click(index);
  } catch (const runtime::OverflowError&) {
    // The window outlives the error, and a result left beside the exponents that overflowed
    // would read as their equation. The message box takes the focus, and with it the screen
    // reader, so nothing is announced.
    window_.Text2(2).SetText(u"");
    window_.Text2(3).SetText(u"");
    message_up_ = true;
    window_.ShowErrorMessage(OverflowMessage());
    return;
  }
  // The result boxes change out of the screen reader's sight, away from the focused button.
  if (index == 0) {
    window_.Announce(computed_equation_);
  } else if (index == 1) {
    window_.Announce(kClearedAnnouncement);
  }
}

}  // namespace ui

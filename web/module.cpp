// SPDX-License-Identifier: GPL-3.0-or-later
// The page's module: the form's logic over the page's controls. The page was served as the
// window stands after its load step (the page maker ran it), and the pupil may have chosen and
// typed before the module arrived, so binding runs no load step again: it only takes the clicks.

#include <emscripten/em_macros.h>

#include "page_window.h"
#include "ui/logic/main_form_logic.h"

namespace {

ui::MainFormLogic& Logic() {
  static web::PageWindow window;
  static ui::MainFormLogic logic(window);
  return logic;
}

}  // namespace

extern "C" {

// A button of the Command1 array was clicked.
EMSCRIPTEN_KEEPALIVE void power_product_click(int index) {
  Logic().DispatchClick(static_cast<runtime::Integer16>(index));
}

// The pupil dismissed the error's message box.
EMSCRIPTEN_KEEPALIVE void power_product_error_message_dismissed() {
  Logic().ErrorMessageDismissed();
}

}  // extern "C"

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "ui/description/form_description.h"
#include "ui/logic/form_window.h"

namespace web {

// The web page as the form's logic reaches it: its text boxes, list boxes, message box and live
// region. The page's own script (page.js) owns the elements, and every call here goes to it, so
// that what the pupil does before the module arrives and what the module does after it meet in
// the same elements.
class PageWindow final : public ui::FormWindow {
 public:
  PageWindow();

  ui::TextBoxControl& Text2(int index) override { return text2_.at(index); }
  ui::ListBoxControl& List1(int index) override { return list1_.at(index); }
  void ShowErrorMessage(std::u16string_view text) override;
  void Announce(std::u16string_view text) override;

 private:
  class TextBox final : public ui::TextBoxControl {
   public:
    explicit TextBox(int index);
    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    void SetLocked(bool locked) override;

   private:
    std::string id_;
  };

  class ListBox final : public ui::ListBoxControl {
   public:
    explicit ListBox(int index);
    runtime::Integer16 ListIndex() const override;
    void SetListIndex(runtime::Integer16 index) override;

   private:
    std::string id_;
  };

  std::array<TextBox, ui::kText2Count> text2_;
  std::array<ListBox, ui::kList1Count> list1_;
};

}  // namespace web

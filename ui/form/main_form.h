// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>
#include <QWidget>
#include <array>
#include <memory>

#include "runtime/integer16.h"
#include "ui/description/form_description.h"
#include "ui/form/controls.h"
#include "ui/logic/main_form_logic.h"

class QLabel;

namespace ui {

class ColouredButton;

// The exercise window on the desktop: base1^exponent1 * base2^exponent2 = 2^sum. Built from
// the window description; what it does is MainFormLogic's, shared with the web page.
class MainForm : public QWidget {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  // The load step, once, after the controls exist and before the window is shown.
  void Form_Load() { logic_.Form_Load(); }

  // One handler for both buttons: 0 computes, 1 clears, anything else does nothing.
  // OverflowError from the calculation passes through uncaught; the click dispatch reports it.
  void Command1_Click(runtime::Integer16 Index) { logic_.Command1_Click(Index); }

  // The control arrays, reached by index as the form's code reaches them.
  TextBox& Text1(int index) { return text1_.at(index); }
  TextBox& Text2(int index) { return text2_.at(index); }
  ListBox& List1(int index) { return list1_.at(index); }
  ColouredButton* Command1(int index) const { return command1_.at(index); }
  QLabel* Label1(int index) const { return label1_.at(index); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The window's controls, message box and screen reader as the form's logic reaches them.
  class LogicWindow;

  void BuildFromDescription();
  // Each creates the control, places it, fills it, files it in its array and gives back its
  // widget.
  QWidget* AddControl(const ControlDescription& control);
  QWidget* AddLabel(const ControlDescription& control);
  QWidget* AddListBox(const ControlDescription& control);
  QWidget* AddTextBox(const ControlDescription& control);
  QWidget* AddPushButton(const ControlDescription& control);

  // The desktop's palette with its box colours made readable; every box and list uses it.
  QPalette box_colours_;

  std::array<TextBox, kText1Count> text1_;
  std::array<TextBox, kText2Count> text2_;
  std::array<ListBox, kList1Count> list1_;
  std::array<ColouredButton*, kCommand1Count> command1_{};
  std::array<QLabel*, kLabel1Count> label1_{};

  std::unique_ptr<LogicWindow> logic_window_;
  MainFormLogic logic_;
};

}  // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>
#include <QWidget>
#include <array>

#include "runtime/integer16.h"
#include "ui/description/form_description.h"
#include "ui/form/controls.h"

class QLabel;

namespace ui {

class ColouredButton;

// The exercise window: base1^exponent1 * base2^exponent2 = 2^sum. Built from the window
// description; the calculation itself lives in core and is only called from here.
class MainForm : public QWidget {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);

  // The load step, once, after the controls exist and before the window is shown.
  void Form_Load();

  // One handler for both buttons: 0 computes, 1 clears, anything else does nothing.
  // OverflowError from the calculation passes through uncaught; the click dispatch reports it.
  void Command1_Click(runtime::Integer16 Index);

  // The control arrays, reached by index as the form's code reaches them.
  TextBox& Text1(int index) { return text1_.at(index); }
  TextBox& Text2(int index) { return text2_.at(index); }
  ListBox& List1(int index) { return list1_.at(index); }
  ColouredButton* Command1(int index) const { return command1_.at(index); }
  QLabel* Label1(int index) const { return label1_.at(index); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ComputeProduct();
  void ResetEntries();

  // Stands in for the runtime's event dispatch: the one place a run-time error is caught,
  // reported, and survived. Returns with the report up; takes no click until it is dismissed.
  void DispatchClick(runtime::Integer16 index);
  // Tells a screen reader what a click did.
  void AnnounceOutcome(runtime::Integer16 index);

  void BuildFromDescription();
  // Each creates the control, places it, fills it, files it in its array and gives back its
  // widget.
  QWidget* AddControl(const ControlDescription& control);
  QWidget* AddLabel(const ControlDescription& control);
  QWidget* AddListBox(const ControlDescription& control);
  QWidget* AddTextBox(const ControlDescription& control);
  QWidget* AddPushButton(const ControlDescription& control);

  // What the last calculation computed, in words, for a screen reader.
  QString computed_equation_;

  // The desktop's palette with its box colours made readable; every box and list uses it.
  QPalette box_colours_;

  std::array<TextBox, kText1Count> text1_;
  std::array<TextBox, kText2Count> text2_;
  std::array<ListBox, kList1Count> list1_;
  std::array<ColouredButton*, kCommand1Count> command1_{};
  std::array<QLabel*, kLabel1Count> label1_{};
};

}  // namespace ui

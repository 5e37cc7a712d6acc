// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form/main_form.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/a11y/accessibility.h"
#include "ui/description/app_info.h"
#include "ui/description/form_description.h"
#include "ui/desktop/error_report.h"
#include "ui/logic/form_window.h"
#include "ui/look/design_font.h"
#include "ui/look/readable_colours.h"
#include "ui/look/window_icon.h"
#include "ui/widgets/base_list.h"
#include "ui/widgets/coloured_button.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/value_box.h"

namespace ui {

namespace {

QColor ToQColor(ColourValue colour) { return QColor(Red(colour), Green(colour), Blue(colour)); }

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The Qt text box and list box as the form's logic reaches them.
class LogicTextBox final : public TextBoxControl {
 public:
  explicit LogicTextBox(TextBox& box) : box_(box) {}
  std::u16string Text() const override { return box_.Text().toStdU16String(); }
  void SetText(std::u16string_view text) override { box_.SetText(ToQString(text)); }
  void SetLocked(bool locked) override { box_.SetLocked(locked); }

 private:
  TextBox& box_;
};

class LogicListBox final : public ListBoxControl {
 public:
  explicit LogicListBox(ListBox& list) : list_(list) {}
  runtime::Integer16 ListIndex() const override { return list_.ListIndex(); }
  void SetListIndex(runtime::Integer16 index) override { list_.SetListIndex(index); }

 private:
  ListBox& list_;
};

Qt::Alignment HorizontalAlignment(const ControlDescription& control) {
  return control.flags & kCentred ? Qt::AlignHCenter : Qt::AlignLeft;
}

// "Text2_3" for Text2(3): the array's name and the index.
QString ObjectName(const ControlDescription& control) {
  const std::string_view array = ArrayName(control.array);
  return QString::fromLatin1(array.data(), static_cast<qsizetype>(array.size())) +
         QLatin1Char('_') + QString::number(control.index);
}

QRect Geometry(const ControlDescription& control) {
  return QRect(TwipsToPixels(control.left), TwipsToPixels(control.top),
               TwipsToPixels(control.width), TwipsToPixels(control.height));
}

// A label's caption is one line in the designed width. Where the font at hand is wider than
// the one designed for (DejaVu Serif against Times New Roman), the caption is set a pixel
// smaller at a time until it fits, rather than being cut at both ends. Whatever the font, it is
// measured, as the desktop's scaling and hinting may round a caption a pixel wider.
void FitFontToWidth(QLabel* label) {
  QFont font = label->font();
  const int room = label->contentsRect().width();
  while (font.pixelSize() > 1 &&
         QFontMetricsF(font).horizontalAdvance(label->text()) > static_cast<qreal>(room)) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  if (font != label->font()) label->setFont(font);
}

// The focus frame of a box or list in the desktop's highlight where that stands out from the
// base.
QColor BoxFocusFrameColour(const QPalette& box_colours) {
  return FocusFrameColour(box_colours.color(QPalette::Active, QPalette::Highlight),
                          {box_colours.color(QPalette::Active, QPalette::Base)});
}

// Across a list's chosen row, in its text's colour where that stands out from the highlight.
QColor ChosenRowFocusFrameColour(const QPalette& box_colours) {
  return FocusFrameColour(box_colours.color(QPalette::Active, QPalette::HighlightedText),
                          {box_colours.color(QPalette::Active, QPalette::Highlight)});
}

}  // namespace

class MainForm::LogicWindow final : public FormWindow {
 public:
  explicit LogicWindow(MainForm& form)
      : form_(form),
        text2_{LogicTextBox(form.text2_[0]), LogicTextBox(form.text2_[1]),
               LogicTextBox(form.text2_[2]), LogicTextBox(form.text2_[3])},
        list1_{LogicListBox(form.list1_[0]), LogicListBox(form.list1_[1])} {}

  TextBoxControl& Text2(int index) override { return text2_.at(index); }
  ListBoxControl& List1(int index) override { return list1_.at(index); }

  void ShowErrorMessage(std::u16string_view text) override {
    ui::ShowErrorMessage(&form_, ToQString(text),
                         [&form = form_] { form.logic_.ErrorMessageDismissed(); });
  }

  void Announce(std::u16string_view text) override { ui::Announce(ToQString(text)); }

 private:
  MainForm& form_;
  std::array<LogicTextBox, kText2Count> text2_;
  std::array<LogicListBox, kList1Count> list1_;
};

MainForm::MainForm(QWidget* parent)
    : QWidget(parent,
              // A fixed single border: a close box and no minimise or maximise box. On
              // Windows a fixed size alone still gets a sizing frame, which a window manager
              // may maximise; the dialog frame has none.
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                  Qt::MSWindowsFixedSizeDialogHint),
      logic_window_(std::make_unique<LogicWindow>(*this)),
      logic_(*logic_window_) {
  const FormDescription& form = MainFormDescription();
  setWindowTitle(QString::fromUtf8(kPublisherAddress) + QLatin1Char(' ') +
                 QString::fromUtf8(form.caption));
  setFixedSize(TwipsToPixels(form.client_width), TwipsToPixels(form.client_height));
  setFont(DesignFont());

  // Only the form's own surface takes the design's colour: the boxes on it keep the desktop's
  // colours, which a dark desktop makes light-on-dark.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToQColor(form.back_colour));
  setPalette(colours);
  setAutoFillBackground(true);
  box_colours_ = WithReadableBoxColours(colours);

  setWindowIcon(WindowIcon());

  BuildFromDescription();

  for (runtime::Integer16 index = 0; index < 2; ++index) {
    connect(command1_[index], &QPushButton::clicked, this,
            [this, index] { logic_.DispatchClick(index); });
  }
  // What a client of the accessibility bus asks of the controls is refused while the message box is
  // up, as the pupil's input is.
  HoldRequestsWhile(&IsInputHeld);
}

QWidget* MainForm::AddControl(const ControlDescription& control) {
  switch (control.kind()) {
    case ControlKind::Label:
      return AddLabel(control);
    case ControlKind::ListBox:
      return AddListBox(control);
    case ControlKind::TextBox:
      return AddTextBox(control);
    case ControlKind::PushButton:
      return AddPushButton(control);
  }
  Q_UNREACHABLE();
}

// Every control is placed before it is filled, so a long text is laid out once, at its real
// width.

QWidget* MainForm::AddLabel(const ControlDescription& control) {
  auto* label = new QLabel(this);
  label->setGeometry(Geometry(control));
  label->setAlignment(HorizontalAlignment(control) | Qt::AlignTop);
  label->setAutoFillBackground(true);
  label->setFocusPolicy(Qt::NoFocus);
  // Black on the design's fixed label colour, on any desktop.
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(colours);
  label->setText(QString::fromUtf8(control.text));
  FitFontToWidth(label);
  label1_.at(control.index) = label;
  return label;
}

QWidget* MainForm::AddListBox(const ControlDescription& control) {
  auto* list = new BaseList(this);
  list->setGeometry(Geometry(control));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setPalette(box_colours_);
  list->SetFocusFrameColours(BoxFocusFrameColour(box_colours_),
                             ChosenRowFocusFrameColour(box_colours_));
  list->addItems(QString::fromUtf8(control.text).split(QLatin1Char('\n')));
  list1_.at(control.index) = ListBox(list);
  return list;
}

QWidget* MainForm::AddTextBox(const ControlDescription& control) {
  TextBox box;
  if (control.flags & kMultiLine) {
    auto* edit = new MultiLineBox(this);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of typing into a read-only box.
    edit->setTabChangesFocus(true);
    edit->SetFocusFrameColour(BoxFocusFrameColour(box_colours_));
    box = TextBox(edit);
  } else {
    auto* edit = new ValueBox(this);
    // The toolkit's default keeps 32767 characters and drops the rest of a paste unseen.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setAlignment(HorizontalAlignment(control) | Qt::AlignVCenter);
    edit->SetFocusFrameColour(BoxFocusFrameColour(box_colours_));
    box = TextBox(edit);
  }
  box.widget()->setGeometry(Geometry(control));
  box.widget()->setPalette(box_colours_);
  box.SetText(QString::fromUtf8(control.text));
  box.SetLocked(control.flags & kReadOnly);
  if (control.array == ControlArray::Text1) {
    text1_.at(control.index) = box;
  } else {
    text2_.at(control.index) = box;
  }
  return box.widget();
}

QWidget* MainForm::AddPushButton(const ControlDescription& control) {
  // The table guarantees every button a back colour.
  auto* button =
      new ColouredButton(QString::fromUtf8(control.text), ToQColor(*control.back_colour), this);
  button->setGeometry(Geometry(control));
  button->setAutoDefault(false);
  button->SetFocusFrameColour(FocusFrameColour(
      palette().color(QPalette::Active, QPalette::Highlight), {ToQColor(*control.back_colour)}));
  // Black on the design's fixed green and red faces, on any desktop.
  QPalette colours = button->palette();
  colours.setColor(QPalette::ButtonText, Qt::black);
  button->setPalette(colours);
  command1_.at(control.index) = button;
  return button;
}

void MainForm::BuildFromDescription() {
  std::vector<std::pair<int, QWidget*>> tab_stops;

  for (const ControlDescription& control : MainFormControls()) {
    QWidget* widget = AddControl(control);
    widget->setObjectName(ObjectName(control));
    if (control.back_colour) {
      QPalette colours = widget->palette();
      colours.setColor(widget->backgroundRole(), ToQColor(*control.back_colour));
      widget->setPalette(colours);
    }
    if (control.accessible_name) {
      widget->setAccessibleName(QString::fromUtf8(control.accessible_name));
    }
    widget->setVisible(!(control.flags & kHidden));

    if (control.kind() == ControlKind::Label) {
      // Where a label's edge overlaps a box by a pixel, the box is drawn on top.
      widget->lower();
    } else {
      tab_stops.emplace_back(control.tab_index, widget);
    }
  }

  std::sort(tab_stops.begin(), tab_stops.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tab_stops.size(); ++i) {
    setTabOrder(tab_stops[i - 1].second, tab_stops[i].second);
  }
  // The window opens with focus in the visible control with the lowest tab index.
  const auto first = std::find_if(tab_stops.begin(), tab_stops.end(),
                                  [](const auto& stop) { return !stop.second->isHidden(); });
  if (first != tab_stops.end()) first->second->setFocus();
}

// The window has one size. A window manager that grants a full-screen request all the same (as
// xfwm4 and openbox do for any normal window) is asked at once to take it back.
void MainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && windowState() & Qt::WindowFullScreen) {
    QMetaObject::invokeMethod(
        this, [this] { setWindowState(windowState() & ~Qt::WindowFullScreen); },
        Qt::QueuedConnection);
  }
}

MainForm::~MainForm() = default;

}  // namespace ui

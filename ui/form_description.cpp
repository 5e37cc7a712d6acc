#include "ui/form_description.h"

#include <array>

namespace ui {

namespace {

constexpr ColourValue kLabelColour = 0x0080C0FF;
constexpr ColourValue kPureGreen = 0x0000FF00;
constexpr ColourValue kPureRed = 0x000000FF;

constexpr const char* kBases = "2\n4\n8\n16\n32\n64";

// Every line ends with carriage return and line feed, the last one too.
constexpr const char* kAssignment =
    "Основа и степенен показател\r\n"
    "Да се състави проект, реализиращ междупредметна връзка Математика и Информатика.\r\n"
    "Проектът да изчислява произведение от 2 естествени числа, всяко от които е повдигнато на "
    "степен естествено число.\r\n"
    "Числата множители се въвеждат като:\r\n"
    "а) основа - избор от листово поле\r\n"
    "б) степенен показател - текстово поле\r\n"
    "Чрез командни бутони се:\r\n"
    "а) извършва се изчислението и се представя крайното произведение;\r\n"
    "б) се изтриват въведените входни данни и изведените резултати.\r\n";

constexpr const char* kAphorism =
    "Неприятното в това да си първият, направил нещо по правилния начин, е, че никой не оценява "
    "колко трудно е било. \r\n";

constexpr FormDescription kForm{"Математика - произведение от степени",
                                7095,
                                5175,
                                0x00FFC0C0,
                                "Times New Roman",
                                "Liberation Serif",
                                12,
                                400};

using enum ControlKind;
using enum ControlArray;

// clang-format off
constexpr std::array kControls{
//  kind        array     i  left   top  width height tab flags                         back colour   text                                        accessible name
    ControlDescription{Label, Label1, 0, 960, 0, 4575, 375, 2, kCentred, kLabelColour, "Математика - основа и степенен показател", nullptr},
    ControlDescription{ListBox, List1, 0, 240, 960, 615, 1200, 3, kNoFlags, std::nullopt, kBases, "Основа 1"},
    ControlDescription{Label, Label1, 1, 840, 840, 375, 375, 5, kCentred, kLabelColour, "^", nullptr},
    ControlDescription{TextBox, Text2, 0, 1200, 840, 735, 405, 4, kCentred, std::nullopt, "1", "Степенен показател 1"},
    ControlDescription{Label, Label1, 4, 2160, 1440, 375, 375, 11, kCentred, kLabelColour, "*", nullptr},
    ControlDescription{ListBox, List1, 1, 2760, 960, 615, 1200, 6, kNoFlags, std::nullopt, kBases, "Основа 2"},
    ControlDescription{Label, Label1, 2, 3360, 840, 375, 375, 8, kCentred, kLabelColour, "^", nullptr},
    ControlDescription{TextBox, Text2, 1, 3720, 840, 735, 405, 7, kCentred, std::nullopt, "1", "Степенен показател 2"},
    ControlDescription{Label, Label1, 5, 4560, 1440, 375, 375, 12, kCentred, kLabelColour, "=", nullptr},
    ControlDescription{TextBox, Text2, 2, 5040, 1440, 495, 405, 9, kNoFlags, std::nullopt, "", "Основа на резултата"},
    ControlDescription{Label, Label1, 3, 5520, 1080, 375, 375, 10, kCentred, kLabelColour, "^", nullptr},
    ControlDescription{TextBox, Text2, 3, 5880, 1080, 975, 405, 15, kCentred | kReadOnly, std::nullopt, "", "Степенен показател на резултата"},
    ControlDescription{PushButton, Command1, 0, 720, 2400, 1695, 375, 13, kCentred, kPureGreen, "Изчисли", nullptr},
    ControlDescription{PushButton, Command1, 1, 3840, 2400, 1695, 375, 14, kCentred, kPureRed, "Изчисти", nullptr},
    ControlDescription{TextBox, Text1, 0, 120, 2880, 6735, 1815, 0, kMultiLine | kReadOnly, std::nullopt, kAssignment, "Задание"},
    ControlDescription{TextBox, Text1, 1, 600, 3240, 6735, 1815, 1, kMultiLine | kReadOnly | kHidden, std::nullopt, kAphorism, "Афоризъм"},
};
// clang-format on

}  // namespace

const FormDescription& MainFormDescription() { return kForm; }

std::span<const ControlDescription> MainFormControls() { return kControls; }

}  // namespace ui

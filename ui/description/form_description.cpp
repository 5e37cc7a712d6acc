// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/description/form_description.h"

#include <array>

namespace ui {

namespace {

constexpr ColourValue kLabelColour = 0x0080C0FF;
constexpr ColourValue kPureGreen = 0x0000FF00;
constexpr ColourValue kPureRed = 0x000000FF;

constexpr const char* kHeading = "Математика - основа и степенен показател";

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

constexpr FormDescription kForm{
    .caption = "Математика - произведение от степени",
    .client_width = 7095,
    .client_height = 5175,
    .back_colour = 0x00FFC0C0,
    .font_family = "Times New Roman",
    .fallback_font_family = "Liberation Serif",
    .font_points = 12,
    .font_weight = 400,
};

using enum ControlArray;

// One row a control, in the order the design lists them; positions in twips.
// clang-format off
constexpr std::array<ControlDescription, 16> kControls{{
    {.array = Label1,   .index = 0, .left =  960, .top =    0, .width = 4575, .height =  375, .tab_index =  2, .flags = kCentred,                         .back_colour = kLabelColour, .text = kHeading},
    {.array = List1,    .index = 0, .left =  240, .top =  960, .width =  615, .height = 1200, .tab_index =  3,                                                                         .text = kBases,      .accessible_name = "Основа 1"},
    {.array = Label1,   .index = 1, .left =  840, .top =  840, .width =  375, .height =  375, .tab_index =  5, .flags = kCentred,                         .back_colour = kLabelColour, .text = "^"},
    {.array = Text2,    .index = 0, .left = 1200, .top =  840, .width =  735, .height =  405, .tab_index =  4, .flags = kCentred,                                                      .text = "1",         .accessible_name = "Степенен показател 1"},
    {.array = Label1,   .index = 4, .left = 2160, .top = 1440, .width =  375, .height =  375, .tab_index = 11, .flags = kCentred,                         .back_colour = kLabelColour, .text = "*"},
    {.array = List1,    .index = 1, .left = 2760, .top =  960, .width =  615, .height = 1200, .tab_index =  6,                                                                         .text = kBases,      .accessible_name = "Основа 2"},
    {.array = Label1,   .index = 2, .left = 3360, .top =  840, .width =  375, .height =  375, .tab_index =  8, .flags = kCentred,                         .back_colour = kLabelColour, .text = "^"},
    {.array = Text2,    .index = 1, .left = 3720, .top =  840, .width =  735, .height =  405, .tab_index =  7, .flags = kCentred,                                                      .text = "1",         .accessible_name = "Степенен показател 2"},
    {.array = Label1,   .index = 5, .left = 4560, .top = 1440, .width =  375, .height =  375, .tab_index = 12, .flags = kCentred,                         .back_colour = kLabelColour, .text = "="},
    {.array = Text2,    .index = 2, .left = 5040, .top = 1440, .width =  495, .height =  405, .tab_index =  9,                                                                         .text = "",          .accessible_name = "Основа на резултата"},
    {.array = Label1,   .index = 3, .left = 5520, .top = 1080, .width =  375, .height =  375, .tab_index = 10, .flags = kCentred,                         .back_colour = kLabelColour, .text = "^"},
    {.array = Text2,    .index = 3, .left = 5880, .top = 1080, .width =  975, .height =  405, .tab_index = 15, .flags = kCentred | kReadOnly,                                          .text = "",          .accessible_name = "Степенен показател на резултата"},
    {.array = Command1, .index = 0, .left =  720, .top = 2400, .width = 1695, .height =  375, .tab_index = 13,                                            .back_colour = kPureGreen,   .text = "Изчисли"},
    {.array = Command1, .index = 1, .left = 3840, .top = 2400, .width = 1695, .height =  375, .tab_index = 14,                                            .back_colour = kPureRed,     .text = "Изчисти"},
    {.array = Text1,    .index = 0, .left =  120, .top = 2880, .width = 6735, .height = 1815, .tab_index =  0, .flags = kMultiLine | kReadOnly,                                        .text = kAssignment, .accessible_name = "Задание"},
    {.array = Text1,    .index = 1, .left =  600, .top = 3240, .width = 6735, .height = 1815, .tab_index =  1, .flags = kMultiLine | kReadOnly | kHidden,                              .text = kAphorism,   .accessible_name = "Афоризъм"},
}};
// clang-format on

static_assert(FillsEachArrayOnce(kControls),
              "a control array has an index twice, or one missing or beyond its size");
static_assert(HasDistinctTabIndexes(kControls), "two controls share a tab index");
static_assert(EveryButtonHasAColour(kControls), "a button has no back colour to draw its face in");

}  // namespace

const FormDescription& MainFormDescription() { return kForm; }

std::span<const ControlDescription> MainFormControls() { return kControls; }

}  // namespace ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/logic/main_form_logic.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/overflow_error.h"
#include "ui/logic/form_window.h"

namespace {

using runtime::Integer16;

// The index passed to DispatchClick and Command1_Click. Only 0 and 1 have an effect in these
// tests; the row that presses 2 expects an untouched window.
constexpr Integer16 kCompute = 0;
constexpr Integer16 kClear = 1;

// "Run-time error '6': Overflow" in Bulgarian. Tests compare the whole string, blank line
// included, so any change of wording in the message must be made here too.
const std::u16string kOverflowText = u"Грешка по време на изпълнение '6':\n\nПрепълване";
const std::u16string kCleared = u"Въведените данни и резултатите са изтрити";

// A window with nothing but the controls' values, holding them as the design leaves them
// before the load step: the exponents "1", nothing chosen, nothing locked.
class FakeWindow final : public ui::FormWindow {
 public:
  // Public members let a test set up or read a control directly, while the logic under test goes
  // through the overridden interface.
  struct Box final : ui::TextBoxControl {
    explicit Box(std::u16string value = {}) : text(std::move(value)) {}
    std::u16string text;
    bool locked = false;
    std::u16string Text() const override { return text; }
    void SetText(std::u16string_view value) override { text = value; }
    void SetLocked(bool value) override { locked = value; }
  };
  struct List final : ui::ListBoxControl {
    // -1 means nothing is chosen. Load has to replace it, which the first test relies on to prove
    // that a choice was made.
    Integer16 index = -1;
    Integer16 ListIndex() const override { return index; }
    // Six entries, positions 0 to 5. Anything else leaves nothing chosen, so a wrong position from
    // the logic shows up as -1 instead of being stored: 6 becomes -1.
    void SetListIndex(Integer16 value) override { index = value >= 0 && value < 6 ? value : -1; }
  };

  // at() throws on an index outside the array, so a wrong control index in the logic fails the
  // test instead of touching other memory.
  ui::TextBoxControl& Text2(int index) override { return text2.at(index); }
  ui::ListBoxControl& List1(int index) override { return list1.at(index); }
  // Messages and announcements are appended and never cleared, so a comparison with the whole
  // vector also catches an extra, repeated or misplaced one.
  void ShowErrorMessage(std::u16string_view text) override { messages.emplace_back(text); }
  void Announce(std::u16string_view text) override { announcements.emplace_back(text); }

  std::array<std::u16string, 4> Texts() const {
    return {text2[0].text, text2[1].text, text2[2].text, text2[3].text};
  }

  std::array<Box, 4> text2{Box(u"1"), Box(u"1"), Box(), Box()};
  std::array<List, 2> list1;
  std::vector<std::u16string> messages;
  std::vector<std::u16string> announcements;
};

class MainFormLogicTest : public testing::Test {
 protected:
  // Runs before each test body, the parameterised ones included, so every test starts from the
  // loaded form and overwrites what it needs.
  void SetUp() override { logic.Form_Load(); }

  // The pupil's entries: a base (its list position) and an exponent on each side.
  void Enter(Integer16 base1, std::u16string exponent1, Integer16 base2, std::u16string exponent2) {
    // Writes the fields directly, past SetListIndex and its range check, and leaves the result
    // boxes 2 and 3 as they were.
    window.list1[0].index = base1;
    window.text2[0].text = std::move(exponent1);
    window.list1[1].index = base2;
    window.text2[1].text = std::move(exponent2);
  }

  // Must stay declared before logic, which is constructed from it and works on it in every later
  // call. Members are built in this order and destroyed in reverse.
  FakeWindow window;
  ui::MainFormLogic logic{window};
};

TEST_F(MainFormLogicTest, LoadChoosesTwoInBothListsAndLocksTheResults) {
  EXPECT_EQ(window.list1[0].index, 0);
  EXPECT_EQ(window.list1[1].index, 0);
  EXPECT_TRUE(window.text2[2].locked);
  EXPECT_TRUE(window.text2[3].locked);
  EXPECT_FALSE(window.text2[0].locked);
  EXPECT_FALSE(window.text2[1].locked);
  EXPECT_EQ(window.Texts(), (std::array<std::u16string, 4>{u"1", u"1", u"", u""}));
}

// What one press of a button does from a given window, and what the screen reader is told.
struct Press {
  const char* name;
  // Position p stands for the base 2 to the power p + 1: 0 is 2, 1 is 4, 2 is 8, 3 is 16.
  std::array<Integer16, 2> bases;
  // Boxes 0 and 1 hold the exponents entered, box 2 the base of the result and box 3 its exponent.
  std::array<std::u16string, 4> texts_before;
  Integer16 button;
  std::array<std::u16string, 4> texts_after;
  std::array<Integer16, 2> bases_after;
  std::optional<std::u16string> announced;  // nullopt: nothing
  std::optional<std::u16string> message;    // nullopt: no message box
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Press.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Press& row, std::ostream* os) { *os << row.name; }

class MainFormLogicPress : public MainFormLogicTest, public testing::WithParamInterface<Press> {};

TEST_P(MainFormLogicPress, ChangesTheWindowAndTellsTheScreenReader) {
  const Press& row = GetParam();
  // Load has already run, so the row replaces all four texts and both choices. Only the locks
  // remain from it.
  for (int i = 0; i < 4; ++i) window.text2[i].text = row.texts_before[i];
  window.list1[0].index = row.bases[0];
  window.list1[1].index = row.bases[1];

  logic.DispatchClick(row.button);

  EXPECT_EQ(window.Texts(), row.texts_after);
  EXPECT_EQ(window.list1[0].index, row.bases_after[0]);
  EXPECT_EQ(window.list1[1].index, row.bases_after[1]);
  // A nullopt becomes an empty vector, so a row that expects silence fails on any announcement at
  // all.
  EXPECT_EQ(window.announcements,
            row.announced ? std::vector{*row.announced} : std::vector<std::u16string>{});
  EXPECT_EQ(window.messages,
            row.message ? std::vector{*row.message} : std::vector<std::u16string>{});
  // Input is held exactly when a message is showing, so one column decides both.
  EXPECT_EQ(logic.InputHeld(), row.message.has_value());
}

// The result's exponent is the sum of each base's power of two times its exponent. For 8 squared
// times 16 cubed that is 3 * 2 + 4 * 3 = 18; for 2 to the -3 times 4 it is -3 + 2 = -1. The
// overflow rows pass the 16-bit limit of 32767: 32767 + 1 = 32768, and 32767.5 rounds to 32768.
INSTANTIATE_TEST_SUITE_P(
    Presses, MainFormLogicPress,
    testing::Values(Press{"ComputeAtStart",
                          {0, 0},
                          {u"1", u"1", u"", u""},
                          kCompute,
                          {u"1", u"1", u"2", u"2"},
                          {0, 0},
                          u"2 на степен 1, по 2 на степен 1, е равно на 2 на степен 2",
                          std::nullopt},
                    Press{"EightSquaredTimesSixteenCubed",
                          {2, 3},
                          {u"2", u"3", u"", u""},
                          kCompute,
                          {u"2", u"3", u"2", u"18"},
                          {2, 3},
                          u"8 на степен 2, по 16 на степен 3, е равно на 2 на степен 18",
                          std::nullopt},
                    Press{"ComputeReplacesAnEarlierResult",
                          {0, 1},
                          {u"-3", u"1", u"2", u"18"},
                          kCompute,
                          {u"-3", u"1", u"2", u"-1"},
                          {0, 1},
                          u"2 на степен -3, по 4 на степен 1, е равно на 2 на степен -1",
                          std::nullopt},
                    Press{"ComputeAfterClearingReadsEmptyAsZero",
                          {0, 0},
                          {u"", u"", u"", u""},
                          kCompute,
                          {u"", u"", u"2", u"0"},
                          {0, 0},
                          u"2 на степен 0, по 2 на степен 0, е равно на 2 на степен 0",
                          std::nullopt},
                    Press{"ClearAtStart",
                          {0, 0},
                          {u"1", u"1", u"", u""},
                          kClear,
                          {u"", u"", u"", u""},
                          {0, 0},
                          kCleared,
                          std::nullopt},
                    Press{"ClearChoosesTwoAgain",
                          {4, 5},
                          {u"2", u"3", u"2", u"25"},
                          kClear,
                          {u"", u"", u"", u""},
                          {0, 0},
                          kCleared,
                          std::nullopt},
                    Press{"AnotherIndexDoesNothing",
                          {2, 3},
                          {u"2", u"3", u"2", u"7"},
                          2,
                          {u"2", u"3", u"2", u"7"},
                          {2, 3},
                          std::nullopt,
                          std::nullopt},
                    Press{"OverflowEmptiesTheResultsAndShowsTheMessage",
                          {0, 0},
                          {u"32767", u"1", u"2", u"5"},
                          kCompute,
                          {u"32767", u"1", u"", u""},
                          {0, 0},
                          std::nullopt,
                          kOverflowText},
                    Press{"TieRoundedUpToOverflow",
                          {0, 0},
                          {u"32767.5", u"0", u"", u""},
                          kCompute,
                          {u"32767.5", u"0", u"", u""},
                          {0, 0},
                          std::nullopt,
                          kOverflowText}));

TEST_F(MainFormLogicTest, NoClickGetsPastTheMessageBoxUntilItIsDismissed) {
  Enter(0, u"32767", 0, u"1");
  logic.DispatchClick(kCompute);
  ASSERT_EQ(window.messages.size(), 1u);

  // The sum is now 32767 + 0, which fits. A compute that got past the message box would therefore
  // fill the results, and a clear would empty the exponents.
  window.text2[1].text = u"0";
  logic.DispatchClick(kClear);
  logic.DispatchClick(kCompute);
  EXPECT_EQ(window.Texts(), (std::array<std::u16string, 4>{u"32767", u"0", u"", u""}));
  EXPECT_EQ(window.messages.size(), 1u);
  EXPECT_TRUE(window.announcements.empty());
  EXPECT_TRUE(logic.InputHeld());

  logic.ErrorMessageDismissed();
  EXPECT_FALSE(logic.InputHeld());
  // The single announcement expected below also shows that the two clicks made while input was
  // held were dropped, not replayed after the dismissal.
  logic.DispatchClick(kCompute);
  EXPECT_EQ(window.Texts(), (std::array<std::u16string, 4>{u"32767", u"0", u"2", u"32767"}));
  EXPECT_EQ(window.announcements,
            std::vector<std::u16string>{
                u"2 на степен 32767, по 2 на степен 0, е равно на 2 на степен 32767"});
}

TEST_F(MainFormLogicTest, EachOverflowShowsTheMessageAgain) {
  // Position 5 is 64, or 2 to the 6th, so the first product alone, 6 * 6000 = 36000, is past
  // 32767.
  Enter(5, u"6000", 5, u"1");
  for (int shown = 1; shown <= 3; ++shown) {
    logic.DispatchClick(kCompute);
    // Needed in each round: while input is held the next click would be ignored and only one
    // message recorded.
    logic.ErrorMessageDismissed();
  }
  EXPECT_EQ(window.messages, std::vector<std::u16string>(3, kOverflowText));
  EXPECT_TRUE(window.announcements.empty());
}

// The handler itself lets the error through, with nothing written: catching it is the
// dispatch's alone.
TEST_F(MainFormLogicTest, TheHandlerPassesTheOverflowOnAndWritesNothing) {
  Enter(0, u"32767", 0, u"1");
  // An earlier result is put in place so that a write would show. Through DispatchClick the same
  // overflow empties these boxes, so the emptying is not the handler's work.
  window.text2[2].text = u"2";
  window.text2[3].text = u"9";
  EXPECT_THROW(logic.Command1_Click(kCompute), runtime::OverflowError);
  EXPECT_EQ(window.Texts(), (std::array<std::u16string, 4>{u"32767", u"1", u"2", u"9"}));
  EXPECT_TRUE(window.messages.empty());
  EXPECT_FALSE(logic.InputHeld());
}

TEST_F(MainFormLogicTest, ComputingAgainGivesTheSameResult) {
  // 3 * 2.5 + 2 * 7 = 21.5, which rounds to 22. Rounding 2.5 first would give 20 or 23, so this
  // pins rounding to the end. Text after the leading number is ignored, and the entries stay as
  // typed.
  Enter(2, u"2.5", 1, u"7xyz");
  for (int press = 0; press < 3; ++press) {
    logic.DispatchClick(kCompute);
    EXPECT_EQ(window.Texts(), (std::array<std::u16string, 4>{u"2.5", u"7xyz", u"2", u"22"}));
  }
  // The spoken text has the number as read, with a decimal comma and without the trailing letters,
  // unlike the box.
  EXPECT_EQ(window.announcements,
            std::vector<std::u16string>(
                3, u"8 на степен 2,5, по 4 на степен 7, е равно на 2 на степен 22"));
}

}  // namespace

#include "tndpokerlib/controls/digital_digit_cell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/tndpokerlib/controls/controls_fixture.h"

namespace {

using tndpokerlib::CDigitalDigitCell;

class CDigitalDigitCellTest : public controlstest::CControlsTest {
 protected:
  // The cell of the definition with the asset set's 10 x 50 stick, dimmed
  // sticks at alpha 0.25 and lit ones green.
  std::shared_ptr<CDigitalDigitCell> Cell(const std::string& keys) {
    return Place<CDigitalDigitCell>(
        "{type: \"digitaldigit\", stickTexture: \"controls/digit_stick\", alphaStickOff: 0.25, "
        "colorStickHighlight: 0xFF00FF00, " +
            keys + "}",
        100, 100, 30, 60);
  }
  // Bit i set when stick i is lit (on alpha and the highlight colour).
  static int32_t LitMask(const CDigitalDigitCell& cell) {
    int32_t mask = 0;
    for (int32_t i = 0; i < CDigitalDigitCell::kStickCount; ++i) {
      const libvint::CImage& stick = cell.GetStick(i);
      if (stick.GetAlpha() == 1.0f && stick.GetColor() == 0xFF00FF00) mask |= 1 << i;
    }
    return mask;
  }
};

TEST_F(CDigitalDigitCellTest, LightsTheSticksOfEachCharacter) {
  const std::vector<std::pair<char, int32_t>> masks = {{'\0', 0}, {'0', 125}, {'1', 80},  {'2', 55}, {'3', 87},
                                                       {'4', 90}, {'5', 79},  {'6', 111}, {'7', 81}, {'8', 127},
                                                       {'9', 95}, {'-', 2},   {'_', 4}};
  const auto cell = Cell("");
  for (const auto& [character, mask] : masks) {
    EXPECT_EQ(tndpokerlib::TndDigitStickMasks(character), mask) << int{character};
    ASSERT_TRUE(cell->SetChar(character, false));
    EXPECT_EQ(LitMask(*cell), mask) << int{character};
  }
  EXPECT_FALSE(cell->SetCharacter('A', false));
  EXPECT_EQ(cell->GetChar(), '_') << "a refused character leaves the shown one";
  EXPECT_EQ(LitMask(*cell), 4);
}

TEST_F(CDigitalDigitCellTest, DigitKeyIsRangeCheckedBeforeItBecomesACharacter) {
  struct SCase {
    const char* digit;
    char shown;
  };
  // 264 would wrap round to "8" in a char; 10 is ":".
  const SCase cases[] = {{"8", '8'}, {"1", '1'}, {"-3", '-'}, {"47", '_'}, {"-48", '\0'}, {"264", '\0'}, {"10", '\0'}};
  for (const SCase& c : cases) {
    const auto cell = Cell(std::string("digit: ") + c.digit);
    EXPECT_EQ(cell->GetChar(), c.shown) << c.digit;
  }
  EXPECT_EQ(LitMask(*Cell("digit: 1")), (1 << 4) | (1 << 6));
}

TEST_F(CDigitalDigitCellTest, RepaintsTheShownCharacterWhenAnAlphaOrColourChanges) {
  const auto cell = Cell("digit: 7");
  cell->SetStickOffAlpha(0.2f);
  for (int32_t i : {1, 2, 3, 5}) EXPECT_FLOAT_EQ(cell->GetStick(i).GetAlpha(), 0.2f) << i;
  for (int32_t i : {0, 4, 6}) EXPECT_FLOAT_EQ(cell->GetStick(i).GetAlpha(), 1.0f) << i;
  cell->SetSegmentColor(0xFFFF0000);
  EXPECT_EQ(cell->GetStick(4).GetColor(), 0xFFFF0000u);
  EXPECT_EQ(cell->GetStick(1).GetColor(), cell->GetColor()) << "dimmed sticks take the cell's colour";
}

TEST_F(CDigitalDigitCellTest, MeasuresSticksFromTheStickTexturesProportions) {
  const auto cell = Cell("digit: 8");
  EXPECT_EQ(cell->GetMeasuredWidth(), 30);
  EXPECT_EQ(cell->GetMeasuredHeight(), 60);
  EXPECT_EQ(cell->GetStick(0).GetWidth(), 5);
  EXPECT_EQ(cell->GetStick(0).GetHeight(), 25);
  // Bars turn about their top centre, uprights stand at the sides.
  EXPECT_EQ(cell->GetStick(0).GetPosition(), (libvint::SPoint{2, 2}));
  EXPECT_EQ(cell->GetStick(2).GetPosition(), (libvint::SPoint{2, 52}));
  EXPECT_EQ(cell->GetStick(6).GetPosition(), (libvint::SPoint{25, 27}));

  // Without a stick texture only the cell's own size is known.
  const auto bare = Place<CDigitalDigitCell>("{type: \"digitaldigit\"}", 0, 0, 30, 60);
  EXPECT_EQ(bare->GetMeasuredHeight(), 60);
  EXPECT_EQ(bare->GetStick(0).GetWidth(), 0);

  const auto frame = Frame();
  // The lit "8" draws green sticks: the top bar and the lower right upright.
  EXPECT_GT(PixelAt(frame, 100 + 15, 100 + 2).g, 200);
  EXPECT_GT(PixelAt(frame, 100 + 27, 100 + 40).g, 200);
  EXPECT_TRUE(IsBlack(PixelAt(frame, 100 + 15, 100 + 15))) << "between the sticks";
}

TEST_F(CDigitalDigitCellTest, DigitCellsTakeTheTextFromTheirFirstCellAndBlankEveryCellPastIt) {
  struct SCase {
    const char* text;
    size_t firstCell;
    const char* shown;  // the six cells after the call, '.' for a blank
  };
  // Every cell starts at "7", so the cells the call leaves alone show it.
  const SCase cases[] = {
      {"014000", 0, "014000"},     {"9959", 2, "779959"},
      {"12", 0, "12...."},                                 // past the text: blank, never read beyond it
      {"1234567890", 0, "123456"}, {" 3 -", 1, "7.3.-."},  // a space is the blank
      {"9A9", 0, "9.9..."},                                // a character without sticks too
      {"", 0, "......"},           {"55", 6, "777777"},
      {"55", 99, "777777"},
  };
  for (const SCase& c : cases) {
    std::vector<std::shared_ptr<CDigitalDigitCell>> owned;
    std::vector<CDigitalDigitCell*> cells;
    for (int32_t i = 0; i < 6; ++i) {
      owned.push_back(Cell(""));
      owned.back()->SetChar('7', false);
      cells.push_back(owned.back().get());
    }
    tndpokerlib::TndSetDigitCells(cells, c.text, c.firstCell, false);
    std::string shown;
    for (const CDigitalDigitCell* cell : cells) shown += cell->GetChar() == '\0' ? '.' : cell->GetChar();
    EXPECT_EQ(shown, c.shown) << '"' << c.text << "\" from " << c.firstCell;
    // The owning form fills the same way.
    for (const auto& cell : owned) cell->SetChar('7', false);
    tndpokerlib::TndSetDigitCells(owned, c.text, c.firstCell, false);
    std::string ownedShown;
    for (const auto& cell : owned) ownedShown += cell->GetChar() == '\0' ? '.' : cell->GetChar();
    EXPECT_EQ(ownedShown, c.shown) << '"' << c.text << "\" from " << c.firstCell;
  }
}

TEST_F(CDigitalDigitCellTest, DigitCellsRepaintAnUnchangedCharacterOnlyWhenForcedAndSkipMissingCells) {
  const auto cell = Cell("");
  std::vector<CDigitalDigitCell*> cells = {nullptr, cell.get()};
  tndpokerlib::TndSetDigitCells(cells, "18", 0, false);
  ASSERT_EQ(cell->GetChar(), '8');
  // Something else dimmed a lit stick: only a forced fill paints it again.
  auto& stick = const_cast<libvint::CImage&>(cell->GetStick(0));
  stick.SetAlpha(0.5f);
  tndpokerlib::TndSetDigitCells(cells, "18", 0, false);
  EXPECT_EQ(cell->GetStick(0).GetAlpha(), 0.5f);
  tndpokerlib::TndSetDigitCells(cells, "18", 0, true);
  EXPECT_EQ(LitMask(*cell), 127);
}

TEST(TndCountdownHoursMinutesTest, RoundsMinutesUpStopsAtTheStartAndHoldsAtTheLongestShown) {
  struct SRow {
    int64_t secondsLeft;
    const char* digits;
  };
  const SRow rows[] = {{59 * 60 + 30, "0100"},
                       {3 * 60 + 1, "0004"},
                       {3600, "0100"},
                       {3599, "0100"},
                       {3601, "0101"},
                       {1, "0001"},
                       {0, "0000"},
                       {-5, "0000"},
                       {10 * 3600 + 59 * 60 + 1, "1100"},
                       {99 * 3600 + 59 * 60, "9959"},
                       {100 * 3600, "9959"},
                       {INT64_MAX, "9959"},
                       {INT64_MIN, "0000"}};
  for (const SRow& row : rows)
    EXPECT_EQ(tndpokerlib::TndCountdownHoursMinutes(row.secondsLeft), row.digits) << row.secondsLeft;
}

}  // namespace

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/libvint/widgets/edit_box_test_support.h"

namespace editboxtest {
namespace {

using Surrogates = CEditBoxTest;

// "a", U+1F600 as the units D83D DE00, "b": four UTF-16 units, index 2
// lies between the halves of the pair.
const std::string kText =
    "a\xF0\x9F\x98\x80"
    "b";
constexpr int32_t kInsidePair = 2;

TEST_F(Surrogates, ArrowKeysStepOverBothHalvesOfAPair) {
  struct SCase {
    const char* name;
    int32_t caret;
    int32_t key;
    bool shift;
    int32_t expectedCaret;
    int32_t expectedStart;
    int32_t expectedEnd;
  };
  const SCase cases[] = {
      {"right onto the pair", 1, kRight, false, 3, 0, 0},
      {"left onto the pair", 3, kLeft, false, 1, 0, 0},
      {"right before the pair", 0, kRight, false, 1, 0, 0},
      {"left after the pair", 4, kLeft, false, 3, 0, 0},
      {"shift right selects the whole pair", 1, kRight, true, 3, 1, 3},
      {"shift left selects the whole pair", 3, kLeft, true, 1, 3, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = MakeBox(400, 30);
    box->SetText(kText);
    Focus(*box);
    box->SetCaretPosition(c.caret);
    Relayout(*box);
    Press(*box, c.key, 0, c.shift);
    EXPECT_EQ(box->GetCaretIndex(), c.expectedCaret);
    EXPECT_EQ(box->GetSelectionStart(), c.expectedStart);
    EXPECT_EQ(box->GetSelectionEnd(), c.expectedEnd);
    m_stage->RemoveChildren(0, -1);
  }
}

TEST_F(Surrogates, BackspaceAndDeleteRemoveThePairWhole) {
  struct SCase {
    const char* name;
    int32_t caret;
    int32_t key;
    std::string text;
    int32_t expectedCaret;
  };
  const SCase cases[] = {
      {"backspace after the pair", 3, kBackspace, "ab", 1},
      {"delete before the pair", 1, kDelete, "ab", 1},
      {"backspace after a plain letter", 4, kBackspace, "a\xF0\x9F\x98\x80", 3},
      {"delete before a plain letter", 0, kDelete,
       "\xF0\x9F\x98\x80"
       "b",
       0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = MakeBox(400, 30);
    box->SetText(kText);
    Focus(*box);
    box->SetCaretPosition(c.caret);
    Relayout(*box);
    Press(*box, c.key);
    EXPECT_EQ(box->GetText(), c.text);
    EXPECT_EQ(box->GetCaretIndex(), c.expectedCaret);
    m_stage->RemoveChildren(0, -1);
  }
}

TEST_F(Surrogates, ACaretSetInsideAPairGoesBeforeItAndTypingKeepsThePair) {
  auto box = MakeBox(400, 30);
  box->SetText(kText);
  Focus(*box);
  box->SetCaretPosition(kInsidePair);
  EXPECT_EQ(box->GetCaretIndex(), 1);
  EXPECT_EQ(box->GetSelectionStart(), 1);
  EXPECT_EQ(box->GetSelectionEnd(), 1);
  Relayout(*box);
  Type(*box, "x");
  EXPECT_EQ(box->GetText(),
            "ax\xF0\x9F\x98\x80"
            "b");
}

TEST_F(Surrogates, TwoPairsInARowAreStillStepped) {
  auto box = MakeBox(400, 30);
  box->SetText("\xF0\x9F\x98\x80\xF0\x9F\x98\x81");
  Focus(*box);
  box->SetCaretPosition(4);
  Relayout(*box);
  Press(*box, kLeft);
  EXPECT_EQ(box->GetCaretIndex(), 2);
  Press(*box, kBackspace);
  EXPECT_EQ(box->GetText(), "\xF0\x9F\x98\x81");
  EXPECT_EQ(box->GetCaretIndex(), 0);
}

// Presses swept across every pixel of the line, in a single-line and a
// multi-line box: the caret and the selection ends never split the pair,
// and both sides of the character are reached.
TEST_F(Surrogates, PressesNeverLandInsideAPair) {
  for (const bool multiline : {false, true}) {
    SCOPED_TRACE(multiline ? "multi-line" : "single-line");
    auto box = MakeBox(400, multiline ? 100 : 30, multiline ? "{ multiline: true }" : "", 10, 20);
    box->SetText(kText);
    Relayout(*box);
    const auto& boxes = box->GetCharBoxes();
    ASSERT_GE(boxes.size(), 4u);
    const int32_t fieldX = 10 + box->GetTextField()->GetX();
    const int32_t y = 20 + box->GetTextField()->GetY() + 2;
    std::set<int32_t> reached;
    for (int32_t x = fieldX - 2; x <= fieldX + boxes[3].right + 2; ++x) {
      box->OnTouchBegin(PointerEvent(x, y));
      EXPECT_NE(box->GetCaretIndex(), kInsidePair) << "press at " << x;
      box->OnTouchMove(PointerEvent(x + 1, y));
      box->OnTouchEnd(PointerEvent(x + 1, y));
      EXPECT_NE(box->GetSelectionStart(), kInsidePair) << "press at " << x;
      EXPECT_NE(box->GetSelectionEnd(), kInsidePair) << "release at " << x + 1;
      reached.insert(box->GetCaretIndex());
    }
    EXPECT_TRUE(reached.count(1) && reached.count(3)) << "both sides of the pair";
    m_stage->RemoveChildren(0, -1);
  }
}

}  // namespace
}  // namespace editboxtest

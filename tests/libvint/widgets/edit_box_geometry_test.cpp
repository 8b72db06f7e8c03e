#include <gtest/gtest.h>

#include <vector>

#include "libvint/display/measure_spec.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/render_support.h"
#include "libvint/widgets/thumb_scroll_bar.h"
#include "platform/gpu/rgba_image.h"
#include "platform/gpu/software_device.h"
#include "tests/libvint/widgets/edit_box_test_support.h"

namespace editboxtest {
namespace {

using libvint::CEditBox;
using libvint::CEditBoxStub;
using libvint::MeasureSpec;
using Geometry = CEditBoxTest;

TEST_F(Geometry, APressTakesTheIndexAfterABoxFromSevenTenthsOfItsWidth) {
  auto box = MakeBox(400, 30);
  box->SetText("abcd");
  Relayout(*box);
  const auto& boxes = box->GetCharBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  const int32_t fieldX = box->GetTextField()->GetX();
  for (int32_t index = 0; index < 4; ++index) {
    const CEditBoxStub::CharBox& glyph = boxes[static_cast<size_t>(index)];
    const int32_t threshold = glyph.left + (glyph.right - glyph.left) * 7 / 10;
    SCOPED_TRACE(index);
    EXPECT_EQ(box->CharIndexAt(fieldX + glyph.left, 10), index);
    if (threshold > glyph.left) {
      EXPECT_EQ(box->CharIndexAt(fieldX + threshold - 1, 10), index);
    }
    EXPECT_EQ(box->CharIndexAt(fieldX + threshold, 10), index + 1);
  }
  EXPECT_EQ(box->CharIndexAt(fieldX + boxes.back().right + 5, 10), 4);
  EXPECT_EQ(box->CharIndexAt(fieldX + boxes.front().left - 1, 10), 0);
}

TEST_F(Geometry, MultiLineBoxesGiveLineFeedsBoxesOfTheirOwn) {
  auto box = MakeBox(400, 200, "{ multiline: true, align: \"left|vcenter\" }");
  box->SetText("\n\n");
  Relayout(*box);
  EXPECT_EQ(box->GetLineCount(), 3);
  ASSERT_EQ(box->GetCharBoxes().size(), 2u);
  const int32_t line = box->GetLineHeight();
  ASSERT_GT(line, 0);
  for (size_t index = 0; index < 2; ++index) {
    const CEditBoxStub::CharBox& feed = box->GetCharBoxes()[index];
    EXPECT_EQ(feed.right - feed.left, 0);
    EXPECT_EQ(feed.top, static_cast<int32_t>(index) * line);
    EXPECT_EQ(feed.bottom, static_cast<int32_t>(index) * line + line - 1);
  }

  box->SetText("ab\ncd");
  Relayout(*box);
  const int32_t fieldX = box->GetTextField()->GetX();
  const int32_t fieldY = box->GetTextField()->GetY();
  EXPECT_EQ(box->CharIndexAt(fieldX + 300, fieldY + line / 2), 2) << "right of a line: before its line feed";
  EXPECT_EQ(box->CharIndexAt(fieldX + 300, fieldY + line + line / 2), 5) << "right of the last line: the end";
  EXPECT_EQ(box->GetLineOfChar(3), 1);
  EXPECT_EQ(box->GetFirstCharOfLine(1), 3);
  EXPECT_EQ(box->GetLastCharOfLine(0), 2);
  EXPECT_EQ(box->GetLastCharOfLine(1), 5);
}

TEST_F(Geometry, WrappedLinesGetBoxesForTheSpacesTheyBrokeAt) {
  auto box = MakeBox(60, 200, "{ wordwrap: true, align: \"left|top\" }");
  box->SetText("abcd efgh");
  Relayout(*box);
  ASSERT_EQ(box->GetLineCount(), 2);
  const auto& boxes = box->GetCharBoxes();
  ASSERT_EQ(boxes.size(), 9u);
  const CEditBoxStub::CharBox& space = boxes[4];
  EXPECT_EQ(space.left, boxes[3].right);
  EXPECT_GT(space.right, space.left) << "a space's width";
  EXPECT_EQ(space.top, 0);
  EXPECT_EQ(box->GetLineOfChar(4), 0);
  EXPECT_EQ(box->GetLineOfChar(5), 1);
  EXPECT_EQ(box->GetFirstCharOfLine(1), 5);
}

TEST_F(Geometry, TheSelectionCoversEachLineWithItsOwnQuad) {
  auto box = MakeBox(400, 200, "{ multiline: true, align: \"left|top\" }");
  box->SetText("abc\ndef\nghij");
  Relayout(*box);
  const auto& boxes = box->GetCharBoxes();
  const int32_t line = box->GetLineHeight();
  box->SetSelection(2, 9, false);
  libvint::CQuad* highlight = box->GetSelectionHighlight();
  ASSERT_TRUE(highlight->IsVisible());
  EXPECT_EQ(highlight->GetX(), boxes[2].left);
  EXPECT_EQ(highlight->GetWidth(), boxes[3].right - boxes[2].left) << "the rest of the first line";
  EXPECT_EQ(highlight->GetHeight(), line);
  ASSERT_EQ(highlight->GetNumChildren(), 2);
  libvint::CDisplayObject* second = highlight->GetChildObjectAt(0);
  libvint::CDisplayObject* third = highlight->GetChildObjectAt(1);
  EXPECT_EQ(highlight->GetX() + second->GetX(), boxes[4].left);
  EXPECT_EQ(second->GetY(), line);
  EXPECT_EQ(second->GetWidth(), boxes[7].right - boxes[4].left) << "the whole second line";
  EXPECT_EQ(highlight->GetX() + third->GetX(), boxes[8].left);
  EXPECT_EQ(third->GetY(), 2 * line);
  EXPECT_EQ(third->GetWidth(), boxes[9].left - boxes[8].left) << "the third line up to index 9";
  EXPECT_FLOAT_EQ(third->GetAlpha(), 1.0f);
  EXPECT_EQ(second->GetColor(), box->GetSelectionColor());

  box->SetSelection(1, 2, false);
  ASSERT_EQ(highlight->GetNumChildren(), 2) << "the quads stay";
  EXPECT_FLOAT_EQ(second->GetAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(third->GetAlpha(), 0.0f);
  EXPECT_EQ(highlight->GetWidth(), boxes[2].left - boxes[1].left);
  box->SetSelection(2, 2, false);
  EXPECT_FALSE(highlight->IsVisible());
}

TEST_F(Geometry, TheCaretOfAnEmptyBoxFollowsTheAlignment) {
  auto left = MakeBox(200, 40, "{ padding: [5, 2, 5, 2] }");
  left->UpdateCaret();
  EXPECT_EQ(left->GetCaret()->GetX(), 5);
  EXPECT_EQ(left->GetCaret()->GetHeight(), 27) << "three quarters of the inner height until a line is measured";
  auto right = MakeBox(200, 40, "{ align: \"right|vcenter\" }");
  right->UpdateCaret();
  EXPECT_EQ(right->GetCaret()->GetX(), 200 - right->GetCaret()->GetWidth());
  EXPECT_GE(right->GetCaret()->GetWidth(), 1);
}

TEST_F(Geometry, TheCaretHeightIsAShareOfTheLine) {
  struct SCase {
    const char* definition;
    float share;
  };
  const SCase cases[] = {{"{ cursorHeightRelative: 0 }", 1.0f},
                         {"{ cursorHeightRelative: 1.5 }", 1.0f},
                         {"{ cursorHeightRelative: 0.5 }", 0.5f},
                         {"{ cursorHeightRelative: -0.5 }", 1.0f}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.definition);
    auto box = MakeBox(200, 40, c.definition);
    EXPECT_FLOAT_EQ(box->GetCursorHeightRelative(), c.share);
    Focus(*box);
    ASSERT_GT(box->GetLineHeight(), 0) << "entering edit mode measures a line";
    EXPECT_EQ(box->GetCaret()->GetHeight(), static_cast<int32_t>(box->GetLineHeight() * c.share));
  }
}

TEST_F(Geometry, TheCaretSitsAtTheCaretsCharacter) {
  auto box = MakeBox(200, 40, "{ padding: 3 }");
  box->SetText("abc");
  Focus(*box);
  box->SetCaretPosition(1);
  Relayout(*box);
  const auto& boxes = box->GetCharBoxes();
  const int32_t fieldX = box->GetTextField()->GetX();
  EXPECT_EQ(box->GetCaret()->GetX(), boxes[1].left + 3 + fieldX);
  box->SetCaretPosition(3);
  Relayout(*box);
  EXPECT_EQ(box->GetCaret()->GetX(), boxes[2].right + 3 + fieldX) << "after the last character";
}

TEST_F(Geometry, TheCaretBlinksOnTheClockAndTypingShowsItAtOnce) {
  libvint_test::CFakeClock clock;
  auto box = MakeBox(200, 40);
  Focus(*box);
  box->RestartCaretBlink();
  const struct {
    int64_t ms;
    bool on;
  } steps[] = {{0, true}, {349, true}, {1, false}, {349, false}, {1, true}, {350, false}};
  for (const auto& step : steps) {
    clock.AdvanceMs(step.ms);
    EXPECT_EQ(box->IsCaretBlinkOn(), step.on) << step.ms;
  }
  Type(*box, "a");
  EXPECT_TRUE(box->IsCaretBlinkOn());
  clock.AdvanceMs(350);
  EXPECT_FALSE(box->IsCaretBlinkOn());
  Press(*box, 37);
  EXPECT_TRUE(box->IsCaretBlinkOn()) << "moving the caret restarts the phase";
}

// The colour of a pixel of the frame as 0xAARRGGBB.
uint32_t PixelOf(const platform::gpu::SRgbaImage& image, int32_t x, int32_t y) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return static_cast<uint32_t>(image.pixels[at + 3]) << 24 | static_cast<uint32_t>(image.pixels[at]) << 16 |
         static_cast<uint32_t>(image.pixels[at + 1]) << 8 | image.pixels[at + 2];
}

TEST_F(Geometry, ItDrawsTheSelectionUnderTheTextAndTheCaretInItsBlinkPhase) {
  libvint::TndRegisterBuiltInGPUPrograms();
  libvint_test::CTestWindow window(nullptr);
  libvint::CVideoDriverDirectX11 driver;
  ASSERT_TRUE(driver.Init(&window, nullptr));
  libvint_test::CFakeClock clock;
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(800, 600);
  libvint::CRenderSupport support(&driver);
  const auto frame = [&] {
    driver.BeginFrame(true, true, true);
    support.ResetFrame();
    stage->Lock();
    stage->Render(&support, 1.0f);
    stage->Unlock();
    support.FlushBatch();
    return driver.GetDevice()->GetBackBuffer().ReadBack();
  };
  auto box = MakeBox(200, 40, "{ text_color: [0, 255, 0], selection_color: [255, 0, 0] }");
  box->RemoveFromParent();
  stage->AddChild(box);
  box->SetText("abcdef");
  box->SetFocused(true);
  Relayout(*box);
  box->SetSelection(1, 4, false);
  box->RestartCaretBlink();
  const auto& boxes = box->GetCharBoxes();
  const int32_t fieldX = box->GetTextField()->GetX();
  const int32_t fieldY = box->GetTextField()->GetY();
  const int32_t caretX = box->GetCaret()->GetX();
  const int32_t caretY = box->GetCaret()->GetY();
  ASSERT_EQ(caretX, fieldX + boxes.back().right) << "the caret stays at the end";
  auto image = frame();
  EXPECT_EQ(PixelOf(image, fieldX + boxes[2].left - 1, fieldY + 1), 0xFFFF0000u) << "the highlight";
  EXPECT_EQ(PixelOf(image, fieldX + boxes[0].left - 1, fieldY + 1) & 0xFFFFFF, 0u) << "left of the selection";
  int32_t green = 0;
  for (int32_t y = fieldY; y < fieldY + box->GetLineHeight(); ++y) {
    for (int32_t x = fieldX + boxes[1].left; x < fieldX + boxes[3].right; ++x) {
      green += PixelOf(image, x, y) == 0xFF00FF00u ? 1 : 0;
    }
  }
  EXPECT_GT(green, 10) << "the text is drawn over the highlight";
  EXPECT_EQ(PixelOf(image, caretX, caretY), 0xFF00FF00u) << "the caret in its on phase";
  clock.AdvanceMs(400);
  image = frame();
  EXPECT_NE(PixelOf(image, caretX, caretY), 0xFF00FF00u) << "the caret in its off phase";
  stage->RemoveChildren(0, -1);
}

TEST_F(Geometry, ABoxWithoutAutoScrollNeverScrollsToTheCaretButTheWheelScrollsLines) {
  auto box = MakeBox(200, 40, "{ multiline: true, align: \"left|top\" }");
  box->SetText("1\n2\n3\n4\n5\n6");
  Focus(*box);
  box->SetCaretPosition(11);
  Relayout(*box);
  EXPECT_EQ(box->GetScrollY(), 0);
  const int32_t line = box->GetLineHeight();
  ASSERT_GT(box->GetTextField()->GetHeight(), 40);
  CTndVariant wheel;
  wheel.SetKey("delta", -1);
  EXPECT_TRUE(box->OnMouseWheel(wheel));
  EXPECT_EQ(box->GetScrollY(), line);
  EXPECT_EQ(box->GetTextField()->GetY(), -line);
  wheel.SetKey("delta", -100);
  box->OnMouseWheel(wheel);
  EXPECT_EQ(box->GetScrollY(), box->GetTextField()->GetHeight() - 40) << "held at the text's end";
  Press(*box, 37);
  EXPECT_EQ(box->GetScrollY(), 0) << "the next scroll to the caret puts the text back";
}

TEST_F(Geometry, TheWheelOverASingleLineBoxIsPassedOn) {
  auto box = MakeBox(200, 40);
  CTndVariant wheel;
  wheel.SetKey("delta", 1);
  EXPECT_TRUE(box->OnMouseWheel(wheel));
  EXPECT_EQ(MessageIdsUpToMarker(*box), (std::vector<uint32_t>{522}));
}

TEST_F(Geometry, AutoScrollKeepsTheCaretInView) {
  auto box = MakeBox(60, 30, "{ autoScroll: true }");
  Focus(*box);
  Type(*box, "abcdefghijklmnop");
  const auto& boxes = box->GetCharBoxes();
  ASSERT_EQ(boxes.size(), 16u);
  EXPECT_GT(box->GetScrollX(), 0);
  EXPECT_LE(boxes.back().right - box->GetScrollX(), 60);
  EXPECT_TRUE(box->IsClipToOwnArea());
  Press(*box, 36);
  EXPECT_EQ(box->GetScrollX(), boxes.front().left) << "back to the first character's ink";
}

// A multi-line auto-scrolling box of 3 visible lines with a thumb scroll bar.
class ScrollBar : public CEditBoxTest {
 protected:
  std::shared_ptr<CEditBox> MakeScrollingBox(int32_t lines) {
    auto box = MakeBox(200, 0,
                       "{ multiline: true, align: \"left|top\", autoScroll: true,"
                       "  scrollbarvert: { type: \"thumbscrollbar\", size_min: [10, 1000],"
                       "    track: { type: \"quad\", layout_width: 10, layout_height: \"match_parent\" },"
                       "    thumb: { type: \"quad\", layout_width: \"match_parent\", layout_height: 20 } } }");
    std::string text = "0";
    for (int32_t index = 1; index < lines; ++index) text += "\n" + std::to_string(index);
    box->SetText(text);
    Focus(*box);
    m_line = box->GetLineHeight();
    Relayout(*box, 200, 3 * m_line);
    return box;
  }
  int32_t m_line = 0;
};

TEST_F(ScrollBar, ShowsOnlyWhileMoreLinesExistThanFit) {
  auto box = MakeScrollingBox(3);
  ASSERT_NE(box->GetScrollBar(), nullptr);
  EXPECT_FALSE(box->GetScrollBar()->IsVisible());
  box->SetText("0\n1\n2\n3\n4");
  Relayout(*box);
  ASSERT_TRUE(box->GetScrollBar()->IsVisible());
  auto* bar = dynamic_cast<libvint::CThumbScrollBar*>(box->GetScrollBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetMax(), 500);
  EXPECT_EQ(bar->GetPage(), 300);
  EXPECT_EQ(bar->GetPosition(), 500) << "the caret at the end scrolled to the last line";
  EXPECT_EQ(box->GetScrollY(), 2 * m_line);
}

TEST_F(ScrollBar, ItsMovesScrollTheTextByWholeLines) {
  auto box = MakeScrollingBox(10);
  box->SetCaretPosition(0);
  Relayout(*box);
  ASSERT_EQ(box->GetScrollY(), 0);
  int32_t position = 250;
  box->GetScrollBar()->DispatchEventWith("scrollbar.pos_changed", false, &position);
  EXPECT_EQ(box->GetScrollY(), 2 * m_line);
  position = 5000;
  box->GetScrollBar()->DispatchEventWith("scrollbar.pos_changed", false, &position);
  EXPECT_EQ(box->GetScrollY(), box->GetTextField()->GetHeight() - box->GetHeight());
  position = -300;
  box->GetScrollBar()->DispatchEventWith("scrollbar.pos_changed", false, &position);
  EXPECT_EQ(box->GetScrollY(), 0);
}

TEST_F(ScrollBar, DraggingItsThumbScrollsByWholeLinesOncePerFrame) {
  auto box = MakeScrollingBox(30);
  box->SetCaretPosition(0);
  Relayout(*box);
  auto* bar = dynamic_cast<libvint::CThumbScrollBar*>(box->GetScrollBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsVisible());
  libvint::SRect bounds;
  bar->GetBounds(nullptr, bounds);
  const libvint::SRect& thumb = bar->GetThumbRect();
  const int32_t x = bounds.left + (thumb.left + thumb.right) / 2;
  const int32_t y = bounds.top + (thumb.top + thumb.bottom) / 2;
  EXPECT_TRUE(box->OnTouchBegin(PointerEvent(x, y)));
  EXPECT_TRUE(box->OnTouchMove(PointerEvent(x, y + 5)));
  EXPECT_TRUE(box->OnTouchMove(PointerEvent(x, y + 17)));
  EXPECT_EQ(box->GetScrollY(), 0) << "moves wait for the frame";
  m_stage->AdvanceTime(16);
  m_stage->AdvanceTime(16);
  box->OnTouchEnd(PointerEvent(x, y + 17));
  EXPECT_GT(box->GetScrollY(), 0);
  EXPECT_EQ(box->GetScrollY() % m_line, 0);
  EXPECT_EQ(box->GetCaretIndex(), 0) << "the drag leaves the caret";
}

TEST_F(ScrollBar, TheArrowShowsOverTheBarAndLeavingRestoresTheBoxsCursor) {
  auto box = MakeScrollingBox(10);
  libvint::SRect bar;
  box->GetScrollBar()->GetBounds(nullptr, bar);
  ASSERT_TRUE(box->GetScrollBar()->IsVisible());
  box->OnMouseEnter(PointerEvent(bar.left + 1, bar.top + 1));
  EXPECT_EQ(box->GetCursor(), 1);
  EXPECT_EQ(m_app.LastCursor(), 1);
  box->OnTouchMove(PointerEvent(10, 10));
  EXPECT_EQ(box->GetCursor(), 4);
  EXPECT_EQ(m_app.LastCursor(), 4);
  box->OnTouchMove(PointerEvent(bar.left + 1, bar.top + 1));
  EXPECT_EQ(box->GetCursor(), 1);
  box->OnMouseLeave(PointerEvent(300, 300));
  EXPECT_EQ(box->GetCursor(), 4) << "the kind saved when the arrow was set";
}

TEST_F(ScrollBar, APressOnTheBarMovesNeitherCaretNorSelection) {
  auto box = MakeScrollingBox(10);
  box->SetCaretPosition(3);
  box->SetSelection(1, 3, false);
  Relayout(*box);
  ASSERT_TRUE(box->GetScrollBar()->IsVisible());
  libvint::SRect bar;
  box->GetScrollBar()->GetBounds(nullptr, bar);
  EXPECT_TRUE(box->OnTouchBegin(PointerEvent(bar.left + 2, bar.bottom - 2)));
  EXPECT_EQ(box->GetCaretIndex(), 3);
  EXPECT_EQ(box->GetSelectionStart(), 1);
  EXPECT_EQ(box->GetSelectionEnd(), 3);
  box->OnTouchEnd(PointerEvent(bar.left + 2, bar.bottom - 2));
  EXPECT_EQ(box->GetCaretIndex(), 3);
}

TEST_F(Geometry, PressDragAndReleaseSelectTheText) {
  auto box = MakeBox(400, 30, "", 10, 20);
  box->SetText("abcdef");
  Relayout(*box);
  const auto& boxes = box->GetCharBoxes();
  const int32_t fieldX = 10 + box->GetTextField()->GetX();
  EXPECT_TRUE(box->OnTouchBegin(PointerEvent(fieldX + boxes[1].left, 30)));
  EXPECT_TRUE(box->IsEditMode()) << "the press gives the focus";
  EXPECT_EQ(box->GetCaretIndex(), 1);
  EXPECT_TRUE(box->OnTouchMove(PointerEvent(fieldX + boxes[4].left, 30)));
  EXPECT_EQ(m_app.LastCursor(), 4);
  box->OnTouchEnd(PointerEvent(fieldX + boxes[4].left, 30));
  EXPECT_EQ(box->GetSelectionStart(), 1);
  EXPECT_EQ(box->GetSelectionEnd(), 4);
  EXPECT_FALSE(box->OnTouchMove(PointerEvent(fieldX + boxes[5].left, 30))) << "no drag after the release";
  box->OnTouchBegin(PointerEvent(fieldX + boxes[5].left, 30, true));
  box->OnTouchEnd(PointerEvent(fieldX + boxes[5].left, 30, true));
  EXPECT_EQ(box->GetSelectionStart(), 1) << "shift extends from the selection's start";
  EXPECT_EQ(box->GetSelectionEnd(), 5);
}

TEST_F(Geometry, AFocusingPressCanSelectAllAndItsReleaseKeepsThat) {
  auto box = MakeBox(400, 30, "{ select_all_on_focusing_click: true }");
  box->SetText("abcdef");
  Relayout(*box);
  const int32_t x = box->GetTextField()->GetX() + box->GetCharBoxes()[2].left;
  box->OnTouchBegin(PointerEvent(x, 10));
  box->OnTouchEnd(PointerEvent(x, 10));
  EXPECT_EQ(box->GetSelectionStart(), 0);
  EXPECT_EQ(box->GetSelectionEnd(), 6);
  box->OnTouchBegin(PointerEvent(x, 10));
  box->OnTouchEnd(PointerEvent(x, 10));
  EXPECT_EQ(box->GetCaretIndex(), 2);
  EXPECT_EQ(box->GetSelectionStart(), box->GetSelectionEnd()) << "a second press places the caret";
}

TEST_F(Geometry, TheMeasureNeverDependsOnTheText) {
  auto box = MakeBox(200, 40, "{ padding: [4, 3, 6, 5], size_min: [50, 10] }");
  box->SetText("a rather long text for a small box");
  box->ForceLayout();
  box->Measure(MeasureSpec::UNSPECIFIED, MeasureSpec::UNSPECIFIED);
  EXPECT_EQ(box->GetMeasuredWidth(), 50);
  EXPECT_EQ(box->GetMeasuredHeight(), 10);
  box->ForceLayout();
  box->Measure(MeasureSpec::MakeMeasureSpec(30, MeasureSpec::AT_MOST),
               MeasureSpec::MakeMeasureSpec(300, MeasureSpec::AT_MOST));
  EXPECT_EQ(box->GetMeasuredWidthAndState(), 30 | libvint::MEASURED_STATE_TOO_SMALL);
  EXPECT_EQ(box->GetMeasuredHeightAndState(), 10);
}

TEST_F(Geometry, DynamicResizeWidensTheBoxToTheLeftOnlyWhileEditing) {
  auto box = MakeBox(60, 30, "{ editModeDynamicResize: true }", 300, 0);
  box->SetText("abcdefghijklmnop");
  Relayout(*box, 60, 30);
  EXPECT_EQ(box->GetWidth(), 60);
  Focus(*box);
  Relayout(*box, 60, 30);
  const int32_t wide = box->GetTextField()->GetMeasuredWidth();
  ASSERT_GT(wide, 60);
  EXPECT_EQ(box->GetWidth(), wide);
  EXPECT_EQ(box->GetX(), 60 - wide);
}

}  // namespace
}  // namespace editboxtest

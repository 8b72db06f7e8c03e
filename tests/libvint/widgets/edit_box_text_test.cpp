#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/display/query_kind.h"
#include "tests/libvint/widgets/edit_box_test_support.h"

namespace editboxtest {
namespace {

using libvint::CEditBox;

TEST_F(CEditBoxTest, AFreshBoxIsEmptySingleLineAndShowsItsPrompt) {
  auto box = MakeBox(200, 30, "{ prompt_text: \"Amount\" }");
  EXPECT_EQ(box->GetText(), "");
  EXPECT_TRUE(box->GetPromptField()->IsVisible());
  EXPECT_FALSE(box->GetTextField()->IsVisible());
  EXPECT_EQ(box->GetMaxChars(), 80);
  EXPECT_EQ(box->GetInputMask(), "");
  EXPECT_FALSE(box->IsMultiline());
  EXPECT_EQ(box->GetAlign(), 0x42u);
  EXPECT_EQ(box->GetCaretIndex(), 0);
  EXPECT_EQ(box->GetInputMode(), 6);
  EXPECT_EQ(box->GetCursor(), 4);
  EXPECT_TRUE(box->IsTouchable());
  EXPECT_TRUE(box->IsFocusable());
  EXPECT_EQ(box->QueryKind(libvint::kQueryKindEditBox), static_cast<libvint::IEditBox*>(box.get()));
  EXPECT_EQ(box->QueryKind(libvint::kQueryKindImage), static_cast<libvint::IImage*>(box.get()));
  EXPECT_EQ(box->QueryKind(libvint::kQueryKindButton), nullptr);
}

TEST_F(CEditBoxTest, SetTextRemovesTheLineBreaksTheBoxCannotHold) {
  auto single = MakeBox(200, 30);
  single->SetText("a\r\nb");
  EXPECT_EQ(single->GetText(), "ab");
  auto multi = MakeBox(200, 60, "{ multiline: true }");
  multi->SetText("a\r\nb");
  EXPECT_EQ(multi->GetText(), "a\nb");
  EXPECT_EQ(multi->GetCaretIndex(), 3) << "the caret goes to the end";
}

TEST_F(CEditBoxTest, TheDefinitionsTextIsSetBeforeMultilineIsRead) {
  auto box = MakeBox(200, 60, "{ text: \"a\\nb\", multiline: true }");
  EXPECT_TRUE(box->IsMultiline());
  EXPECT_EQ(box->GetText(), "ab");
}

TEST_F(CEditBoxTest, TheLimitCutsProgrammaticTextAndZeroMeansNone) {
  auto five = MakeBox(200, 30, "{ max_chars: 5 }");
  five->SetText("abcdefgh");
  EXPECT_EQ(five->GetText(), "abcde");
  EXPECT_EQ(five->GetCaretIndex(), 5);
  const std::string longText(500, 'x');
  auto none = MakeBox(200, 30, "{ max_chars: 0 }");
  none->SetText(longText);
  EXPECT_EQ(none->GetText(), longText);
  auto negative = MakeBox(200, 30, "{ max_chars: \"-2\" }");
  EXPECT_EQ(negative->GetMaxChars(), -2);
  negative->SetText(longText);
  EXPECT_EQ(negative->GetText(), longText);
  // Limits count UTF-16 units: the euro sign is one unit of three bytes.
  five->SetText("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
  EXPECT_EQ(five->GetWideText().size(), 5u);
}

TEST_F(CEditBoxTest, TheMaskGuardsProgrammaticTextUnlessItIsForEditingOnly) {
  auto box = MakeBox(200, 30, "{ input_mask: \"[0-9]*\" }");
  box->SetText("12");
  box->SetText("12a");
  EXPECT_EQ(box->GetText(), "12");
  auto editOnly = MakeBox(200, 30, "{ input_mask: \"[0-9]*\", useInputMaskForEditOnly: true }");
  editOnly->SetText("12a");
  EXPECT_EQ(editOnly->GetText(), "12a");
  EXPECT_FALSE(box->SetInputMask("[0-9"));
  box->SetText("12a");
  EXPECT_EQ(box->GetText(), "12a") << "an invalid mask leaves none";
  const std::string deep = std::string(50000, '(') + "1" + std::string(50000, ')');
  EXPECT_FALSE(box->SetInputMask(deep)) << "a mask too long to compile safely is refused";
  EXPECT_EQ(box->GetInputMask(), "[0-9]*");
}

TEST_F(CEditBoxTest, APasswordBoxShowsOneStarPerCodeUnit) {
  auto box = MakeBox(200, 30, "{ input_flag: \"password\" }");
  box->SetText("ab\xE2\x82\xAC");
  EXPECT_EQ(box->GetTextField()->GetText(), "***");
  EXPECT_EQ(box->GetText(), "ab\xE2\x82\xAC");
  box->SetInputFlag(0);
  EXPECT_EQ(box->GetTextField()->GetText(), "ab\xE2\x82\xAC");
}

TEST_F(CEditBoxTest, ModeFlagAndReturnNamesAreReadWithoutRegardToCase) {
  auto box = CEditBox::Create();
  struct SCase {
    const char* text;
    int32_t mode;
    int32_t flag;
    int32_t keyboardReturn;
  };
  const SCase cases[] = {
      {"ANY", 0, 0, 0},      {"email", 1, 0, 0},     {"Numeric", 2, 0, 0},    {"phone", 3, 0, 0},
      {"url", 4, 0, 0},      {"decimal", 5, 0, 0},   {"singleline", 6, 0, 0}, {"", 6, 0, 0},
      {"password", 6, 1, 0}, {"SENSITIVE", 6, 2, 0}, {"caps_word", 6, 3, 0},  {"caps_sentence", 6, 4, 0},
      {"caps_all", 6, 5, 0}, {"done", 6, 0, 1},      {"send", 6, 0, 2},       {"search", 6, 0, 3},
      {"GO", 6, 0, 4},       {"gone", 6, 0, 0},      {"password2", 6, 0, 0},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(box->ParseInputMode(c.text), c.mode) << c.text;
    EXPECT_EQ(box->ParseInputFlag(c.text), c.flag) << c.text;
    EXPECT_EQ(box->ParseKeyboardReturn(c.text), c.keyboardReturn) << c.text;
  }
}

TEST_F(CEditBoxTest, DefinitionKeysReachTheBoxAndItsFields) {
  auto box = MakeBox(200, 30,
                     "{ text_color: [255, 0, 0], prompt_color: [0, 0, 255], selection_color: [1, 2, 3],"
                     "  background_color: [9, 9, 9], align: \"right|bottom\", prompt_text: \"Bet\","
                     "  prompt_font: \"mono\", prompt_font_size: 12, keyboard_return: \"send\","
                     "  exitByEscKey: true, keysIgnoreHandling: [9, \"27\", 300, 1.9],"
                     "  select_all_on_focusing_click: true, showTextNotFitIndicator: true }");
  EXPECT_EQ(box->GetTextColor(), 0xFFFF0000u);
  EXPECT_EQ(box->GetTextField()->GetColor(), 0xFFFF0000u);
  EXPECT_EQ(box->GetCaret()->GetColor(), 0xFFFF0000u);
  EXPECT_EQ(box->GetPromptColor(), 0xFF0000FFu);
  EXPECT_EQ(box->GetPromptField()->GetColor(), 0xFF0000FFu);
  EXPECT_EQ(box->GetSelectionColor(), 0xFF010203u);
  EXPECT_EQ(box->GetSelectionHighlight()->GetColor(), 0xFF010203u);
  EXPECT_EQ(box->GetBackgroundColor(), 0xFF090909u);
  EXPECT_EQ(box->GetAlign(), 0x30u);
  EXPECT_EQ(box->GetPromptField()->GetAlign(), 0x30);
  EXPECT_EQ(box->GetTextField()->GetAlign(), 0x42) << "the box places its text field itself";
  EXPECT_EQ(box->GetPromptField()->GetText(), "Bet");
  EXPECT_EQ(box->GetPromptFontSize(), 12);
  EXPECT_EQ(box->GetKeyboardReturn(), 2);
  EXPECT_TRUE(box->GetSelectAllOnFocusingClick());
  EXPECT_TRUE(box->GetTextField()->IsShowTextNotFitIndicator());
  EXPECT_EQ(box->GetKeysIgnoreHandling(), (std::vector<uint8_t>{9, 27, 44, 1}));
  EXPECT_EQ(box->GetFontSize(), kFontSize);
  EXPECT_EQ(box->GetFont(), kFont);
}

TEST_F(CEditBoxTest, TheCreatorMakesEditBoxesFromDefinitions) {
  CTndVariant record;
  record.SetKey("type", "editbox");
  record.SetKey("text", "42");
  record.SetKey("max_chars", 1.9f);
  auto object = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateFromDefinition(record);
  auto* box = dynamic_cast<CEditBox*>(object.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetMaxChars(), 1);
  EXPECT_EQ(box->GetText(), "4") << "the limit, read first, cuts the text";
  EXPECT_EQ(box->GetSharedPtr().get(), static_cast<libvint::IDisplayObject*>(box));
}

TEST_F(CEditBoxTest, OnALockedStageTheGeometryFollowsTheTextAtOnce) {
  auto box = MakeBox(300, 30);
  m_stage->SetLocked(true);
  box->SetText("abc");
  EXPECT_EQ(box->GetCharBoxes().size(), 3u) << "no layout pass ran";
  EXPECT_GT(box->GetLineHeight(), 0);
  m_stage->SetLocked(false);
  box->SetText("abcdef");
  EXPECT_EQ(box->GetCharBoxes().size(), 3u) << "the next layout pass brings it up to date";
  Relayout(*box);
  EXPECT_EQ(box->GetCharBoxes().size(), 6u);
}
}  // namespace
}  // namespace editboxtest

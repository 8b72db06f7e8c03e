#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "tests/libvint/widgets/edit_box_test_support.h"

namespace editboxtest {
namespace {

using libvint::CEditBox;
using Box = CEditBoxTest;

struct SKeyCase {
  const char* name;
  bool multiline;
  int32_t caret;
  int32_t selectionStart;
  int32_t selectionEnd;
  int32_t key;
  int32_t unit;
  bool shift;
  bool ctrl;
  bool taken;
  const char* text;
  int32_t expectedCaret;
  int32_t expectedStart;
  int32_t expectedEnd;
};

// "abcdef" in a single-line box, "ab\ncd\nef" in a multi-line one; the
// caret and selection are set before the key.
const SKeyCase kKeyCases[] = {
    {"backspace", false, 3, 3, 3, kBackspace, 8, false, false, true, "abdef", 2, 0, 0},
    {"backspace over a selection", false, 4, 1, 4, kBackspace, 8, false, false, true, "aef", 1, 0, 0},
    {"backspace at the start", false, 0, 0, 0, kBackspace, 8, false, false, true, "abcdef", 0, 0, 0},
    {"delete", false, 3, 3, 3, kDelete, 0, false, false, true, "abcef", 3, 0, 0},
    {"delete at the end", false, 6, 6, 6, kDelete, 0, false, false, true, "abcdef", 6, 0, 0},
    {"delete over a reversed selection", false, 1, 4, 1, kDelete, 0, false, false, true, "aef", 1, 0, 0},
    {"left", false, 3, 3, 3, kLeft, 0, false, false, true, "abcdef", 2, 0, 0},
    {"left collapses a selection one step from the caret", false, 4, 1, 4, kLeft, 0, false, false, true, "abcdef", 3, 0,
     0},
    {"left at the start", false, 0, 0, 0, kLeft, 0, false, false, true, "abcdef", 0, 0, 0},
    {"shift left", false, 3, 3, 3, kLeft, 0, true, false, true, "abcdef", 2, 3, 2},
    {"shift left extends from the anchor", false, 4, 1, 4, kLeft, 0, true, false, true, "abcdef", 3, 1, 3},
    {"right", false, 3, 3, 3, kRight, 0, false, false, true, "abcdef", 4, 0, 0},
    {"right at the end", false, 6, 6, 6, kRight, 0, false, false, true, "abcdef", 6, 0, 0},
    {"shift right", false, 3, 3, 3, kRight, 0, true, false, true, "abcdef", 4, 3, 4},
    {"home", false, 3, 3, 3, kHome, 0, false, false, true, "abcdef", 0, 0, 0},
    {"shift home", false, 3, 3, 3, kHome, 0, true, false, true, "abcdef", 0, 0, 3},
    {"end", false, 2, 2, 2, kEnd, 0, false, false, true, "abcdef", 6, 0, 0},
    {"shift end", false, 2, 2, 2, kEnd, 0, true, false, true, "abcdef", 6, 2, 6},
    {"ctrl a keeps the caret", false, 2, 2, 2, 'A', 1, false, true, true, "abcdef", 2, 0, 6},
    {"ctrl home", false, 4, 4, 4, kHome, 0, false, true, true, "abcdef", 0, 0, 0},
    {"ctrl shift home", false, 4, 4, 4, kHome, 0, true, true, true, "abcdef", 0, 4, 0},
    {"ctrl end", false, 1, 1, 1, kEnd, 0, false, true, true, "abcdef", 6, 0, 0},
    {"ctrl shift end", false, 1, 1, 1, kEnd, 0, true, true, true, "abcdef", 6, 1, 6},
    {"shift alone keeps the selection", false, 4, 1, 4, kShift, 0, true, false, true, "abcdef", 4, 1, 4},
    {"a function key is taken", false, 3, 3, 3, kF5, 0, false, false, true, "abcdef", 3, 3, 3},
    {"ctrl with no character is left to others", false, 3, 3, 3, 'Z', 0, false, true, false, "abcdef", 3, 3, 3},
    {"ctrl with a character types it", false, 6, 6, 6, 'Q', 'q', false, true, true, "abcdefq", 7, 0, 0},
    {"a character replaces the selection", false, 4, 1, 4, 'X', 'x', false, false, true, "axef", 2, 0, 0},
    {"a key without a character is taken", false, 3, 3, 3, kPageUp, 0, false, false, true, "abcdef", 3, 3, 3},
    {"escape without exitByEscKey", false, 4, 1, 4, kEscape, 27, false, false, true, "abcdef", 4, 1, 4},
    {"ctrl v with an empty clipboard", false, 3, 3, 3, 'V', 22, false, true, true, "abcdef", 3, 3, 3},
    {"multi-line home", true, 4, 4, 4, kHome, 0, false, false, true, "ab\ncd\nef", 3, 0, 0},
    {"multi-line shift home", true, 4, 4, 4, kHome, 0, true, false, true, "ab\ncd\nef", 3, 4, 3},
    {"multi-line end stops before the line feed", true, 3, 3, 3, kEnd, 0, false, false, true, "ab\ncd\nef", 5, 0, 0},
    {"multi-line end of the last line", true, 6, 6, 6, kEnd, 0, false, false, true, "ab\ncd\nef", 8, 0, 0},
    {"up", true, 4, 4, 4, kUp, 0, false, false, true, "ab\ncd\nef", 1, 0, 0},
    {"up on the first line", true, 1, 1, 1, kUp, 0, false, false, true, "ab\ncd\nef", 1, 1, 1},
    {"shift down", true, 1, 1, 1, kDown, 0, true, false, true, "ab\ncd\nef", 4, 1, 4},
    {"return makes a new line", true, 2, 2, 2, kReturn, 13, false, false, true, "ab\n\ncd\nef", 3, 0, 0},
};

TEST_F(Box, EveryKeyRowEditsMovesAndSelects) {
  for (const SKeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    auto box = MakeBox(400, c.multiline ? 200 : 30, c.multiline ? "{ multiline: true }" : "");
    box->SetText(c.multiline ? "ab\ncd\nef" : "abcdef");
    Focus(*box);
    box->SetCaretPosition(c.caret);
    box->SetSelection(c.selectionStart, c.selectionEnd, false);
    Relayout(*box);
    EXPECT_EQ(Press(*box, c.key, c.unit, c.shift, c.ctrl), c.taken);
    EXPECT_EQ(box->GetText(), c.text);
    EXPECT_EQ(box->GetCaretIndex(), c.expectedCaret);
    EXPECT_EQ(box->GetSelectionStart(), c.expectedStart);
    EXPECT_EQ(box->GetSelectionEnd(), c.expectedEnd);
    EXPECT_TRUE(box->IsEditMode());
    m_stage->RemoveChildren(0, -1);
  }
}

TEST_F(Box, KeysAreLeftToOthersOutsideEditMode) {
  auto box = MakeBox(400, 30);
  box->SetText("abc");
  EXPECT_FALSE(Press(*box, 'X', 'x'));
  EXPECT_FALSE(Press(*box, kBackspace, 8));
  EXPECT_EQ(box->GetText(), "abc");
}

TEST_F(Box, TheStageOffersKeysToTheFocusedBoxOnly) {
  auto first = MakeBox(400, 30);
  auto second = MakeBox(400, 30, "", 0, 40);
  Focus(*first);
  EXPECT_TRUE(m_stage->DispatchKeyMessage(m_stage.get(), KeyEvent('Q', 'q')));
  Focus(*second);
  EXPECT_FALSE(first->IsEditMode()) << "the window took the focus from the first box";
  EXPECT_TRUE(m_stage->DispatchKeyMessage(m_stage.get(), KeyEvent('W', 'w')));
  EXPECT_EQ(first->GetText(), "q");
  EXPECT_EQ(second->GetText(), "w");
}

TEST_F(Box, FocusEntersEditModeAndTellsTheWindow) {
  auto box = MakeBox(400, 30);
  std::vector<std::string> events;
  auto onSet = libvint::CEventListener::Create("editbox.setFocus", [&](libvint::IEvent*) { events.push_back("set"); });
  auto onKill =
      libvint::CEventListener::Create("editbox.killFocus", [&](libvint::IEvent*) { events.push_back("kill"); });
  box->AddEventListener(onSet);
  box->AddEventListener(onKill);
  box->SetFocused(true);
  EXPECT_TRUE(box->IsEditMode());
  EXPECT_EQ(Window(0).Get()->GetFocusedObject().get(), static_cast<libvint::IDisplayObject*>(box.get()));
  box->SetText("abc");
  box->SelectAll();
  box->SetFocused(false);
  EXPECT_FALSE(box->IsEditMode());
  EXPECT_EQ(box->GetSelectionStart(), box->GetSelectionEnd());
  EXPECT_EQ(box->GetCaretIndex(), 0) << "leaving edit mode puts the caret at 0";
  EXPECT_EQ(events, (std::vector<std::string>{"set", "kill"}));
  EXPECT_EQ(MessageIdsUpToMarker(*box), (std::vector<uint32_t>{2310, 2311}));
}

TEST_F(Box, ReturnTabAndEscapeEndEditingWithTheirMessagesInOrder) {
  struct SCase {
    const char* name;
    const char* definition;
    int32_t key;
    bool shift;
    bool ctrl;
    std::vector<uint32_t> messages;
    bool keepsSelection;
  };
  const SCase cases[] = {
      {"return", "", kReturn, false, false, {2310, 2311, 2307}, true},
      {"ctrl return, multi-line", "{ multiline: true }", kReturn, false, true, {2310, 2311, 2307}, true},
      {"ctrl return, single line", "", kReturn, false, true, {2310}, true},
      {"tab", "", kTab, false, false, {2310, 2308, 2311}, true},
      {"shift tab", "", kTab, true, false, {2310, 2309, 2311}, true},
      {"escape", "{ exitByEscKey: true }", kEscape, false, false, {2310, 2311}, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = MakeBox(400, 60, c.definition);
    box->SetText("abcdef");
    Focus(*box);
    box->SetSelection(1, 4, false);
    Relayout(*box);
    EXPECT_TRUE(Press(*box, c.key, 0, c.shift, c.ctrl));
    EXPECT_EQ(MessageIdsUpToMarker(*box), c.messages);
    m_baseline = Window(0).WaitFor(0).size();
    if (c.messages.size() > 1) {
      EXPECT_FALSE(box->IsEditMode());
    }
    // The focus loss clears the selection; the key's ending puts it back.
    EXPECT_EQ(box->GetSelectionStart(), c.keepsSelection ? 1 : 0);
    EXPECT_EQ(box->GetSelectionEnd(), c.keepsSelection ? 4 : 0);
    m_stage->RemoveChildren(0, -1);
  }
}

TEST_F(Box, AKeyToIgnoreEndsEditingAndIsLeftToOthers) {
  auto box = MakeBox(400, 30, "{ keysIgnoreHandling: [ 113, \"38\" ] }");
  Focus(*box);
  EXPECT_FALSE(Press(*box, 113));
  EXPECT_FALSE(box->IsEditMode());
  Focus(*box);
  EXPECT_FALSE(Press(*box, kUp));
  EXPECT_FALSE(box->IsEditMode());
}

TEST_F(Box, EachUserEditNotifiesWithTheTextAndProgrammaticChangesDoNot) {
  auto box = MakeBox(400, 30);
  std::vector<std::string> seen;
  auto onChange = libvint::CEventListener::Create("editbox.text_changed", [&](libvint::IEvent* event) {
    seen.emplace_back(static_cast<const char*>(event->GetData()));
  });
  box->AddEventListener(onChange);
  box->SetText("ab");
  Focus(*box);
  Type(*box, "c");
  Press(*box, kBackspace, 8);
  box->SetCaretPosition(0);
  Press(*box, kBackspace, 8);
  EXPECT_EQ(seen, (std::vector<std::string>{"abc", "ab", "ab"})) << "backspace at 0 still notifies";
  const auto messages = Messages(4);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].id, 2310u);
  for (size_t index = 1; index < 4; ++index) {
    EXPECT_EQ(messages[index].id, 768u);
    CTndVariant* text = nullptr;
    ASSERT_TRUE(messages[index].data.TryGet("text", &text));
    EXPECT_EQ(text->GetStringRef(), seen[index - 1]);
  }
  EXPECT_EQ(MessageIdsUpToMarker(*box).size(), 4u) << "SetText sent nothing";
}

TEST_F(Box, TypingIsCheckedAgainstTheLimitTheMaskAndTheBoxSize) {
  auto limited = MakeBox(400, 30, "{ max_chars: 3 }");
  Focus(*limited);
  Type(*limited, "abcd");
  EXPECT_EQ(limited->GetText(), "abc");
  limited->SelectAll();
  Type(*limited, "z");
  EXPECT_EQ(limited->GetText(), "z") << "replacing a selection is not limited";

  auto refusing = MakeBox(400, 30, "{ max_chars: -1 }");
  Focus(*refusing);
  Type(*refusing, "a");
  EXPECT_EQ(refusing->GetText(), "");

  auto masked = MakeBox(400, 30, "{ input_mask: \"[0-9]{0,2}\", input_mode: \"numeric\" }");
  Focus(*masked);
  Type(*masked, "1a23");
  EXPECT_EQ(masked->GetText(), "12");

  auto letters = MakeBox(400, 30, "{ input_mode: \"numeric\" }");
  Focus(*letters);
  Type(*letters, "ab");
  EXPECT_EQ(letters->GetText(), "ab") << "the input mode filters nothing";

  auto narrow = MakeBox(60, 30);
  Focus(*narrow);
  Type(*narrow, "abcdefghijkl");
  ASSERT_FALSE(narrow->GetText().empty());
  EXPECT_LT(narrow->GetText().size(), 12u);
  EXPECT_LE(narrow->GetTextField()->GetTextBounds().right, 60) << "no more text than the box shows";
  auto scrolling = MakeBox(60, 30, "{ autoScroll: true }");
  Focus(*scrolling);
  Type(*scrolling, "abcdefghijkl");
  EXPECT_EQ(scrolling->GetText(), "abcdefghijkl");

  auto single = MakeBox(400, 30);
  Focus(*single);
  single->InsertChar(L'\n');
  single->InsertChar(7);
  EXPECT_EQ(single->GetText(), "") << "control characters and line feeds are refused";
}

TEST_F(Box, CopyAndCutGoThroughTheClipboardUnlessThePasswordFlagIsSet) {
  auto box = MakeBox(400, 30);
  box->SetText("caf\xC3\xA9 au lait");
  Focus(*box);
  box->SetSelection(0, 4, false);
  Press(*box, 'C', 3, false, true);
  EXPECT_EQ(Clipboard(), u"caf\u00e9");
  EXPECT_EQ(box->GetText(), "caf\xC3\xA9 au lait");
  Press(*box, 'X', 24, false, true);
  EXPECT_EQ(box->GetText(), " au lait");
  EXPECT_EQ(box->GetCaretIndex(), 0);

  box->SetEnabled(false);
  box->SetSelection(1, 3, false);
  Press(*box, 'X', 24, false, true);
  EXPECT_EQ(Clipboard(), u"au") << "a disabled box still copies";
  EXPECT_EQ(box->GetText(), " au lait") << "and removes nothing";

  platform::clipboard::PutUnits(u"kept");
  auto password = MakeBox(400, 30, "{ input_flag: \"password\" }");
  password->SetText("secret");
  Focus(*password);
  Press(*password, 'A', 1, false, true);
  EXPECT_EQ(password->GetSelectionEnd(), 6) << "select all still works";
  Press(*password, 'C', 3, false, true);
  Press(*password, 'X', 24, false, true);
  EXPECT_EQ(Clipboard(), u"kept");
  EXPECT_EQ(password->GetText(), "secret");
}

TEST_F(Box, PasteTakesTheClipboardThroughTheMaskLineBreaksAndLimit) {
  auto single = MakeBox(400, 30);
  single->SetText("ad");
  Focus(*single);
  single->SetCaretPosition(1);
  platform::clipboard::PutUnits(u"b\r\nc");
  EXPECT_TRUE(Press(*single, 'V', 22, false, true));
  EXPECT_EQ(single->GetText(), "abcd");
  EXPECT_EQ(single->GetCaretIndex(), 3);

  auto multi = MakeBox(400, 100, "{ multiline: true }");
  Focus(*multi);
  Press(*multi, 'V', 22, false, true);
  EXPECT_EQ(multi->GetText(), "b\nc");

  auto bytes = MakeBox(400, 30);
  Focus(*bytes);
  platform::clipboard::PutBytes("caf\xC3\xA9");
  Press(*bytes, 'V', 22, false, true);
  EXPECT_EQ(bytes->GetText(), "caf\xC3\xA9") << "8-bit clipboard text is read as UTF-8";

  // The pasted text alone is matched: refused though the result would
  // match, taken though the result does not.
  auto masked = MakeBox(400, 30, "{ input_mask: \"a[0-9]*\" }");
  masked->SetText("a");
  Focus(*masked);
  platform::clipboard::PutUnits(u"12");
  Press(*masked, 'V', 22, false, true);
  EXPECT_EQ(masked->GetText(), "a");
  masked->SetCaretPosition(0);
  platform::clipboard::PutUnits(u"a2");
  Press(*masked, 'V', 22, false, true);
  EXPECT_EQ(masked->GetText(), "a2a");

  auto limited = MakeBox(400, 30, "{ max_chars: 5 }");
  std::vector<std::string> seen;
  auto onChange = libvint::CEventListener::Create("editbox.text_changed", [&](libvint::IEvent* event) {
    seen.emplace_back(static_cast<const char*>(event->GetData()));
  });
  limited->AddEventListener(onChange);
  limited->SetText("abc");
  Focus(*limited);
  platform::clipboard::PutUnits(u"xyz");
  Press(*limited, 'V', 22, false, true);
  EXPECT_EQ(limited->GetText(), "abc");
  EXPECT_EQ(seen, (std::vector<std::string>{"abc"})) << "a paste refused by the limit still notifies";
}

TEST_F(Box, AMegabytePasteDoesNotExhaustTheStack) {
  std::u16string megabyte(1 << 20, u'7');
  for (size_t index = 1000; index < megabyte.size(); index += 1000) megabyte[index] = u'\n';
  platform::clipboard::PutUnits(megabyte);

  auto masked = MakeBox(400, 200, "{ input_mask: \"[0-9\\n]*\", max_chars: 0, multiline: true, autoScroll: true }");
  Focus(*masked);
  EXPECT_TRUE(Press(*masked, 'V', 22, false, true));
  EXPECT_EQ(masked->GetWideText().size(), megabyte.size());
  EXPECT_EQ(masked->GetCaretIndex(), static_cast<int32_t>(megabyte.size()));
  EXPECT_EQ(masked->GetLineCount(), static_cast<int32_t>(megabyte.size() / 1000) + 1);

  auto single = MakeBox(400, 30, "{ input_mask: \"[0-9]*\" }");
  Focus(*single);
  EXPECT_TRUE(Press(*single, 'V', 22, false, true));
  EXPECT_EQ(single->GetText(), "") << "the line feeds do not match the mask";
}

TEST_F(Box, RemovalKeepsWithinTheTextAfterTheLimitCutIt) {
  auto box = MakeBox(400, 30);
  box->SetText("abcdefgh");
  Focus(*box);
  box->SetCaretPosition(8);
  box->SetMaxChars(5);
  EXPECT_EQ(box->GetText(), "abcde");
  EXPECT_EQ(box->GetCaretIndex(), 8) << "the cut does not move the caret";
  Press(*box, kBackspace, 8);
  EXPECT_EQ(box->GetText(), "abcd");
  EXPECT_EQ(box->GetCaretIndex(), 4);
  box->SetText("abcde");
  box->SetMaxChars(2);
  Type(*box, "z");
  EXPECT_EQ(box->GetText(), "ab");
}

// A long seeded run of keys, characters, pastes and presses keeps the text,
// caret and selection consistent with the box's mode, limit and mask.
TEST_F(Box, ARandomRunOfEditsKeepsTheBoxConsistent) {
  struct SMode {
    const char* definition;
    bool multiline;
    int32_t maxChars;
  };
  const SMode modes[] = {
      {"{ max_chars: 12, input_mask: \"[a-c \\n]*\" }", false, 12},
      {"{ multiline: true, wordwrap: true, max_chars: 0, autoScroll: true, align: \"left|top\" }", true, 0},
  };
  const int32_t keys[] = {kBackspace, kDelete, kLeft, kRight, kUp, kDown, kHome, kEnd, kReturn, 'A', 'C', 'V', 'X', 0};
  const char16_t* clips[] = {u"ab", u"a\nb c", u"\r\n", u"cccc cccc cccc", u""};
  std::mt19937 random(20261226);
  for (const SMode& mode : modes) {
    SCOPED_TRACE(mode.definition);
    auto box = MakeBox(90, 60, mode.definition);
    Focus(*box);
    int32_t longest = 0;
    for (int step = 0; step < 600; ++step) {
      const uint32_t roll = random();
      if (roll % 7 == 0) {
        platform::clipboard::PutUnits(clips[roll / 7 % std::size(clips)]);
      } else if (roll % 11 == 0) {
        const int32_t x = static_cast<int32_t>(roll / 11 % 100);
        box->OnTouchBegin(PointerEvent(x, static_cast<int32_t>(roll / 1100 % 60), roll & 0x100));
        box->OnTouchEnd(PointerEvent(x + 7, static_cast<int32_t>(roll / 1100 % 60)));
      } else {
        const int32_t key = keys[roll / 3 % std::size(keys)];
        const char typed = "abc \n"[roll / 5 % 5];
        Press(*box, key == 0 ? 222 : key, key == 0 ? typed : 0, roll & 0x200, (roll & 0xC00) == 0xC00);
      }
      if (!box->IsEditMode()) Focus(*box);
      const int32_t length = static_cast<int32_t>(box->GetWideText().size());
      ASSERT_GE(box->GetCaretIndex(), 0);
      ASSERT_LE(box->GetCaretIndex(), length) << "step " << step;
      ASSERT_GE(std::min(box->GetSelectionStart(), box->GetSelectionEnd()), 0);
      ASSERT_LE(std::max(box->GetSelectionStart(), box->GetSelectionEnd()), length) << "step " << step;
      if (mode.maxChars > 0) {
        ASSERT_LE(length, mode.maxChars);
      }
      if (!mode.multiline) {
        ASSERT_EQ(box->GetWideText().find_first_of(L"\r\n"), std::wstring::npos);
      }
      ASSERT_EQ(box->GetWideText().find(L'\r'), std::wstring::npos);
      longest = std::max(longest, length);
    }
    EXPECT_GT(longest, 3) << "the run edited the text";
  }
}

}  // namespace
}  // namespace editboxtest

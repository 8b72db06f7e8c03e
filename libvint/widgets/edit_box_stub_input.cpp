#include <algorithm>
#include <cstdint>

#include "libvint/core/app.h"
#include "libvint/core/application.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/text_field.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/edit_box_stub.h"

namespace libvint {

namespace {

constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorIBeam = 4;
constexpr int32_t kInputFlagPassword = 1;

enum EVirtualKey : uint8_t {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyShift = 16,
  kKeyEscape = 27,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyDelete = 46,
  kKeyA = 65,
  kKeyC = 67,
  kKeyV = 86,
  kKeyX = 88,
  kKeyF1 = 112,
  kKeyF24 = 135,
};

const CTndVariant& Field(const CTndVariant& record, const char* key) {
  static const CTndVariant kEmpty{};
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) && value ? *value : kEmpty;
}

bool IsPairAt(const TTndString<wchar_t>& text, int32_t first) {
  if (first < 0 || static_cast<size_t>(first) + 1 >= text.size()) return false;
  const auto high = static_cast<uint32_t>(text[static_cast<size_t>(first)]);
  const auto low = static_cast<uint32_t>(text[static_cast<size_t>(first) + 1]);
  return (high & 0xFC00u) == 0xD800u && (low & 0xFC00u) == 0xDC00u;
}

// The index one character on from index, a surrogate pair counting as one.
int32_t StepForward(const TTndString<wchar_t>& text, int32_t index) { return index + (IsPairAt(text, index) ? 2 : 1); }

int32_t StepBack(const TTndString<wchar_t>& text, int32_t index) { return index - (IsPairAt(text, index - 2) ? 2 : 1); }

int64_t IntegerField(const CTndVariant& record, const char* key) {
  const CTndVariant& value = Field(record, key);
  return value.IsNumber() || value.GetType() == CTndVariant::TYPE_BOOL || value.GetType() == CTndVariant::TYPE_STRING
             ? value.ToInt64()
             : 0;
}

}  // namespace

// How one key ends: through the common ending, taken at once, or left to others.
enum class CEditBoxStub::EKeyResult : int32_t { kFinish, kTaken, kRefused };

struct CEditBoxStub::SKeyState {
  bool shift = false;
  bool ctrl = false;
  uint8_t key = 0;
  uint16_t unit = 0;
  int32_t caret = 0;
  int32_t pendingStart = 0;
  int32_t pendingEnd = 0;
  bool changed = false;
  EKeyResult result = EKeyResult::kFinish;

  void Clear() { pendingStart = pendingEnd = 0; }
  void Pending(int32_t start, int32_t end) {
    pendingStart = start;
    pendingEnd = end;
  }
};

void CEditBoxStub::SetFocused(bool focused) {
  if (focused == IsFocused()) return;
  CImage::SetFocused(focused);
  uint32_t message = kMessageFocusLost;
  if (focused) {
    SetEditMode(true);
    IStage* stage = GetStage();
    if (IWindow* window = stage ? stage->GetWindow() : nullptr) window->SetFocusedObject(GetSharedPtr());
    DispatchEventWith("editbox.setFocus", false, nullptr);
    message = kMessageFocusSet;
  } else {
    SetSelection(0, 0, false);
    SetEditMode(false);
    DispatchEventWith("editbox.killFocus", false, nullptr);
  }
  PostMessage(message, CTndVariant());
  Invalidate(true);
}

void CEditBoxStub::SetEditMode(bool on) {
  if (on == m_editMode) return;
  m_editMode = on;
  if (!m_textField) return;
  if (m_showTextNotFitIndicator) {
    m_textFieldInterface->SetShowTextNotFitIndicator(!on);
    RequestLayout();
  }
  if (m_editModeDynamicResize) m_textField->RequestLayout();
  if (!on) {
    SetSelection(0, 0, false);
    SetCaret(0);
    return;
  }
  if (m_text.empty()) {
    STextMeasureRequest request;
    request.width = GetWidth();
    request.height = GetHeight();
    if (m_textFieldInterface->MeasureText("Gg_", request)) {
      m_lineHeight = request.lineHeight;
      m_lineCount = request.lineCount;
      if (m_caret) m_caret->SetHeight(CaretHeight());
    }
  }
  UpdateCaret();
}

bool CEditBoxStub::OnKeyDown(const CTndVariant& record) {
  if (!m_editMode) return false;
  SKeyState state;
  state.shift = Field(record, "shift").ToBool();
  state.ctrl = Field(record, "ctrl").ToBool();
  state.key = static_cast<uint8_t>(IntegerField(record, "key") & 0xFF);
  state.unit = static_cast<uint16_t>(IntegerField(record, "char") & 0xFFFF);
  state.caret = m_caretIndex;
  state.Pending(m_selectionStart, m_selectionEnd);
  state.result = state.ctrl ? HandleCtrlKey(state) : HandlePlainKey(state);
  if (state.result == EKeyResult::kRefused) return false;
  if (state.result == EKeyResult::kFinish) FinishKey(state);
  return true;
}

CEditBoxStub::EKeyResult CEditBoxStub::HandleCtrlKey(SKeyState& state) {
  const bool copyAllowed = m_inputFlag != kInputFlagPassword && HasSelection();
  switch (state.key) {
    case kKeyReturn:
      if (m_multiline) {
        SetFocused(false);
        PostMessage(kMessageReturn, CTndVariant());
      }
      break;
    case kKeyEnd:
      SetCaret(TextLength());
      state.shift ? state.Pending(state.caret, TextLength()) : state.Clear();
      break;
    case kKeyHome:
      SetCaret(0);
      state.shift ? state.Pending(state.caret, 0) : state.Clear();
      break;
    case kKeyA:
      state.Pending(0, TextLength());
      break;
    case kKeyC:
      if (copyAllowed) CopySelection();
      break;
    case kKeyV:
      if (IsEnabled()) Paste(state);
      break;
    case kKeyX:
      if (!copyAllowed) break;
      CopySelection();
      if (IsEnabled()) RemoveSelectionOrChar(state, false);
      break;
    default:
      if (state.unit == 0) return EKeyResult::kRefused;
      InsertChar(state.unit);
      return EKeyResult::kTaken;
  }
  return EKeyResult::kFinish;
}

CEditBoxStub::EKeyResult CEditBoxStub::HandlePlainKey(SKeyState& state) {
  if (std::find(m_keysIgnoreHandling.begin(), m_keysIgnoreHandling.end(), state.key) != m_keysIgnoreHandling.end()) {
    RestartCaretBlink();
    SetFocused(false);
    return EKeyResult::kRefused;
  }
  const int32_t anchor = HasSelection() ? m_selectionStart : state.caret;
  switch (state.key) {
    case kKeyBackspace:
    case kKeyDelete:
      if (IsEnabled() && !m_text.empty()) {
        RemoveSelectionOrChar(state, state.key == kKeyDelete);
        if (state.key == kKeyDelete) RestartCaretBlink();
      }
      break;
    case kKeyTab:
      PostMessage(state.shift ? kMessageShiftTab : kMessageTab, CTndVariant());
      SetFocused(false);
      break;
    case kKeyReturn:
      if (m_multiline) {
        InsertChar(L'\n');
        return EKeyResult::kTaken;
      }
      SetFocused(false);
      PostMessage(kMessageReturn, CTndVariant());
      break;
    case kKeyShift:
      break;
    case kKeyEscape:
      if (m_exitByEscKey) {
        RestartCaretBlink();
        state.Clear();
        SetFocused(false);
      }
      break;
    case kKeyEnd: {
      const int32_t target = IsMultiLineBox() ? GetLastCharOfLine(m_caretLine) : TextLength();
      state.shift ? state.Pending(anchor, target) : state.Clear();
      SetCaret(target);
      RestartCaretBlink();
      break;
    }
    case kKeyHome:
      if (IsMultiLineBox()) {
        const int32_t target = GetFirstCharOfLine(m_caretLine);
        state.shift ? state.Pending(anchor, target) : state.Clear();
        SetCaret(target);
      } else {
        state.shift ? state.Pending(0, state.caret) : state.Clear();
        SetCaret(0);
      }
      RestartCaretBlink();
      break;
    case kKeyLeft:
    case kKeyRight: {
      const bool forward = state.key == kKeyRight;
      const bool canMove = forward ? state.caret < TextLength() : state.caret > 0;
      const int32_t target = forward ? StepForward(m_text, state.caret) : StepBack(m_text, state.caret);
      if (state.shift) {
        if (canMove) state.Pending(anchor, target);
      } else {
        state.Clear();
      }
      if (canMove) SetCaret(target);
      RestartCaretBlink();
      break;
    }
    case kKeyUp:
    case kKeyDown: {
      int32_t target = 0;
      if (!VerticalTarget(state.key == kKeyDown, target)) break;
      state.shift ? state.Pending(anchor, target) : state.Clear();
      SetCaret(target);
      break;
    }
    default:
      if (state.key >= kKeyF1 && state.key <= kKeyF24) break;
      InsertChar(state.unit);
      return EKeyResult::kTaken;
  }
  return EKeyResult::kFinish;
}

bool CEditBoxStub::VerticalTarget(bool down, int32_t& target) {
  if (!IsMultiLineBox() || m_charBoxes.empty()) return false;
  const int32_t boxes = BoxCount();
  if (down ? (m_caretLine >= m_lineCount || m_caretIndex >= boxes) : m_caretLine <= 0) return false;
  // The probe is the caret's column on the middle of the next line, as a
  // point of the box.
  const int32_t fieldX = m_textField ? m_textField->GetX() : 0;
  const int32_t fieldY = m_textField ? m_textField->GetY() : -m_scrollY;
  int32_t x = fieldX;
  if (m_caretIndex < boxes) {
    const CharBox& box = m_charBoxes[static_cast<size_t>(m_caretIndex)];
    x += box.left + ((box.right - box.left) >> 1);
  } else {
    x += m_charBoxes.back().right + 1;
  }
  const int32_t y = fieldY + (down ? (m_caretLine + 1) * m_lineHeight + (m_lineHeight >> 1)
                                   : m_caretLine * m_lineHeight - (m_lineHeight >> 1));
  target = CharIndexAt(x, y);
  return true;
}

void CEditBoxStub::FinishKey(const SKeyState& state) {
  SetSelection(state.pendingStart, state.pendingEnd, false);
  if (state.changed) {
    RefreshText();
    NotifyTextChanged();
    return;
  }
  ScrollToCaret();
  UpdateCaret();
}

void CEditBoxStub::RemoveSelectionOrChar(SKeyState& state, bool forward) {
  // Indices are held within the text: a limit lowered by SetMaxChars can
  // leave the caret past the end.
  const int32_t length = TextLength();
  const int32_t caret = std::min(state.caret, length);
  int32_t from = caret;
  int32_t to = caret;
  if (HasSelection()) {
    from = std::clamp(std::min(m_selectionStart, m_selectionEnd), 0, length);
    to = std::clamp(std::max(m_selectionStart, m_selectionEnd), 0, length);
  } else if (forward) {
    to = std::min(StepForward(m_text, caret), length);
  } else {
    from = std::max(StepBack(m_text, caret), 0);
  }
  TTndString<wchar_t> text = m_text;
  text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
  ReplaceText(text);
  SetCaret(std::min(from, TextLength()));
  state.changed = true;
  state.Clear();
}

void CEditBoxStub::CopySelection() const {
  const int32_t length = TextLength();
  const int32_t from = std::clamp(std::min(m_selectionStart, m_selectionEnd), 0, length);
  const int32_t to = std::clamp(std::max(m_selectionStart, m_selectionEnd), 0, length);
  const TTndString<wchar_t> copied = m_text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  CDevice::GetInstance()->SetClipboardTextW(copied.c_str());
}

void CEditBoxStub::Paste(SKeyState& state) {
  const TTndString<wchar_t> clipboard = CDevice::GetInstance()->GetClipboardText();
  if (clipboard.empty()) return;
  if (!m_inputMask.Matches(TndWideToUtf8(clipboard))) return;
  const TTndString<wchar_t> pasted = StripLineBreaks(clipboard);
  const int32_t length = TextLength();
  int32_t from = std::min(state.caret, length);
  int32_t to = from;
  if (HasSelection()) {
    from = std::clamp(std::min(m_selectionStart, m_selectionEnd), 0, length);
    to = std::clamp(std::max(m_selectionStart, m_selectionEnd), 0, length);
  }
  TTndString<wchar_t> candidate = m_text.substr(0, static_cast<size_t>(from));
  candidate += pasted;
  candidate += m_text.substr(static_cast<size_t>(to));
  if (!Fits(candidate)) return;
  if (m_maxChars == 0 || (m_maxChars > 0 && candidate.size() <= static_cast<size_t>(m_maxChars))) {
    ReplaceText(candidate);
    SetCaret(from + static_cast<int32_t>(pasted.size()));
  }
  state.changed = true;
  state.Clear();
}

void CEditBoxStub::InsertChar(uint16_t unit) {
  if (unit < 32 && !(unit == L'\n' && m_multiline)) return;
  const int32_t length = TextLength();
  int32_t from = std::min(m_caretIndex, length);
  int32_t to = from;
  if (HasSelection()) {
    from = std::clamp(std::min(m_selectionStart, m_selectionEnd), 0, length);
    to = std::clamp(std::max(m_selectionStart, m_selectionEnd), 0, length);
  } else if (m_maxChars != 0 && length >= m_maxChars) {
    return;
  }
  TTndString<wchar_t> candidate = m_text;
  candidate.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), 1, static_cast<wchar_t>(unit));
  if (!m_inputMask.Matches(TndWideToUtf8(candidate))) return;
  if (!Fits(candidate)) return;
  ReplaceText(candidate);
  SetCaret(from + 1);
  RestartCaretBlink();
  SetSelection(0, 0, false);
  RefreshText();
  NotifyTextChanged();
}

SPoint CEditBoxStub::BoxPoint(const CTndVariant& record) const {
  SRect bounds;
  GetBounds(nullptr, bounds);
  return {static_cast<int32_t>(IntegerField(record, "xstage")) - bounds.left,
          static_cast<int32_t>(IntegerField(record, "ystage")) - bounds.top};
}

bool CEditBoxStub::IsScrollBarUsable() const {
  return m_scrollBar && m_scrollBar->IsVisible() && m_scrollBar->IsEnabled() && m_scrollBar->IsTouchable();
}

bool CEditBoxStub::IsInsideScrollBar(const SPoint& boxPoint) const {
  SRect bounds;
  m_scrollBar->GetBounds(this, bounds);
  return bounds.Contains(boxPoint);
}

void CEditBoxStub::SetAppCursor(int32_t kind) const {
  IApp* application = m_application ? m_application : CApp::GetCurrent();
  if (application) application->SetCursor(kind);
}

bool CEditBoxStub::OnTouchBegin(const CTndVariant& record) {
  {
    CTreeLock lock(*this);
    if (!GetStage()) return true;
    const SPoint point = BoxPoint(record);
    if (!IsScrollBarUsable() || !IsInsideScrollBar(point)) {
      SetCaret(CharIndexAt(point.x, point.y));
      if (!m_editMode) {
        RestartCaretBlink();
        if (m_selectAllOnFocusingClick) {
          SelectAll();
          m_focusClickSelectedAll = true;
        } else {
          SetSelection(m_caretIndex, m_caretIndex, false);
        }
        SetFocused(true);
      } else {
        const bool extend = m_mouseSelecting || Field(record, "shift").ToBool();
        SetSelection(extend ? m_selectionStart : m_caretIndex, m_caretIndex, false);
      }
      m_mouseSelecting = true;
      RefreshText();
      ScrollToCaret();
      UpdateCaret();
      return true;
    }
    m_scrollBarDragging = true;
  }
  return m_scrollBar->OnTouchBegin(record);
}

bool CEditBoxStub::OnTouchMove(const CTndVariant& record) {
  CTreeLock lock(*this);
  const SPoint point = BoxPoint(record);
  if (m_scrollBar) {
    const bool usable = IsScrollBarUsable();
    if (usable && m_scrollBarDragging) {
      m_pendingScrollBarMove = record;
      Invalidate(true);
      return true;
    }
    if (usable && IsInsideScrollBar(point)) {
      m_savedCursor = GetCursor();
      SetCursor(kCursorArrow);
      SetAppCursor(kCursorArrow);
      Invalidate(true);
      return true;
    }
    m_scrollBarDragging = false;
  }
  SetCursor(kCursorIBeam);
  m_savedCursor = kCursorIBeam;
  SetAppCursor(kCursorIBeam);
  if (!m_mouseSelecting) return false;
  SetCaret(CharIndexAt(point.x, point.y));
  SetSelection(m_selectionStart, m_caretIndex, false);
  RefreshText();
  ScrollToCaret();
  UpdateCaret();
  Invalidate(true);
  return true;
}

bool CEditBoxStub::OnTouchEnd(const CTndVariant& record) {
  {
    CTreeLock lock(*this);
    const bool forward = m_scrollBarDragging && m_scrollBar && m_scrollBar->IsVisible() && m_scrollBar->IsEnabled();
    m_scrollBarDragging = false;
    if (!forward) {
      if (m_editMode) {
        const SPoint point = BoxPoint(record);
        SetCaret(CharIndexAt(point.x, point.y));
        ScrollToCaret();
        if (m_mouseSelecting && !m_focusClickSelectedAll) SetSelection(m_selectionStart, m_caretIndex, false);
        RefreshText();
        UpdateCaret();
        m_mouseSelecting = false;
        m_focusClickSelectedAll = false;
        SetCursor(kCursorIBeam);
        m_savedCursor = kCursorIBeam;
        SetAppCursor(kCursorIBeam);
      }
      return true;
    }
  }
  return m_scrollBar->OnTouchEnd(record);
}

bool CEditBoxStub::OnMouseEnter(const CTndVariant& record) {
  if (IsScrollBarUsable() && IsInsideScrollBar(BoxPoint(record))) {
    m_savedCursor = GetCursor();
    SetCursor(kCursorArrow);
    SetAppCursor(kCursorArrow);
  }
  return CImage::OnMouseEnter(record);
}

bool CEditBoxStub::OnMouseLeave(const CTndVariant& record) {
  SetCursor(m_savedCursor);
  return CImage::OnMouseLeave(record);
}

bool CEditBoxStub::OnMouseWheel(const CTndVariant& record) {
  if (!IsMultiLineBox()) {
    CImage::OnMouseWheel(record);
    return true;
  }
  const int32_t fieldHeight = m_textField ? m_textField->GetHeight() : 0;
  if (fieldHeight > GetHeight()) {
    const int64_t scrolled =
        static_cast<int64_t>(m_scrollY) - IntegerField(record, "delta") * static_cast<int64_t>(m_lineHeight);
    m_scrollY = static_cast<int32_t>(std::clamp<int64_t>(scrolled, 0, fieldHeight - GetHeight()));
  } else {
    m_scrollY = 0;
  }
  PositionTextField();
  UpdateCaret();
  UpdateScrollBar();
  Invalidate(true);
  return true;
}

}  // namespace libvint

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "libvint/core/rect.h"
#include "libvint/display/image.h"
#include "libvint/widgets/edit_box_input_mask.h"
#include "libvint/widgets/iedit_box.h"

namespace libvint {

class CEventListener;
class CTextField;
class IApp;
class IEvent;
class ITextField;

// The edit box: a one- or multi-line text input over an image background,
// with a prompt shown while it is empty, a blinking caret, a selection,
// clipboard commands, an input mask, a character limit, a password display
// and, for multi-line boxes, an optional vertical scroll bar. The text is
// kept as UTF-16 (every edit works on code units) with a UTF-8 copy. A text
// field owned by the box lays the text out; the box places its caret and
// selection quads over the field's glyph rectangles. Keys are handled only
// in edit mode, which comes with the keyboard focus. Call it with the stage
// locked; the pointer handlers take the stage's lock themselves.
//   std::shared_ptr<CEditBox> box = CEditBox::Create();
//   box->SetFont("fonts/main"); box->SetFontSize(16); box->SetText("10.00");
class CEditBoxStub : public CImage, public IEditBox {
 public:
  // One character's rectangle, relative to the text field's origin.
  struct CharBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
  };

  // Messages the box posts to its window, with the box as sender.
  static constexpr uint32_t kMessageTextChanged = 768;
  static constexpr uint32_t kMessageReturn = 2307;
  static constexpr uint32_t kMessageTab = 2308;
  static constexpr uint32_t kMessageShiftTab = 2309;
  static constexpr uint32_t kMessageFocusSet = 2310;
  static constexpr uint32_t kMessageFocusLost = 2311;
  static constexpr uint32_t kMessageMouseWheel = 522;

  CEditBoxStub();
  ~CEditBoxStub() override;

  // Gaining the focus enters edit mode and makes the box its window's
  // focused object; losing it clears the selection and leaves edit mode.
  // Raises "editbox.setFocus" or "editbox.killFocus" and posts 2310 or 2311.
  void SetFocused(bool focused) override;
  // The image keys, then the edit-box keys in their fixed order (so "text"
  // is applied before "multiline" is read).
  void LoadDefinition(const CTndVariant& record) override;
  // The quad's bounds, stretched over a visible, touchable scroll bar.
  void GetBounds(const IDisplayObject* targetSpace, SRect& bounds) const override;
  // 1 and 2 the box, 3 its IImage, 15 its IEditBox.
  void* QueryKind(int32_t kind) override;
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  // The box's size never depends on its text.
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  // Hands the latest scroll-bar drag move to the scroll bar, once per frame.
  void AdvanceTime(int64_t elapsedMs) override;
  // Background, prompt, selection, text and caret, then the scroll bar.
  void Render(CRenderSupport* renderSupport, float parentAlpha) override;
  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnMouseEnter(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  bool OnMouseWheel(const CTndVariant& record) override;
  // False, doing nothing, outside edit mode.
  bool OnKeyDown(const CTndVariant& record) override;
  // Also gives the box's own parts the stage and registers the box as a
  // timer object.
  void SetStage(CStage* stage) override;
  void RenderAfterChildren(CRenderSupport* renderSupport, float parentAlpha) override;

  const TTndString<char>& GetText() const override { return m_textUtf8; }
  void SetText(const TTndString<char>& text) override;
  const TTndString<char>& GetFont() const override { return m_fontName; }
  void SetFont(const TTndString<char>& fontName) override;
  uint16_t GetFontSize() const override { return m_fontSize; }
  void SetFontSizeText(const TTndString<char>& text) override;
  void SetFontSize(uint16_t size) override;
  const uint32_t& GetTextColor() const override { return m_textColor; }
  void SetTextColor(uint32_t argb) override;
  uint32_t GetAlign() const override { return m_align; }
  void SetAlign(uint32_t align) override;
  const TTndString<char>& GetInputMask() const override { return m_inputMask.GetText(); }
  bool SetInputMask(const TTndString<char>& mask) override;
  const TTndString<char>& GetPromptText() const override { return m_promptText; }
  void SetPromptText(const TTndString<char>& text) override;
  const TTndString<char>& GetPromptFont() const override { return m_promptFontName; }
  void SetPromptFont(const TTndString<char>& fontName) override;
  uint16_t GetPromptFontSize() const override { return m_promptFontSize; }
  void SetPromptFontSizeText(const TTndString<char>& text) override;
  void SetPromptFontSize(uint16_t size) override;
  const uint32_t& GetPromptColor() const override { return m_promptColor; }
  void SetPromptColor(uint32_t argb) override;
  void SetBackgroundTextureByName(const TTndString<char>& name) override;
  void SetBackgroundTexture(const std::shared_ptr<ITexture>& texture) override;
  const TTndString<char>& GetLangIdPrompt() const override { return m_langIdPrompt; }
  void SetLangIdPrompt(const TTndString<char>& langId) override;
  int32_t GetMaxChars() const override { return m_maxChars; }
  void SetMaxChars(int32_t maxChars) override;
  const uint32_t& GetSelectionColor() const override { return m_selectionColor; }
  void SetSelectionColor(uint32_t argb) override;
  bool GetSelectAllOnFocusingClick() const override { return m_selectAllOnFocusingClick; }
  void SetSelectAllOnFocusingClick(bool selectAll) override { m_selectAllOnFocusingClick = selectAll; }
  void SelectAll() override;
  int32_t GetInputMode() const override { return m_inputMode; }
  void SetInputMode(int32_t mode) override;
  int32_t GetInputFlag() const override { return m_inputFlag; }
  void SetInputFlag(int32_t flag) override;
  int32_t GetKeyboardReturn() const override { return m_keyboardReturn; }
  void SetKeyboardReturn(int32_t kind) override { m_keyboardReturn = kind; }
  void SetCaretPosition(int32_t index) override;

  // Stored only: the background is the image's texture.
  virtual const uint32_t& GetBackgroundColor() const { return m_backgroundColor; }
  virtual void SetBackgroundColor(uint32_t argb);
  // Brings the text field, prompt and highlight up to date with the text;
  // the geometry at once when the stage is locked, else at the next layout.
  virtual void RefreshText();
  // The numbers of "input_mode", "input_flag" and "keyboard_return",
  // compared without regard to case; unknown texts give the defaults.
  virtual int32_t ParseInputMode(const TTndString<char>& text);
  virtual int32_t ParseInputFlag(const TTndString<char>& text);
  virtual int32_t ParseKeyboardReturn(const TTndString<char>& text);
  // Types one UTF-16 code unit at the caret, or over the selection, when
  // the limit, the mask and the box's size allow it.
  virtual void InsertChar(uint16_t unit);
  // The selection as two caret indices in either order; lays out the
  // highlight over every selected line.
  virtual void SetSelection(int32_t start, int32_t end, bool force);
  // The caret index for a point relative to the box.
  virtual int32_t CharIndexAt(int32_t x, int32_t y);
  // Never negative; no upper clamp.
  virtual void SetCaret(int32_t index);
  // The caret shows at once and blinks from now: 350 ms on, 350 ms off.
  virtual void RestartCaretBlink();
  // "editbox.text_changed" with the UTF-8 text, then 768 {"text"}.
  virtual void NotifyTextChanged();
  virtual void SetEditMode(bool on);
  // A negative index means the caret.
  virtual int32_t GetLineOfChar(int32_t index);
  virtual int32_t GetFirstCharOfLine(int32_t line);
  // One past the last box on the last line, so that the end can be reached.
  virtual int32_t GetLastCharOfLine(int32_t line);
  virtual int32_t GetLineAtY(int32_t y);
  virtual void RebuildCharBoxes();
  virtual void ScrollToCaret();
  virtual void PositionTextField();
  virtual void UpdateCaret();
  // The listener of the scroll bar's "scrollbar.pos_changed": moves the
  // text by whole lines. Takes the stage's lock.
  virtual void OnScrollBarPosChanged(IEvent* event);
  virtual void UpdateScrollBar();

  bool IsEditMode() const { return m_editMode; }
  bool IsMultiline() const { return m_multiline; }
  bool IsWordWrap() const { return m_wordWrap; }
  bool IsAutoScroll() const { return m_autoScroll; }
  const TTndString<wchar_t>& GetWideText() const { return m_text; }
  int32_t GetCaretIndex() const { return m_caretIndex; }
  int32_t GetSelectionStart() const { return m_selectionStart; }
  int32_t GetSelectionEnd() const { return m_selectionEnd; }
  int32_t GetLineHeight() const { return m_lineHeight; }
  int32_t GetLineCount() const { return m_lineCount; }
  int32_t GetCaretLine() const { return m_caretLine; }
  int32_t GetScrollX() const { return m_scrollX; }
  int32_t GetScrollY() const { return m_scrollY; }
  float GetCursorHeightRelative() const { return m_cursorHeightRelative; }
  const std::vector<CharBox>& GetCharBoxes() const { return m_charBoxes; }
  const std::vector<uint8_t>& GetKeysIgnoreHandling() const { return m_keysIgnoreHandling; }
  // Whether the blink phase shows the caret now (edit mode aside).
  bool IsCaretBlinkOn() const;
  CTextField* GetTextField() const { return m_textField.get(); }
  CTextField* GetPromptField() const { return m_promptField.get(); }
  CQuad* GetSelectionHighlight() const { return m_selectionHighlight.get(); }
  CQuad* GetCaret() const { return m_caret.get(); }
  CDisplayObject* GetScrollBar() const { return m_scrollBar.get(); }
  // The application whose cursor the box sets; the current CApp when none
  // is given.
  void SetApplication(IApp* application) { m_application = application; }

 private:
  // The key being handled: its fields, the pending selection and the
  // change mark; how it ends.
  struct SKeyState;
  enum class EKeyResult : int32_t;
  EKeyResult HandleCtrlKey(SKeyState& state);
  EKeyResult HandlePlainKey(SKeyState& state);
  // The common ending of a key that is taken.
  void FinishKey(const SKeyState& state);
  // Removes the selection, or the character before (after, with forward)
  // the caret.
  void RemoveSelectionOrChar(SKeyState& state, bool forward);
  void CopySelection() const;
  void Paste(SKeyState& state);
  // The caret's target on the line above or below; false when there is none.
  bool VerticalTarget(bool down, int32_t& target);

  void LoadFontSize(const CTndVariant& value, bool prompt);
  void LoadScrollBar(const CTndVariant& record);
  // Every text entering the box loses carriage returns, and line feeds
  // unless the box is multi-line.
  TTndString<wchar_t> StripLineBreaks(const TTndString<wchar_t>& text) const;
  // The fit test of typing and pasting: a box that does not scroll takes
  // no text larger than itself.
  bool Fits(const TTndString<wchar_t>& candidate);
  void ReplaceText(const TTndString<wchar_t>& text);
  // What the text field shows: the text, or one star per code unit.
  TTndString<char> ShownText() const;
  bool IsMultiLineBox() const { return m_multiline || m_wordWrap; }
  bool HasSelection() const { return m_selectionStart != m_selectionEnd; }
  int32_t TextLength() const { return static_cast<int32_t>(m_text.size()); }
  int32_t BoxCount() const { return static_cast<int32_t>(m_charBoxes.size()); }
  void MeasureSpaceWidth();
  void UpdateGeometryNow();

  void BuildMultiLineBoxes(const std::vector<SRect>& glyphs);
  bool IsTopInLine(const CharBox& box, int32_t line) const;
  // The box of the index, or the last box for an index past them; only
  // while there are boxes.
  const CharBox& BoxOrLast(int32_t index) const;
  int32_t LineRight(int32_t line);
  int32_t CharIndexAtSingleLine(int32_t dx) const;
  int32_t CharIndexAtMultiLine(int32_t dx, int32_t dy);
  int32_t CaretHeight() const;
  int32_t CaretY();
  int32_t CaretX() const;
  void LayOutHighlight(int32_t low, int32_t high);

  // The record's stage point relative to the box's bounds.
  SPoint BoxPoint(const CTndVariant& record) const;
  // It exists and is visible, enabled and touchable.
  bool IsScrollBarUsable() const;
  bool IsInsideScrollBar(const SPoint& boxPoint) const;
  void SetAppCursor(int32_t kind) const;

  TTndString<wchar_t> m_text;
  TTndString<char> m_textUtf8;
  TTndString<char> m_promptText;
  TTndString<char> m_fontName;
  TTndString<char> m_promptFontName;
  uint16_t m_fontSize = 0;
  uint16_t m_promptFontSize = 0;
  uint32_t m_textColor = 0xFF000000;
  uint32_t m_promptColor = 0;
  uint32_t m_selectionColor = 0xFF88C3FF;
  uint32_t m_backgroundColor = 0xFFFFFFFF;
  TTndString<char> m_langIdPrompt;
  bool m_editMode = false;
  int32_t m_maxChars = 80;
  uint32_t m_align = 0x42;
  CEditBoxInputMask m_inputMask;
  bool m_useInputMaskForEditOnly = false;
  bool m_multiline = false;
  bool m_wordWrap = false;
  bool m_showTextNotFitIndicator = false;
  bool m_editModeDynamicResize = false;
  float m_cursorHeightRelative = 1.0f;
  bool m_exitByEscKey = false;
  bool m_autoScroll = false;
  int32_t m_scrollX = 0;
  int32_t m_scrollY = 0;
  int32_t m_selectionX = 0;
  int32_t m_selectionY = 0;
  bool m_scrollBarDragging = false;
  CTndVariant m_pendingScrollBarMove;
  std::shared_ptr<CTextField> m_textField;
  ITextField* m_textFieldInterface = nullptr;
  std::shared_ptr<CTextField> m_promptField;
  ITextField* m_promptFieldInterface = nullptr;
  std::shared_ptr<CQuad> m_selectionHighlight;
  std::shared_ptr<CQuad> m_caret;
  std::shared_ptr<CDisplayObject> m_scrollBar;
  std::shared_ptr<CEventListener> m_scrollBarListener;
  int32_t m_inputMode = 6;
  int32_t m_inputFlag = 0;
  int32_t m_keyboardReturn = 0;
  int32_t m_savedCursor = 1;
  int32_t m_selectionStart = 0;
  int32_t m_selectionEnd = 0;
  int32_t m_caretIndex = 0;
  bool m_mouseSelecting = false;
  bool m_selectAllOnFocusingClick = false;
  bool m_focusClickSelectedAll = false;
  int64_t m_caretBlinkStart = 0;
  std::vector<CharBox> m_charBoxes;
  std::vector<uint8_t> m_keysIgnoreHandling;
  int32_t m_lineHeight = 0;
  int32_t m_spaceWidth = 0;
  int32_t m_lineCount = 0;
  int32_t m_caretLine = 0;
  IApp* m_application = nullptr;
};

}  // namespace libvint

#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"

namespace libvint {

class ITexture;

// What application code asks of an edit box (kind 15 of
// CDisplayObject::QueryKind): its text, fonts, colours, prompt, input mask,
// character limit, selection and input mode. Texts are UTF-8; lengths and
// indices count UTF-16 code units. Setters that compare first do nothing
// for the stored value. Call it with the stage locked.
class IEditBox {
 public:
  virtual ~IEditBox() = default;

  virtual const TTndString<char>& GetText() const = 0;
  // A programmatic change: tested against the mask unless the mask is for
  // editing only (a refused text leaves the old one), cut to the limit,
  // line breaks removed as the box's mode says; the caret goes to the end.
  // Sends no change notification.
  virtual void SetText(const TTndString<char>& text) = 0;
  virtual const TTndString<char>& GetFont() const = 0;
  virtual void SetFont(const TTndString<char>& fontName) = 0;
  virtual uint16_t GetFontSize() const = 0;
  // A number with an optional unit suffix; nothing is stored.
  virtual void SetFontSizeText(const TTndString<char>& text) = 0;
  virtual void SetFontSize(uint16_t size) = 0;
  virtual const uint32_t& GetTextColor() const = 0;
  virtual void SetTextColor(uint32_t argb) = 0;
  virtual uint32_t GetAlign() const = 0;
  // The alignment of the prompt and of the text within the box.
  virtual void SetAlign(uint32_t align) = 0;
  virtual const TTndString<char>& GetInputMask() const = 0;
  // False when the mask does not compile; the box then takes any text.
  virtual bool SetInputMask(const TTndString<char>& mask) = 0;
  virtual const TTndString<char>& GetPromptText() const = 0;
  virtual void SetPromptText(const TTndString<char>& text) = 0;
  virtual const TTndString<char>& GetPromptFont() const = 0;
  virtual void SetPromptFont(const TTndString<char>& fontName) = 0;
  virtual uint16_t GetPromptFontSize() const = 0;
  virtual void SetPromptFontSizeText(const TTndString<char>& text) = 0;
  virtual void SetPromptFontSize(uint16_t size) = 0;
  virtual const uint32_t& GetPromptColor() const = 0;
  virtual void SetPromptColor(uint32_t argb) = 0;
  virtual void SetBackgroundTextureByName(const TTndString<char>& name) = 0;
  virtual void SetBackgroundTexture(const std::shared_ptr<ITexture>& texture) = 0;
  virtual const TTndString<char>& GetLangIdPrompt() const = 0;
  // The prompt shows the text of that language id.
  virtual void SetLangIdPrompt(const TTndString<char>& langId) = 0;
  // 0 means no limit; a negative limit refuses every typed or pasted text.
  virtual int32_t GetMaxChars() const = 0;
  // A positive limit below the text's length cuts the text.
  virtual void SetMaxChars(int32_t maxChars) = 0;
  virtual const uint32_t& GetSelectionColor() const = 0;
  virtual void SetSelectionColor(uint32_t argb) = 0;
  virtual bool GetSelectAllOnFocusingClick() const = 0;
  virtual void SetSelectAllOnFocusingClick(bool selectAll) = 0;
  // Selects the whole text; the caret stays.
  virtual void SelectAll() = 0;
  virtual int32_t GetInputMode() const = 0;
  virtual void SetInputMode(int32_t mode) = 0;
  // 1 (password) shows stars and forbids copying.
  virtual int32_t GetInputFlag() const = 0;
  virtual void SetInputFlag(int32_t flag) = 0;
  virtual int32_t GetKeyboardReturn() const = 0;
  virtual void SetKeyboardReturn(int32_t kind) = 0;
  // An empty selection and the caret at the index; a negative index or one
  // beyond the text means the end.
  virtual void SetCaretPosition(int32_t index) = 0;
};

}  // namespace libvint

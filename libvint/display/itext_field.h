#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "libvint/core/rect.h"

namespace libvint {

// What ITextField::MeasureText lays a text out within and reports back: the
// box (width and height; 0 or less leaves that side unbounded) goes in, the
// bounding rectangle of the laid-out lines (relative to the field, all
// edges equal when there is none), the line count and the line height come
// out.
struct STextMeasureRequest {
  int32_t width = 0;
  int32_t height = 0;
  SRect bounds;
  int32_t lineCount = 0;
  int32_t lineHeight = 0;
};

// What callers ask of a text field: its text (plain UTF-8 or a language id
// the localizer resolves), font, size, alignment, colour and the metrics of
// its laid-out text. The text may hold the colour codes "{c1}".."{cN}",
// which switch the following characters to the field's n-th colour, and
// "{d}", which switches back to the text colour. Use it with the stage
// locked, as every display object.
class ITextField {
 public:
  virtual ~ITextField() = default;

  // Shows the text and stops following a language id; empty clears.
  virtual void SetText(const TTndString<char>& text) = 0;
  // The text shown: what SetText last set, or the language id's text.
  virtual const TTndString<char>& GetText() const = 0;
  // Shows the localizer's text of the id and follows language changes;
  // the same id again changes nothing, an empty id clears the text.
  virtual void SetLangIdText(const TTndString<char>& langId) = 0;
  // The id last given; empty when none.
  virtual const TTndString<char>& GetLangIdText() const = 0;
  // The font by its asset id, resolved through the assets manager.
  virtual void SetFont(const TTndString<char>& fontName) = 0;
  virtual const TTndString<char>& GetFont() const = 0;
  // The font size in pixels.
  virtual void SetFontSize(uint16_t size) = 0;
  // The size in pixels as it applies now (a size with a unit resolved).
  virtual uint16_t GetFontSize() const = 0;
  // A number with an optional unit: "vw" and "vh" percent of the viewport's
  // width or height, "pw" and "ph" percent of the parent's; a plain number
  // is pixels. False, changing nothing, when no number leads the text.
  virtual bool SetFontSizeText(const TTndString<char>& text) = 0;
  // The flags of TndParseTextAlign.
  virtual void SetAlign(int32_t align) = 0;
  virtual int32_t GetAlign() const = 0;
  virtual void SetWordWrap(bool wrap) = 0;
  virtual bool IsWordWrap() const = 0;
  // Ends the last line that fits with an ellipsis when the text is cut.
  virtual void SetShowTextNotFitIndicator(bool show) = 0;
  virtual bool IsShowTextNotFitIndicator() const = 0;
  // Packed ARGB; the same as the display object's colour.
  virtual void SetTextColor(uint32_t argb) = 0;
  virtual uint32_t GetTextColor() const = 0;

  // Metrics of the text as laid out in the field's current size: 0, and a
  // rectangle with all edges equal, when there is no text or usable font.
  virtual int32_t GetLineHeight() = 0;
  virtual int32_t GetLineCount() = 0;
  // The laid-out text's rectangle relative to the field (its padding
  // included); right minus left is the text's width.
  virtual SRect GetTextBounds() = 0;
  // Lays the text out with the field's font and settings within the
  // request's box, without changing the field, and fills in the request's
  // results. False for an empty text or a field without a usable font or size.
  virtual bool MeasureText(const TTndString<char>& text, STextMeasureRequest& request) = 0;
};

}  // namespace libvint

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/text_layout.h"
#include "libvint/display/text_metrics_cache.h"
#include "libvint/render/render_quad.h"

namespace libvint {

class CAssetsManager;
class CEventListener;
class CFontFace;
class CGlyphCache;
class CLangLocalizer;
class IVideoDriver;

// A display object that shows a text in a font of the asset set: laid out
// inside its padding (wrapped, aligned, coloured by the colour codes) and
// drawn from a glyph cache shared by the fields of the same font and size.
// Its display-object colour is the text colour. It measures itself around
// its text unless its size is given.
//   std::shared_ptr<CTextField> label = CTextField::Create();
//   label->SetFont("DejaVuSans"); label->SetFontSize(16); label->SetText("Lobby");
class CTextField : public CDisplayObject, public ITextField {
 public:
  // One glyph ready to draw: its quad in the field's space (with the
  // glyph's colour) and the page it samples.
  struct SGlyphQuad {
    TRenderQuad quad;
    std::shared_ptr<ITexture> texture;
  };

  // A new field, object and reference count in one allocation.
  static std::shared_ptr<CTextField> Create();
  // The creator of the definition type "text".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  CTextField() = default;
  ~CTextField() override;

  // kQueryKindTextField gives the ITextField.
  void* QueryKind(int32_t kind) override;

  void SetText(const TTndString<char>& text) override;
  const TTndString<char>& GetText() const override { return m_text; }
  // "text" (a string) besides the display object's properties, so that a
  // key-frame tween's text keys reach the field.
  bool GetProperty(const TTndString<char>& name, CTndVariant& value) const override;
  bool SetProperty(const TTndString<char>& name, const CTndVariant& value) override;
  void SetLangIdText(const TTndString<char>& langId) override;
  const TTndString<char>& GetLangIdText() const override { return m_langId; }
  void SetFont(const TTndString<char>& fontName) override;
  const TTndString<char>& GetFont() const override { return m_fontName; }
  void SetFontSize(uint16_t size) override;
  uint16_t GetFontSize() const override;
  bool SetFontSizeText(const TTndString<char>& text) override;
  void SetAlign(int32_t align) override;
  int32_t GetAlign() const override { return m_align; }
  void SetWordWrap(bool wrap) override;
  bool IsWordWrap() const override { return m_wordWrap; }
  void SetShowTextNotFitIndicator(bool show) override;
  bool IsShowTextNotFitIndicator() const override { return m_showNotFitIndicator; }
  void SetTextColor(uint32_t argb) override { SetColor(argb); }
  uint32_t GetTextColor() const override { return GetColor(); }
  int32_t GetLineHeight() override;
  int32_t GetLineCount() override;
  SRect GetTextBounds() override;
  bool MeasureText(const TTndString<char>& text, STextMeasureRequest& request) override;

  // The colours "{c1}", "{c2}" ... switch to (packed ARGB); a code past the
  // list draws in the text colour.
  void SetTextColors(const std::vector<uint32_t>& colors);
  const std::vector<uint32_t>& GetTextColors() const { return m_textColors; }
  // The laid-out glyphs' rectangles relative to the field, in text order:
  // one per character but line feeds and the spaces a line was wrapped at;
  // a glyph without pixels has zero height. Characters count as the text's
  // UTF-16 units do: one beyond U+FFFF gives its rectangle and then a
  // zero-width one at its right edge.
  std::vector<SRect> GetGlyphRects();
  // Whether the text was cut to fit the field's box.
  bool IsTextNotFit();
  // The face the font name resolves to now; null when it does not.
  std::shared_ptr<CFontFace> GetFontFace();

  // The base keys and "text", "langid_text", "font", "font_size" (a number
  // or a text with a unit), "align" (TndParseTextAlign words or a number),
  // and "text_colors_data" (an array of colours, as TndParseColor reads
  // them); the base's "color" is the text colour.
  void LoadDefinition(const CTndVariant& record) override;
  // Around the text: a side that is not exact takes the text's extent plus
  // padding, wrapping within an AT_MOST width.
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  void OnSizeChanged() override;
  // Batches one quad per glyph with pixels, in the field's program and blending.
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;

 protected:
  // The glyphs of the current layout as quads in the field's space, with
  // their pages uploaded, from the driver's glyph cache; empty when there
  // is nothing to draw. Kept, and valid until the next call.
  const std::vector<SGlyphQuad>& BuildGlyphQuads(IVideoDriver* driver);

 private:
  enum class EFontSizeUnit { kPixels, kViewportWidth, kViewportHeight, kParentWidth, kParentHeight };

  // The layout in the field's current box, made again when stale; null
  // when there is no text or usable font.
  const STextLayoutResult* GetLayout();
  bool LayOut(const TTndString<char>& text, int32_t boxWidth, int32_t boxHeight, int32_t align,
              STextLayoutResult& result);
  STextLayoutRequest MakeRequest(int32_t boxWidth, int32_t boxHeight, int32_t align) const;
  // The text, font or an option changed: lays out and draws again.
  void TextChanged();
  void ShowText(const TTndString<char>& text);
  void ResolveLangId();
  void FollowLanguage(bool follow);
  uint32_t ColorOf(int32_t colorIndex) const;
  SRect ToFieldRect(const SRectF& rect) const;
  // A glyph on a page the cache retires meanwhile still draws this frame.
  void CollectGlyphs(CGlyphCache& cache, const STextLayoutResult& layout, std::vector<SGlyphQuad>& quads);

  TTndString<char> m_text;
  TTndString<char> m_langId;
  TTndString<char> m_fontName;
  std::shared_ptr<CFontFace> m_font;
  // A layout ran while the font was still loading: the field's size waits for it.
  bool m_laidOutWithoutFont = false;
  float m_fontSizeValue = 0.0f;
  EFontSizeUnit m_fontSizeUnit = EFontSizeUnit::kPixels;
  int32_t m_align = 0;
  bool m_wordWrap = false;
  bool m_showNotFitIndicator = false;
  std::vector<uint32_t> m_textColors;
  std::shared_ptr<CEventListener> m_languageListener;

  STextLayoutResult m_layout;
  bool m_layoutValid = false;
  bool m_hasLayout = false;
  int32_t m_layoutWidth = 0;
  int32_t m_layoutHeight = 0;
  uint16_t m_layoutPixelSize = 0;
  std::shared_ptr<CGlyphCache> m_glyphCache;
  CTextMetricsCache m_metrics;

  // What the kept quads were built from: while it all stays, a frame draws
  // them again without looking each glyph up.
  struct SQuadsSource {
    uint64_t layoutRevision = 0;
    const CGlyphCache* cache = nullptr;
    int64_t cacheGeneration = -1;
    uint32_t color = 0;
    int32_t paddingLeft = 0;
    int32_t paddingTop = 0;
    std::vector<uint32_t> textColors;
    bool operator==(const SQuadsSource&) const = default;
  };
  uint64_t m_layoutRevision = 0;
  SQuadsSource m_quadsSource;
  std::vector<SGlyphQuad> m_quads;
};

}  // namespace libvint

#include "libvint/display/text_field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstring>
#include <utility>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/glyph_cache.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/font_face.h"
#include "libvint/render/render_support.h"

namespace libvint {

namespace {

bool EqualsNoCase(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

void PaintVertex(SRenderVertex& vertex, uint32_t argb) {
  vertex.alpha = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
  vertex.red = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  vertex.green = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  vertex.blue = static_cast<float>(argb & 0xFF) / 255.0f;
}

// The driver a field's glyph pages go on: the shared loading driver when
// there is one of the window's kind, whose textures every window draws (as
// the assets' are), so that the windows share one cache of a face and size
// instead of keeping one each; the window's own driver otherwise.
IVideoDriver* GlyphPageDriver(IVideoDriver* window) {
  const CBoss* boss = CBoss::FindInstance();
  IVideoDriver* shared = boss != nullptr ? boss->GetVideoDriver() : nullptr;
  return shared != nullptr && shared->GetType() == window->GetType() ? shared : window;
}

}  // namespace

std::shared_ptr<CTextField> CTextField::Create() { return TndCreate<CTextField>(); }

std::shared_ptr<CDisplayObject> CTextField::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CTextField>(&record);
}

// The localizer holds the listener weakly: letting it go is enough.
CTextField::~CTextField() {
  // The localizer drops released listeners only at its next language load:
  // without this, every field ever shown would stay on its list until then.
  if (m_languageListener) FollowLanguage(false);
}

void* CTextField::QueryKind(int32_t kind) {
  if (kind == kQueryKindTextField) return static_cast<ITextField*>(this);
  return CDisplayObject::QueryKind(kind);
}

void CTextField::SetText(const TTndString<char>& text) {
  FollowLanguage(false);
  m_langId.clear();
  ShowText(text);
}

bool CTextField::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  if (name != "text") return CDisplayObject::GetProperty(name, value);
  value = CTndVariant(m_text);
  return true;
}

bool CTextField::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  if (name != "text") return CDisplayObject::SetProperty(name, value);
  SetText(value.ToString());
  return true;
}

void CTextField::SetLangIdText(const TTndString<char>& langId) {
  if (langId == m_langId) return;
  m_langId = langId;
  if (langId.empty()) {
    FollowLanguage(false);
    ShowText({});
    return;
  }
  FollowLanguage(true);
  ResolveLangId();
}

void CTextField::SetFont(const TTndString<char>& fontName) {
  if (fontName == m_fontName && m_font) return;
  m_fontName = fontName;
  m_font.reset();
  m_glyphCache.reset();
  m_metrics.Clear();
  TextChanged();
}

void CTextField::SetFontSize(uint16_t size) {
  m_fontSizeValue = size;
  m_fontSizeUnit = EFontSizeUnit::kPixels;
  TextChanged();
}

uint16_t CTextField::GetFontSize() const {
  float reference = 100.0f;
  const SSize viewport = GetViewportSize();
  const CDisplayObject* const parent = GetParent();
  switch (m_fontSizeUnit) {
    case EFontSizeUnit::kPixels:
      break;
    case EFontSizeUnit::kViewportWidth:
      reference = static_cast<float>(viewport.width);
      break;
    case EFontSizeUnit::kViewportHeight:
      reference = static_cast<float>(viewport.height);
      break;
    case EFontSizeUnit::kParentWidth:
      reference = parent ? static_cast<float>(parent->GetWidth()) : 0.0f;
      break;
    case EFontSizeUnit::kParentHeight:
      reference = parent ? static_cast<float>(parent->GetHeight()) : 0.0f;
      break;
  }
  return TndClampToInteger<uint16_t>(std::round(m_fontSizeValue * reference / 100.0f));
}

bool CTextField::SetFontSizeText(const TTndString<char>& text) {
  const char* first = text.c_str();
  const char* const last = first + text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(*first))) ++first;
  float value = 0.0f;
  // from_chars reads the "C" locale's form whatever the process locale is.
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || !std::isfinite(value)) return false;
  const char* unit = end;
  while (unit < last && std::isspace(static_cast<unsigned char>(*unit))) ++unit;
  const size_t unitLength = static_cast<size_t>(last - unit);
  static constexpr std::pair<const char*, EFontSizeUnit> kUnits[] = {{"vw", EFontSizeUnit::kViewportWidth},
                                                                     {"vh", EFontSizeUnit::kViewportHeight},
                                                                     {"pw", EFontSizeUnit::kParentWidth},
                                                                     {"ph", EFontSizeUnit::kParentHeight}};
  EFontSizeUnit sizeUnit = EFontSizeUnit::kPixels;
  if (unitLength != 0) {
    const auto found = std::find_if(std::begin(kUnits), std::end(kUnits), [&](const auto& entry) {
      return unitLength == 2 && EqualsNoCase(unit, entry.first, 2);
    });
    if (found == std::end(kUnits)) return false;
    sizeUnit = found->second;
  }
  m_fontSizeValue = std::max(0.0f, value);
  m_fontSizeUnit = sizeUnit;
  TextChanged();
  return true;
}

void CTextField::SetAlign(int32_t align) {
  if (align == m_align) return;
  m_align = align;
  TextChanged();
}

void CTextField::SetWordWrap(bool wrap) {
  if (wrap == m_wordWrap) return;
  m_wordWrap = wrap;
  TextChanged();
}

void CTextField::SetShowTextNotFitIndicator(bool show) {
  if (show == m_showNotFitIndicator) return;
  m_showNotFitIndicator = show;
  TextChanged();
}

int32_t CTextField::GetLineHeight() {
  const STextLayoutResult* const layout = GetLayout();
  return layout ? layout->lineHeight : 0;
}

int32_t CTextField::GetLineCount() {
  const STextLayoutResult* const layout = GetLayout();
  return layout ? layout->lineCount : 0;
}

SRect CTextField::GetTextBounds() {
  const STextLayoutResult* const layout = GetLayout();
  if (!layout) return SRect{GetPaddingLeft(), GetPaddingTop(), GetPaddingLeft(), GetPaddingTop()};
  return ToFieldRect(layout->bounds);
}

bool CTextField::MeasureText(const TTndString<char>& text, STextMeasureRequest& request) {
  STextLayoutResult result;
  request.bounds = SRect{};
  request.lineCount = 0;
  request.lineHeight = 0;
  if (!LayOut(text, request.width, request.height, m_align, result)) return false;
  request.bounds = ToFieldRect(result.bounds);
  request.lineCount = result.lineCount;
  request.lineHeight = result.lineHeight;
  return true;
}

void CTextField::SetTextColors(const std::vector<uint32_t>& colors) {
  m_textColors = colors;
  Invalidate(true);
}

std::vector<SRect> CTextField::GetGlyphRects() {
  std::vector<SRect> rects;
  const STextLayoutResult* const layout = GetLayout();
  if (!layout) return rects;
  rects.reserve(layout->glyphs.size());
  for (const SLaidOutGlyph& glyph : layout->glyphs) {
    const SRect rect = ToFieldRect(glyph.rect);
    rects.push_back(rect);
    // Callers index the rectangles by the wide text's units: the second
    // unit of a surrogate pair sits at the glyph's right edge.
    for (int32_t unit = 1; unit < glyph.units; ++unit) {
      rects.push_back({rect.right, rect.top, rect.right, rect.bottom});
    }
  }
  return rects;
}

bool CTextField::IsTextNotFit() {
  const STextLayoutResult* const layout = GetLayout();
  return layout && layout->notFit;
}

std::shared_ptr<CFontFace> CTextField::GetFontFace() {
  if (m_font || m_fontName.empty()) return m_font;
  CAssetsManager* const assets = TndFindAssetsManager();
  // A font still loading is looked up again at the next layout.
  m_font = assets ? assets->GetFont(m_fontName) : nullptr;
  // A wrap_content box measured without the font is measured again with it.
  if (m_font && std::exchange(m_laidOutWithoutFont, false)) RequestLayout();
  return m_font;
}

void CTextField::LoadDefinition(const CTndVariant& record) {
  CDisplayObject::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "font")) SetFont(value->ToString());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "font_size")) {
    if (value->GetType() == CTndVariant::TYPE_STRING) {
      SetFontSizeText(value->GetStringRef());
    } else {
      SetFontSize(TndClampToInteger<uint16_t>(value->ToFloat()));
    }
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "align")) {
    SetAlign(value->GetType() == CTndVariant::TYPE_STRING ? TndParseTextAlign(value->GetStringRef())
                                                          : value->ToInt32());
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "wordwrap")) SetWordWrap(value->ToBool());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "text_colors_data");
      value && value->GetType() == CTndVariant::TYPE_VECTOR) {
    std::vector<uint32_t> colors;
    for (const TndVariantPtr& color : value->GetVector()) {
      colors.push_back(color ? TndParseColor(*color) : 0);
    }
    SetTextColors(colors);
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "text")) SetText(value->ToString());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "langid_text")) SetLangIdText(value->ToString());
}

void CTextField::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  const int32_t padX = GetPaddingLeft() + GetPaddingRight();
  const int32_t padY = GetPaddingTop() + GetPaddingBottom();
  const int32_t widthMode = MeasureSpec::GetMode(widthSpec);
  // Only a wrapping text depends on the width it may take.
  const int32_t boxWidth =
      m_wordWrap && widthMode != MeasureSpec::UNSPECIFIED ? std::max(1, MeasureSpec::GetSize(widthSpec) - padX) : 0;
  int32_t width = padX;
  int32_t height = padY;
  STextLayoutResult result;
  // Left-aligned and unbounded in height: only the extent matters here.
  if (LayOut(m_text, boxWidth, 0, 0, result)) {
    width += TndClampToInteger<int32_t>(std::ceil(result.bounds.right - result.bounds.left));
    height += result.lineCount * result.lineHeight;
  }
  width = std::max(width, GetMinWidth());
  height = std::max(height, GetMinHeight());
  SetMeasuredDimension(ResolveSize(width, GetMaxWidth(), widthSpec), ResolveSize(height, GetMaxHeight(), heightSpec));
}

void CTextField::OnSizeChanged() { m_layoutValid = false; }

void CTextField::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport) return;
  const std::vector<SGlyphQuad>& quads = BuildGlyphQuads(renderSupport->GetVideoDriver());
  const TTndString<char>& program = GetGPUProgramName();
  for (const SGlyphQuad& glyph : quads) {
    renderSupport->BatchTexturedQuad(glyph.quad, program, glyph.texture.get(), GetBlendFunc(), alpha);
  }
}

const std::vector<CTextField::SGlyphQuad>& CTextField::BuildGlyphQuads(IVideoDriver* driver) {
  const STextLayoutResult* const layout = GetLayout();
  IVideoDriver* const pages = driver ? GlyphPageDriver(driver) : nullptr;
  if (layout && pages && (!m_glyphCache || !m_glyphCache->Serves(m_font.get(), m_layoutPixelSize, pages))) {
    m_glyphCache = CGlyphCache::Get(m_font, m_layoutPixelSize, pages);
  }
  if (!layout || !pages || !m_glyphCache) {
    m_quads.clear();
    m_quadsSource = {};
    return m_quads;
  }
  SQuadsSource source{m_layoutRevision, m_glyphCache.get(), m_glyphCache->GetGeneration(), GetColor(), GetPaddingLeft(),
                      GetPaddingTop(),  m_textColors};
  if (source == m_quadsSource) return m_quads;
  m_quads.clear();
  CollectGlyphs(*m_glyphCache, *layout, m_quads);
  m_glyphCache->Upload();
  // Packing a glyph may have started the cache over: then the next frame builds them again.
  source.cacheGeneration = m_glyphCache->GetGeneration() == source.cacheGeneration ? source.cacheGeneration : -1;
  m_quadsSource = std::move(source);
  return m_quads;
}

const STextLayoutResult* CTextField::GetLayout() {
  const int32_t boxWidth = std::max(0, GetWidth() - GetPaddingLeft() - GetPaddingRight());
  const int32_t boxHeight = std::max(0, GetHeight() - GetPaddingTop() - GetPaddingBottom());
  const uint16_t pixelSize = GetFontSize();
  if (!m_layoutValid || boxWidth != m_layoutWidth || boxHeight != m_layoutHeight || pixelSize != m_layoutPixelSize ||
      (!m_font && !m_fontName.empty())) {
    m_hasLayout = LayOut(m_text, boxWidth, boxHeight, m_align, m_layout);
    ++m_layoutRevision;
    m_layoutValid = true;
    m_layoutWidth = boxWidth;
    m_layoutHeight = boxHeight;
    m_layoutPixelSize = pixelSize;
  }
  return m_hasLayout ? &m_layout : nullptr;
}

bool CTextField::LayOut(const TTndString<char>& text, int32_t boxWidth, int32_t boxHeight, int32_t align,
                        STextLayoutResult& result) {
  const std::shared_ptr<CFontFace> face = GetFontFace();
  if (!face && !m_fontName.empty()) m_laidOutWithoutFont = true;
  if (!face || text.empty()) {
    result = STextLayoutResult{};
    return false;
  }
  return CTextLayout::Layout(*face, GetFontSize(), text, MakeRequest(boxWidth, boxHeight, align), result, &m_metrics);
}

STextLayoutRequest CTextField::MakeRequest(int32_t boxWidth, int32_t boxHeight, int32_t align) const {
  STextLayoutRequest request;
  request.width = boxWidth;
  request.height = boxHeight;
  request.align = align;
  request.wordWrap = m_wordWrap;
  request.showNotFitIndicator = m_showNotFitIndicator;
  return request;
}

void CTextField::TextChanged() {
  m_layoutValid = false;
  RequestLayout();
  Invalidate(true);
}

void CTextField::ShowText(const TTndString<char>& text) {
  if (text == m_text) return;
  m_text = text;
  TextChanged();
}

void CTextField::ResolveLangId() {
  // "[name]:id" names a text of the localizer registered as name (a
  // promotion game's own texts); any other id is the default localizer's.
  const size_t close = m_langId.size() > 3 && m_langId[0] == '[' ? m_langId.find("]:") : TTndString<char>::npos;
  if (close != TTndString<char>::npos && close > 1) {
    CBoss* const boss = CBoss::FindInstance();
    CLangLocalizer* const named = boss ? boss->GetLocalizer(m_langId.substr(1, close - 1).c_str()) : nullptr;
    const TTndString<char> id = m_langId.substr(close + 2);
    if (named != nullptr && named->HasText(id)) {
      ShowText(named->GetText(id, false));
      return;
    }
  }
  CLangLocalizer* const localizer = TndFindLocalizer();
  ShowText(localizer ? localizer->GetText(m_langId, true) : m_langId);
}

void CTextField::FollowLanguage(bool follow) {
  CLangLocalizer* const localizer = TndFindLocalizer();
  if (!follow || !localizer) {
    if (m_languageListener && localizer) localizer->RemoveEventListener(m_languageListener);
    m_languageListener.reset();
    return;
  }
  if (m_languageListener) return;
  std::weak_ptr<CDisplayObject> weakSelf = weak_from_this();
  m_languageListener = CEventListener::Create(CLangLocalizer::kEventLanguageLoaded, [weakSelf](IEvent*) {
    const std::shared_ptr<CDisplayObject> self = weakSelf.lock();
    if (!self) return;
    // Languages load on other threads: the tree changes under its lock only.
    self->Lock();
    auto* const field = static_cast<CTextField*>(self.get());
    if (!field->m_langId.empty()) field->ResolveLangId();
    self->Unlock();
  });
  localizer->AddEventListener(m_languageListener);
}

uint32_t CTextField::ColorOf(int32_t colorIndex) const {
  if (colorIndex <= 0 || static_cast<size_t>(colorIndex) > m_textColors.size()) return GetColor();
  return m_textColors[static_cast<size_t>(colorIndex) - 1];
}

SRect CTextField::ToFieldRect(const SRectF& rect) const {
  const auto x = static_cast<float>(GetPaddingLeft());
  const auto y = static_cast<float>(GetPaddingTop());
  return SRect{
      TndClampToInteger<int32_t>(std::round(rect.left + x)), TndClampToInteger<int32_t>(std::round(rect.top + y)),
      TndClampToInteger<int32_t>(std::round(rect.right + x)), TndClampToInteger<int32_t>(std::round(rect.bottom + y))};
}

void CTextField::CollectGlyphs(CGlyphCache& cache, const STextLayoutResult& layout, std::vector<SGlyphQuad>& quads) {
  const auto padLeft = static_cast<float>(GetPaddingLeft());
  const auto padTop = static_cast<float>(GetPaddingTop());
  for (const SLaidOutGlyph& laidOut : layout.glyphs) {
    if (laidOut.rect.bottom <= laidOut.rect.top) continue;
    SCachedGlyph glyph;
    if (!cache.FindGlyph(laidOut.glyphIndex, glyph) || !glyph.texture) continue;
    // Whole-pixel pen positions keep unscaled glyphs on the texel grid.
    const float left = std::round(laidOut.penX) + padLeft + static_cast<float>(glyph.left);
    const float top = std::round(laidOut.baseline) + padTop - static_cast<float>(glyph.top);
    SGlyphQuad quad;
    quad.quad =
        TndMakeRenderQuad(left, top, left + static_cast<float>(glyph.width), top + static_cast<float>(glyph.height));
    const float us[4] = {glyph.u0, glyph.u1, glyph.u0, glyph.u1};
    const float vs[4] = {glyph.v0, glyph.v0, glyph.v1, glyph.v1};
    const uint32_t color = ColorOf(laidOut.colorIndex);
    for (size_t corner = 0; corner < 4; ++corner) {
      quad.quad[corner].u = us[corner];
      quad.quad[corner].v = vs[corner];
      PaintVertex(quad.quad[corner], color);
    }
    quad.texture = std::move(glyph.texture);
    quads.push_back(std::move(quad));
  }
}

}  // namespace libvint

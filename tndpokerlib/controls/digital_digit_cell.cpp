#include "tndpokerlib/controls/digital_digit_cell.h"

#include <algorithm>
#include <cmath>

#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/tree_lock.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kDigitMasks[10] = {125, 80, 55, 87, 90, 79, 111, 81, 127, 95};

bool IsBar(size_t stick) { return stick <= 2; }

int32_t Rounded(float value) { return static_cast<int32_t>(std::trunc(value + 0.5f)); }

}  // namespace

int32_t TndDigitStickMasks(char character) {
  if (character >= '0' && character <= '9') return kDigitMasks[character - '0'];
  if (character == '-') return 2;
  if (character == '_') return 4;
  if (character == '\0') return 0;
  return -1;
}

CDigitalDigitCell::CDigitalDigitCell() {
  for (auto& stick : m_sticks) {
    stick = std::make_shared<libvint::CImage>();
    stick->SetAdjustViewBounds(true);
  }
}

std::shared_ptr<libvint::CDisplayObject> CDigitalDigitCell::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CDigitalDigitCell>(&record);
}

bool CDigitalDigitCell::SetChar(char character, bool force) {
  const int32_t mask = TndDigitStickMasks(character);
  if (mask < 0) return false;
  if (character == m_character && !force) return true;
  const libvint::CTreeLock lock(*this);
  for (size_t i = 0; i < m_sticks.size(); ++i) {
    const bool lit = (mask & (1 << i)) != 0;
    m_sticks[i]->SetAlpha(lit ? m_onAlpha : m_offAlpha);
    m_sticks[i]->SetColor(lit ? m_highlightColour : GetColor());
  }
  m_character = character;
  Invalidate(true);
  return true;
}

void CDigitalDigitCell::SetStickOffAlpha(float alpha) {
  if (alpha == m_offAlpha) return;
  m_offAlpha = alpha;
  SetChar(m_character, true);
}

void CDigitalDigitCell::SetStickOnAlpha(float alpha) {
  if (alpha == m_onAlpha) return;
  m_onAlpha = alpha;
  SetChar(m_character, true);
}

void CDigitalDigitCell::SetStickHighlightColor(uint32_t argb) {
  if (argb == m_highlightColour) return;
  m_highlightColour = argb;
  SetChar(m_character, true);
}

void CDigitalDigitCell::SetStickOrientation(bool verticalTexture, bool force) {
  if (verticalTexture == m_verticalTexture && !force) return;
  m_verticalTexture = verticalTexture;
  const libvint::CTreeLock lock(*this);
  for (size_t i = 0; i < m_sticks.size(); ++i) {
    libvint::CImage& stick = *m_sticks[i];
    if (IsBar(i)) {
      stick.SetAnchor(verticalTexture ? 0.5f : 0.0f, 0.0f);
      stick.SetRotation(verticalTexture ? -90.0f : 0.0f);
    } else {
      stick.SetAnchor(0.0f, verticalTexture ? 0.0f : 0.5f);
      stick.SetRotation(verticalTexture ? 0.0f : 90.0f);
    }
  }
  Invalidate(true);
}

void CDigitalDigitCell::SetStickTexture(const std::shared_ptr<libvint::ITexture>& texture) {
  const libvint::CTreeLock lock(*this);
  for (const auto& stick : m_sticks) stick->SetTexture(texture);
  Invalidate(true);
}

void CDigitalDigitCell::SetStickTextureName(const TTndString<char>& name) {
  const libvint::CTreeLock lock(*this);
  for (const auto& stick : m_sticks) stick->SetTextureByName(name);
  Invalidate(true);
}

void CDigitalDigitCell::SetZ(int32_t z) {
  for (const auto& stick : m_sticks) stick->SetZ(z);
}

void CDigitalDigitCell::SetDepthTest(bool depthTest) {
  CLayoutBase::SetDepthTest(depthTest);
  for (const auto& stick : m_sticks) stick->SetDepthTest(depthTest);
}

void CDigitalDigitCell::LoadDefinition(const CTndVariant& record) {
  CLayoutBase::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("stickTexture", &value)) SetStickTextureName(value->ToString());
  const bool horizontal = record.TryGet("stickTextureOrientation", &value) && value->ToString() == "horizontal";
  SetStickOrientation(!horizontal, true);
  if (record.TryGet("colorStickHighlight", &value)) SetStickHighlightColor(libvint::TndParseColor(*value));
  if (record.TryGet("alphaStickOff", &value)) SetStickOffAlpha(value->ToFloat());
  if (record.TryGet("alphaStickOn", &value)) SetStickOnAlpha(value->ToFloat());
  if (record.TryGet("digit", &value)) {
    // Range-checked before the addition, so that no value wraps round into a digit.
    const int64_t code = '0' + value->ToInt64();
    if (code >= 0 && code <= 127) SetChar(static_cast<char>(code), false);
  }
}

void CDigitalDigitCell::OnMeasure(int32_t widthSpec, int32_t) {
  const int32_t width = libvint::MeasureSpec::GetSize(widthSpec);
  SetMeasuredDimension(width, 2 * width);
  const std::shared_ptr<libvint::ITexture> texture = m_sticks[0]->GetTexture();
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  if (texture) texture->GetSize(textureWidth, textureHeight);
  if (textureWidth <= 0 || textureHeight <= 0) return;
  // The texture's long side, whichever way it lies.
  const float ratio = m_verticalTexture ? static_cast<float>(textureWidth) / static_cast<float>(textureHeight)
                                        : static_cast<float>(textureHeight) / static_cast<float>(textureWidth);
  const int32_t length = Rounded(static_cast<float>(width) / (ratio + 1.0f));
  const int32_t thickness = Rounded(static_cast<float>(length) * ratio);
  const int32_t stickWidth = m_verticalTexture ? thickness : length;
  const int32_t stickHeight = m_verticalTexture ? length : thickness;
  const int32_t exactWidth = libvint::MeasureSpec::MakeMeasureSpec(stickWidth, libvint::MeasureSpec::EXACTLY);
  const int32_t exactHeight = libvint::MeasureSpec::MakeMeasureSpec(stickHeight, libvint::MeasureSpec::EXACTLY);
  for (const auto& stick : m_sticks) {
    stick->Measure(exactWidth, exactHeight);
    stick->SetSize(stickWidth, stickHeight);
  }
}

void CDigitalDigitCell::StickSides(int32_t& shortSide, int32_t& longSide) const {
  const libvint::CImage& stick = *m_sticks[0];
  shortSide = m_verticalTexture ? stick.GetWidth() : stick.GetHeight();
  longSide = m_verticalTexture ? stick.GetHeight() : stick.GetWidth();
}

void CDigitalDigitCell::OnLayout(bool, int32_t, int32_t, int32_t, int32_t) {
  const libvint::CTreeLock lock(*this);
  int32_t thickness = 0;
  int32_t length = 0;
  StickSides(thickness, length);
  const int32_t half = thickness >> 1;
  const int32_t right = GetMeasuredWidth() - thickness;
  const int32_t places[kStickCount][2] = {{half, half},  {half, half + length}, {half, half + 2 * length}, {0, half},
                                          {right, half}, {0, half + length},    {right, half + length}};
  for (size_t i = 0; i < m_sticks.size(); ++i) m_sticks[i]->SetPosition(places[i][0], places[i][1]);
}

void CDigitalDigitCell::Render(libvint::CRenderSupport* renderSupport, float parentAlpha) {
  if (!IsVisible()) return;
  const float alpha = parentAlpha * GetAlpha();
  for (const auto& stick : m_sticks) RenderChild(stick.get(), renderSupport, alpha);
}

namespace {

void SetDigitCell(CDigitalDigitCell* cell, size_t index, std::string_view text, size_t firstCell, bool force) {
  if (cell == nullptr || index < firstCell) return;
  const size_t at = index - firstCell;
  const char c = at < text.size() && text[at] != ' ' ? text[at] : '\0';
  if (!cell->SetChar(c, force)) cell->SetChar('\0', force);
}

}  // namespace

void TndSetDigitCells(std::span<CDigitalDigitCell* const> cells, std::string_view text, size_t firstCell, bool force) {
  for (size_t i = 0; i < cells.size(); ++i) SetDigitCell(cells[i], i, text, firstCell, force);
}

void TndSetDigitCells(const std::vector<std::shared_ptr<CDigitalDigitCell>>& cells, std::string_view text,
                      size_t firstCell, bool force) {
  for (size_t i = 0; i < cells.size(); ++i) SetDigitCell(cells[i].get(), i, text, firstCell, force);
}

TTndString<char> TndCountdownHoursMinutes(int64_t secondsLeft) {
  constexpr int64_t kLongestShown = 99 * 3600 + 59 * 60;
  secondsLeft = std::clamp<int64_t>(secondsLeft, 0, kLongestShown);
  const int64_t minutes = (secondsLeft + 59) / 60;
  return TTndString<char>::Format("%02d%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
}

}  // namespace tndpokerlib

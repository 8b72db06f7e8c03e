#include "libvint/display/image.h"

#include <algorithm>
#include <cmath>

#include "foundation/record_members.h"
#include "foundation/numeric_cast.h"
#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/layout_base.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/query_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/sub_texture.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"

namespace libvint {

namespace {

// The edges along one axis of a nine-patch of `size` pixels from a texture
// of `textureSize` whose scale range is [first, last): positions and texture
// fractions, three parts with fixed ends (which shrink together when the
// size is smaller than they are), or one part stretched whole when the range
// is empty along this axis. Answers the number of parts.
int32_t PatchEdges(int32_t first, int32_t last, int32_t textureSize, float size, float* positions, float* fractions) {
  const auto whole = static_cast<float>(textureSize);
  if (last <= first) {
    positions[0] = 0.0f;
    positions[1] = size;
    fractions[0] = 0.0f;
    fractions[1] = 1.0f;
    return 1;
  }
  const auto start = static_cast<float>(first);
  const auto end = static_cast<float>(last);
  const float border = start + (whole - end);
  const float shrink = border > size ? size / border : 1.0f;
  const float edges[4] = {0.0f, start * shrink, size - (whole - end) * shrink, size};
  const float texels[4] = {0.0f, start / whole, end / whole, 1.0f};
  for (int32_t i = 0; i < 4; ++i) {
    positions[i] = edges[i];
    fractions[i] = texels[i];
  }
  return 3;
}

bool ReadRect(const CTndVariant& value, SRect& rect) {
  if (value.GetType() != CTndVariant::TYPE_VECTOR || value.Count() != 4) return false;
  const TndVariantVector& items = value.GetVector();
  rect = {items[0]->ToInt32(), items[1]->ToInt32(), items[2]->ToInt32(), items[3]->ToInt32()};
  return true;
}

}  // namespace

std::shared_ptr<CDisplayObject> CImage::CreateFromDefinition(const CTndVariant& record) {
  return TndCreate<CImage>(&record);
}

void* CImage::QueryKind(int32_t kind) {
  if (kind == kQueryKindImage) return static_cast<IImage*>(this);
  return CQuad::QueryKind(kind);
}

std::shared_ptr<ITexture> CImage::GetTexture() const {
  if (m_strongTexture) return m_strongTexture;
  if (std::shared_ptr<ITexture> texture = m_weakTexture.lock()) return texture;
  if (m_textureName.empty()) return {};
  CAssetsManager* const assets = TndFindAssetsManager();
  return assets ? assets->GetTexture(m_textureName) : nullptr;
}

void CImage::SetTexture(const std::shared_ptr<ITexture>& texture) {
  m_textureName.clear();
  // A texture given as an object has no name to come back by, so it is held.
  m_strongTexture = texture;
  m_weakTexture = texture;
  Changed();
}

bool CImage::SetTextureByName(const TTndString<char>& name) {
  if (name.empty()) {
    ClearTexture();
    return true;
  }
  CAssetsManager* const assets = TndFindAssetsManager();
  std::shared_ptr<ITexture> texture = assets ? assets->GetTexture(name) : nullptr;
  if (!texture) {
    // Kept by name: a texture still loading shows once it arrives.
    ClearTexture();
    m_textureName = name;
    return false;
  }
  m_textureName = name;
  m_weakTexture = texture;
  m_strongTexture = m_keepStrongRef ? texture : nullptr;
  Changed();
  return true;
}

void CImage::ClearTexture() {
  m_textureName.clear();
  m_strongTexture.reset();
  m_weakTexture.reset();
  Changed();
}

void CImage::RefreshTexture() {
  const TTndString<char> name = m_textureName;
  ClearTexture();
  if (!name.empty()) SetTextureByName(name);
}

void CImage::SetScaleArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!IsUsableScaleArea(left, top, right, bottom)) return;
  m_scaleArea = {left, top, right, bottom};
  m_hasScaleArea = true;
  Changed();
}

void CImage::SetActiveArea(const SRect& area) {
  if (area == m_activeArea) return;
  m_activeArea = area;
  RequestLayout();
}

bool CImage::HasActiveArea() const {
  return m_activeArea.left != m_activeArea.right || m_activeArea.top != m_activeArea.bottom;
}

SRect CImage::GetActiveAreaBounds() const {
  SRect bounds{0, 0, GetWidth(), GetHeight()};
  const std::shared_ptr<ITexture> texture = GetTexture();
  if (!texture || !HasActiveArea()) return bounds;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  texture->GetSize(textureWidth, textureHeight);
  if (textureWidth <= 0 || textureHeight <= 0) return bounds;
  const double scaleX = static_cast<double>(GetWidth()) / textureWidth;
  const double scaleY = static_cast<double>(GetHeight()) / textureHeight;
  const auto nearest = [](double value) { return TndClampToInteger<int32_t>(std::floor(value + 0.5)); };
  const SRect& area = m_activeArea;
  bounds.left += nearest(scaleX * area.left);
  bounds.top += nearest(scaleY * area.top);
  bounds.right -= nearest(scaleX * (textureWidth - area.right));
  bounds.bottom -= nearest(scaleY * (textureHeight - area.bottom));
  return bounds;
}

void CImage::SetAdjustViewBounds(bool adjust) {
  if (adjust == m_adjustViewBounds) return;
  m_adjustViewBounds = adjust;
  RequestLayout();
}

void CImage::SetFlipTextureU(bool flip) {
  if (flip == m_flipU) return;
  m_flipU = flip;
  RequestLayout();
  Changed();
}

void CImage::SetFlipTextureV(bool flip) {
  if (flip == m_flipV) return;
  m_flipV = flip;
  RequestLayout();
  Changed();
}

void CImage::SetRotateClockwise(bool rotate) {
  if (rotate == m_rotateClockwise) return;
  m_rotateClockwise = rotate;
  if (rotate) m_rotateCounterClockwise = false;
  RequestLayout();
  Changed();
}

void CImage::SetRotateCounterClockwise(bool rotate) {
  if (rotate == m_rotateCounterClockwise) return;
  m_rotateCounterClockwise = rotate;
  if (rotate) m_rotateClockwise = false;
  RequestLayout();
  Changed();
}

void CImage::SetKeepTextureStrongRef(bool keep) {
  m_keepStrongRef = keep;
  // A texture without a name can only be held.
  if (keep || m_textureName.empty()) {
    if (keep && !m_strongTexture) m_strongTexture = m_weakTexture.lock();
    return;
  }
  m_strongTexture.reset();
}

void CImage::SetBWState(bool grey) {
  if (grey == m_grey) return;
  m_grey = grey;
  Invalidate(true);
}

void CImage::SetScaleType(int32_t scaleType) {
  if (scaleType < kScaleFitXY || scaleType > kScaleCenterInside) scaleType = kScaleFitCenter;
  if (scaleType == m_scaleType) return;
  m_scaleType = scaleType;
  Changed();
}

void CImage::LoadDefinition(const CTndVariant& record) {
  CDisplayObject::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "scaletype")) {
    SetScaleType(TndParseScaleType(value->ToString()));
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "adjustViewBounds")) {
    SetAdjustViewBounds(value->ToBool());
  }
  SRect rect;
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "scale_area"); value && ReadRect(*value, rect)) {
    // Written as [x, y, width, height].
    SetScaleArea(rect.left, rect.top, TndClampToInteger<int32_t>(int64_t{rect.left} + rect.right),
                 TndClampToInteger<int32_t>(int64_t{rect.top} + rect.bottom));
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "active_area"); value && ReadRect(*value, rect)) {
    SetActiveArea(rect);
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "flipTextureU")) SetFlipTextureU(value->ToBool());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "flipTextureV")) SetFlipTextureV(value->ToBool());
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "keepTextureStrongRef")) {
    SetKeepTextureStrongRef(value->ToBool());
  }
  if (const CTndVariant* value = TndRecord::MemberPointer(record, "texture")) SetTextureByName(value->ToString());
}

void CImage::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  float pictureWidth = 0.0f;
  float pictureHeight = 0.0f;
  if (!GetPictureSize(pictureWidth, pictureHeight)) {
    CQuad::OnMeasure(widthSpec, heightSpec);
    return;
  }
  const int32_t padX = GetPaddingLeft() + GetPaddingRight();
  const int32_t padY = GetPaddingTop() + GetPaddingBottom();
  int32_t width = TndClampToInteger<int32_t>(pictureWidth) + padX;
  int32_t height = TndClampToInteger<int32_t>(pictureHeight) + padY;
  const bool exactWidth = MeasureSpec::GetMode(widthSpec) == MeasureSpec::EXACTLY;
  const bool exactHeight = MeasureSpec::GetMode(heightSpec) == MeasureSpec::EXACTLY;
  if (m_adjustViewBounds && exactWidth != exactHeight) {
    const float ratio = pictureWidth / pictureHeight;
    if (exactWidth) {
      const auto inner = static_cast<float>(MeasureSpec::GetSize(widthSpec) - padX);
      height = TndClampToInteger<int32_t>(std::round(inner / ratio)) + padY;
    } else {
      const auto inner = static_cast<float>(MeasureSpec::GetSize(heightSpec) - padY);
      width = TndClampToInteger<int32_t>(std::round(inner * ratio)) + padX;
    }
  }
  width = std::max(width, GetMinWidth());
  height = std::max(height, GetMinHeight());
  SetMeasuredDimension(ResolveSize(width, GetMaxWidth(), widthSpec), ResolveSize(height, GetMaxHeight(), heightSpec));
}

void CImage::OnLayout(bool /*changed*/, int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {
  const SRect area = GetActiveAreaBounds();
  const SRect box{area.left + GetPaddingLeft(), area.top + GetPaddingTop(), area.right - GetPaddingRight(),
                  area.bottom - GetPaddingBottom()};
  const int32_t widthSpec = MeasureSpec::MakeMeasureSpec(std::max(box.right - box.left, 0), MeasureSpec::EXACTLY);
  const int32_t heightSpec = MeasureSpec::MakeMeasureSpec(std::max(box.bottom - box.top, 0), MeasureSpec::EXACTLY);
  const SSize viewport = GetViewportSize();
  for (int32_t index = 0; index < GetNumChildren(); ++index) {
    CDisplayObject* const child = GetChildObjectAt(index);
    if (!child->IsVisible()) continue;
    const CLayoutParams& params = *child->GetLayoutParams();
    child->Measure(CLayoutBase::GetChildMeasureSpec(widthSpec, params.m_leftMargin + params.m_rightMargin,
                                                    params.m_layoutWidth, params.m_widthFraction, viewport),
                   CLayoutBase::GetChildMeasureSpec(heightSpec, params.m_topMargin + params.m_bottomMargin,
                                                    params.m_layoutHeight, params.m_heightFraction, viewport));
    CLayoutBase::LayoutChildByGravity(*child, box.left, box.top, box.right, box.bottom, false);
  }
}

const CVertexData2D& CImage::GetPictureVertices() {
  const std::shared_ptr<ITexture> texture = GetTexture();
  m_builtQuads = 0;
  m_vertices.Resize(0);
  if (!texture || GetWidth() <= 0 || GetHeight() <= 0) return m_vertices;
  m_vertices.Resize(9 * 4);
  if (m_hasScaleArea) {
    BuildNinePatch(*texture);
  } else {
    BuildFitted(*texture);
  }
  m_vertices.Resize(m_builtQuads * 4);
  m_vertices.SetColor(GetColor());
  return m_vertices;
}

void CImage::RenderSelf(CRenderSupport* renderSupport, float alpha) {
  if (!renderSupport) return;
  const std::shared_ptr<ITexture> texture = GetTexture();
  if (!texture || !texture->IsValid()) return;
  const CVertexData2D& vertices = GetPictureVertices();
  const TTndString<char> grey{"BWImageShader"};
  const TTndString<char>& program = m_grey ? grey : GetGPUProgramName();
  TRenderQuad quad;
  for (int32_t index = 0; index < vertices.GetNumQuads(); ++index) {
    vertices.GetQuad(index, quad);
    renderSupport->BatchTexturedQuad(quad, program, texture.get(), GetBlendFunc(), alpha);
  }
}

void CImage::AddVerticesEx(CVertexData2D& target, const platform::gpu::SMatrix4& modelView,
                           const platform::gpu::SMatrix4& projection) {
  const CVertexData2D& picture = GetPictureVertices();
  if (picture.GetNumQuads() == 0) {
    CQuad::AddVerticesEx(target, modelView, projection);
    return;
  }
  CVertexData2D corners(picture.GetNumVertices());
  TRenderQuad quad;
  for (int32_t index = 0; index < picture.GetNumQuads(); ++index) {
    picture.GetQuad(index, quad);
    StoreQuad(quad, index, corners);
  }
  corners.CopyTransformedTo(target, projection * modelView);
}

bool CImage::GetPictureSize(float& width, float& height) const {
  const std::shared_ptr<ITexture> texture = GetTexture();
  if (!texture) return false;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  texture->GetSize(textureWidth, textureHeight);
  if (textureWidth <= 0 || textureHeight <= 0) return false;
  const bool turned = m_rotateClockwise || m_rotateCounterClockwise;
  width = static_cast<float>(turned ? textureHeight : textureWidth);
  height = static_cast<float>(turned ? textureWidth : textureHeight);
  return true;
}

void CImage::BuildFitted(const ITexture& texture) {
  float pictureWidth = 0.0f;
  float pictureHeight = 0.0f;
  if (!GetPictureSize(pictureWidth, pictureHeight)) return;
  const auto width = static_cast<float>(GetWidth());
  const auto height = static_cast<float>(GetHeight());
  const float fitX = width / pictureWidth;
  const float fitY = height / pictureHeight;
  float scaleX = std::min(fitX, fitY);
  float scaleY = scaleX;
  float place = 0.5f;
  switch (m_scaleType) {
    case kScaleFitXY:
      scaleX = fitX;
      scaleY = fitY;
      break;
    case kScaleFitStart:
      place = 0.0f;
      break;
    case kScaleFitEnd:
      place = 1.0f;
      break;
    case kScaleCenter:
      scaleX = scaleY = 1.0f;
      break;
    case kScaleCenterCrop:
    case kScaleStartCrop:
    case kScaleEndCrop:
      scaleX = scaleY = std::max(fitX, fitY);
      place = m_scaleType == kScaleStartCrop ? 0.0f : m_scaleType == kScaleEndCrop ? 1.0f : 0.5f;
      break;
    case kScaleCenterInside:
      scaleX = scaleY = std::min(1.0f, std::min(fitX, fitY));
      break;
    default:
      break;
  }
  const float shownWidth = pictureWidth * scaleX;
  const float shownHeight = pictureHeight * scaleY;
  // Whole-pixel placement keeps unscaled pictures sharp.
  const float left = std::round((width - shownWidth) * place);
  const float top = std::round((height - shownHeight) * place);
  // The part of the picture that has pixels and lies inside the object's rectangle.
  float a0 = 0.0f;
  float b0 = 0.0f;
  float a1 = 1.0f;
  float b1 = 1.0f;
  GetContentFractions(texture, a0, b0, a1, b1);
  const float x0 = std::max(left + a0 * shownWidth, 0.0f);
  const float y0 = std::max(top + b0 * shownHeight, 0.0f);
  const float x1 = std::min(left + a1 * shownWidth, width);
  const float y1 = std::min(top + b1 * shownHeight, height);
  if (x1 <= x0 || y1 <= y0) return;
  AddQuad(texture, x0, y0, x1, y1, (x0 - left) / shownWidth, (y0 - top) / shownHeight, (x1 - left) / shownWidth,
          (y1 - top) / shownHeight);
}

void CImage::GetContentFractions(const ITexture& texture, float& a0, float& b0, float& a1, float& b1) const {
  const auto* picture = dynamic_cast<const CSubTexture*>(&texture);
  if (!picture || !picture->IsTrimmed()) return;
  const CSubTexture::SRegion& region = picture->GetRegion();
  const CSubTexture::SFrame& frame = picture->GetFrame();
  if (frame.width <= 0 || frame.height <= 0) return;
  const int32_t regionWidth = picture->IsRotated() ? region.height : region.width;
  const int32_t regionHeight = picture->IsRotated() ? region.width : region.height;
  const auto frameWidth = static_cast<float>(frame.width);
  const auto frameHeight = static_cast<float>(frame.height);
  const float xs[2] = {static_cast<float>(frame.offsetX) / frameWidth,
                       static_cast<float>(frame.offsetX + regionWidth) / frameWidth};
  const float ys[2] = {static_cast<float>(frame.offsetY) / frameHeight,
                       static_cast<float>(frame.offsetY + regionHeight) / frameHeight};
  // The region's corners carried the way the picture is shown: turned, then flipped.
  a0 = b0 = 1.0f;
  a1 = b1 = 0.0f;
  for (const float x : xs) {
    for (const float y : ys) {
      float a = x;
      float b = y;
      if (m_rotateClockwise) {
        a = 1.0f - y;
        b = x;
      } else if (m_rotateCounterClockwise) {
        a = y;
        b = 1.0f - x;
      }
      if (m_flipU) a = 1.0f - a;
      if (m_flipV) b = 1.0f - b;
      a0 = std::min(a0, a);
      a1 = std::max(a1, a);
      b0 = std::min(b0, b);
      b1 = std::max(b1, b);
    }
  }
}

void CImage::BuildNinePatch(const ITexture& texture) {
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  texture.GetSize(textureWidth, textureHeight);
  if (textureWidth <= 0 || textureHeight <= 0) return;
  const SRect area{std::min(m_scaleArea.left, textureWidth), std::min(m_scaleArea.top, textureHeight),
                   std::min(m_scaleArea.right, textureWidth), std::min(m_scaleArea.bottom, textureHeight)};
  float xs[4];
  float as[4];
  float ys[4];
  float bs[4];
  const int32_t columns = PatchEdges(area.left, area.right, textureWidth, static_cast<float>(GetWidth()), xs, as);
  const int32_t rows = PatchEdges(area.top, area.bottom, textureHeight, static_cast<float>(GetHeight()), ys, bs);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      AddQuad(texture, xs[column], ys[row], xs[column + 1], ys[row + 1], as[column], bs[row], as[column + 1],
              bs[row + 1]);
    }
  }
}

void CImage::PictureToTexture(const ITexture& texture, float a, float b, float& u, float& v) const {
  if (m_flipU) a = 1.0f - a;
  if (m_flipV) b = 1.0f - b;
  float x = a;
  float y = b;
  if (m_rotateClockwise) {
    x = b;
    y = 1.0f - a;
  } else if (m_rotateCounterClockwise) {
    x = 1.0f - b;
    y = a;
  }
  platform::gpu::SFloat2 coords{x, y};
  texture.AdjustVertexTexCoords(&coords, 1);
  u = coords.x;
  v = coords.y;
}

void CImage::AddQuad(const ITexture& texture, float left, float top, float right, float bottom, float a0, float b0,
                     float a1, float b1) {
  const int32_t first = m_builtQuads * 4;
  m_vertices.SetQuad(m_builtQuads, left, top, right, bottom);
  const float as[4] = {a0, a1, a0, a1};
  const float bs[4] = {b0, b0, b1, b1};
  for (int32_t corner = 0; corner < 4; ++corner) {
    float u = 0.0f;
    float v = 0.0f;
    PictureToTexture(texture, as[corner], bs[corner], u, v);
    m_vertices.SetTexCoords(first + corner, u, v);
  }
  ++m_builtQuads;
}

}  // namespace libvint

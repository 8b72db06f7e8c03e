#pragma once

#include <cstdint>
#include <memory>

#include "libvint/display/iimage.h"
#include "libvint/display/quad.h"
#include "libvint/display/vertex_data_2d.h"

namespace libvint {

class CAssetsManager;

// Scale types of an image (TndParseScaleType's values): how its picture
// fits the object's rectangle.
enum EScaleType : int32_t {
  kScaleFitXY = 0,
  kScaleFitStart = 1,
  kScaleFitCenter = 2,
  kScaleFitEnd = 3,
  kScaleCenter = 4,
  kScaleCenterCrop = 5,
  kScaleStartCrop = 6,
  kScaleEndCrop = 7,
  kScaleCenterInside = 8,
};

// A display object that shows a texture (a whole texture or an atlas
// picture) over its rectangle, fitted by its scale type, or stretched as a
// nine-patch when it has a scale area. The picture's quads are computed
// from the current size, texture and options each time they are drawn.
//   auto image = std::make_shared<CImage>();
//   image->SetTextureByName("table/felt");
class CImage : public CQuad, public IImage {
 public:
  // The creator of the definition type "image".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  // kQueryKindImage gives the IImage.
  void* QueryKind(int32_t kind) override;

  std::shared_ptr<ITexture> GetTexture() const override;
  void SetTexture(const std::shared_ptr<ITexture>& texture) override;
  bool SetTextureByName(const TTndString<char>& name) override;
  const TTndString<char>& GetTextureName() const override { return m_textureName; }
  void GetTextureName(TTndString<char>& name) const override { name = m_textureName; }
  void ClearTexture() override;
  void ReleaseTexture() override { ClearTexture(); }
  void RefreshTexture() override;
  void SetScaleArea(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  bool HasScaleArea() const { return m_hasScaleArea; }
  // Whether SetScaleArea takes the area: not reversed, and not empty both ways.
  static bool IsUsableScaleArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return left >= 0 && top >= 0 && right >= left && bottom >= top && (right > left || bottom > top);
  }
  // Texture pixels (left, top, right, bottom) of the part of the picture
  // that holds the image's content; a change lays the image out again.
  void SetActiveArea(const SRect& area) override;
  const SRect& GetActiveArea() const override { return m_activeArea; }
  // False when left = right and top = bottom.
  bool HasActiveArea() const;
  // The object's rectangle shrunk by the active area carried from texture
  // pixels onto the object's size, each edge moved by a whole number of
  // pixels (rounded to the nearest); the whole rectangle without a texture
  // or an active area.
  SRect GetActiveAreaBounds() const;
  bool IsAdjustViewBounds() const override { return m_adjustViewBounds; }
  void SetAdjustViewBounds(bool adjust) override;
  bool IsFlipTextureU() const override { return m_flipU; }
  void SetFlipTextureU(bool flip) override;
  bool IsFlipTextureV() const override { return m_flipV; }
  void SetFlipTextureV(bool flip) override;
  bool IsRotateClockwise() const override { return m_rotateClockwise; }
  void SetRotateClockwise(bool rotate) override;
  bool IsRotateCounterClockwise() const override { return m_rotateCounterClockwise; }
  void SetRotateCounterClockwise(bool rotate) override;
  void SetKeepTextureStrongRef(bool keep) override;
  void SetHoldTexture(bool hold) override { SetKeepTextureStrongRef(hold); }
  bool IsKeepTextureStrongRef() const { return m_keepStrongRef; }
  void SetBWState(bool grey) override;
  bool GetBWState() const { return m_grey; }
  int32_t GetScaleType() const { return m_scaleType; }
  void SetScaleType(int32_t scaleType);

  // The base keys and "texture", "scaletype", "adjustViewBounds",
  // "scale_area" ([x, y, width, height] texture pixels), "active_area"
  // ([left, top, right, bottom] texture pixels), "flipTextureU",
  // "flipTextureV" and "keepTextureStrongRef".
  void LoadDefinition(const CTndVariant& record) override;
  // With adjusted view bounds, a side that is not fixed by its spec
  // follows the picture's aspect ratio.
  void OnMeasure(int32_t widthSpec, int32_t heightSpec) override;
  // Measures the visible children in, and places them by their gravity and
  // margins inside, the active area's bounds less the padding.
  void OnLayout(bool changed, int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // The picture's quads in the object's space, texture coordinates in the
  // texture that is bound (an atlas picture's page).
  const CVertexData2D& GetPictureVertices();
  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;
  // The picture's quads, refreshed from the texture with the flips and
  // rotations, each in the display object's vertex corner order; the plain
  // object's quad while there is no picture to show.
  void AddVerticesEx(CVertexData2D& target, const platform::gpu::SMatrix4& modelView,
                     const platform::gpu::SMatrix4& projection) override;

 private:
  // The picture's size as shown (turned by the rotation options).
  bool GetPictureSize(float& width, float& height) const;
  // The part of the shown picture that holds pixels, as fractions of its
  // width and height: all of it but for a trimmed atlas picture.
  void GetContentFractions(const ITexture& texture, float& a0, float& b0, float& a1, float& b1) const;
  void BuildFitted(const ITexture& texture);
  void BuildNinePatch(const ITexture& texture);
  // Texture coordinates of a point of the shown picture given as fractions
  // (0-1) of its width and height.
  void PictureToTexture(const ITexture& texture, float a, float b, float& u, float& v) const;
  void AddQuad(const ITexture& texture, float left, float top, float right, float bottom, float a0, float b0, float a1,
               float b1);
  // A texture or option changed: redraws.
  void Changed() { Invalidate(true); }

  TTndString<char> m_textureName;
  std::shared_ptr<ITexture> m_strongTexture;
  std::weak_ptr<ITexture> m_weakTexture;
  bool m_keepStrongRef = true;
  int32_t m_scaleType = kScaleFitCenter;
  bool m_hasScaleArea = false;
  SRect m_scaleArea;
  SRect m_activeArea;
  bool m_adjustViewBounds = false;
  bool m_flipU = false;
  bool m_flipV = false;
  bool m_rotateClockwise = false;
  bool m_rotateCounterClockwise = false;
  bool m_grey = false;
  CVertexData2D m_vertices;
  int32_t m_builtQuads = 0;
};

}  // namespace libvint

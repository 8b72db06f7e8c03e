#pragma once

#include <memory>

#include "foundation/string.h"
#include "libvint/core/rect.h"

namespace libvint {

class ITexture;

// What callers ask of an image: its texture (by object or by asset name),
// the nine-patch scale area, the active area and the drawing options.
class IImage {
 public:
  virtual ~IImage() = default;

  // Empty when the image shows nothing.
  virtual std::shared_ptr<ITexture> GetTexture() const = 0;
  // Null clears the texture and its name.
  virtual void SetTexture(const std::shared_ptr<ITexture>& texture) = 0;
  // Resolves a texture id, alias or atlas picture through the assets
  // manager; an empty name clears. False when the name is not empty and
  // nothing answers to it yet: the image shows nothing until a texture of
  // that name is loaded.
  virtual bool SetTextureByName(const TTndString<char>& name) = 0;
  virtual const TTndString<char>& GetTextureName() const = 0;
  // GetTextureName into `name`.
  virtual void GetTextureName(TTndString<char>& name) const = 0;
  // Drops the name and the texture.
  virtual void ClearTexture() = 0;
  // The same as ClearTexture.
  virtual void ReleaseTexture() = 0;
  // Drops the texture, then resolves the name again when one was set (an
  // image shown by name picks up the asset loaded under it now; one without
  // a name stays empty).
  virtual void RefreshTexture() = 0;
  // Texture pixels of the nine-patch's stretched middle; a rectangle that
  // is reversed or empty both ways is ignored. Empty one way (a zero-width
  // or zero-height range) stretches that way as a whole: a zero-width area
  // keeps only the top and bottom borders (a vertical-only nine-patch).
  virtual void SetScaleArea(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void SetActiveArea(const SRect& area) = 0;
  virtual const SRect& GetActiveArea() const = 0;
  virtual bool IsAdjustViewBounds() const = 0;
  virtual void SetAdjustViewBounds(bool adjust) = 0;
  virtual bool IsFlipTextureU() const = 0;
  virtual void SetFlipTextureU(bool flip) = 0;
  virtual bool IsFlipTextureV() const = 0;
  virtual void SetFlipTextureV(bool flip) = 0;
  // A change of a flip or a turn lays the image out again and redraws it;
  // setting the value it has changes nothing. A quarter turn either way;
  // setting one clears the other.
  virtual bool IsRotateClockwise() const = 0;
  virtual void SetRotateClockwise(bool rotate) = 0;
  virtual bool IsRotateCounterClockwise() const = 0;
  virtual void SetRotateCounterClockwise(bool rotate) = 0;
  // With the strong reference the image keeps its texture alive; without
  // it, it holds it weakly and resolves its name again once it is gone.
  virtual void SetKeepTextureStrongRef(bool keep) = 0;
  // The same as SetKeepTextureStrongRef.
  virtual void SetHoldTexture(bool hold) = 0;
  // Draws the picture in grey.
  virtual void SetBWState(bool grey) = 0;
};

}  // namespace libvint

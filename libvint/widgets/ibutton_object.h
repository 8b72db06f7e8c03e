#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"

namespace libvint {

class ITexture;

// A 24-bit RGB colour (0xRRGGBB) that a setter stores as opaque.
struct SRgbColor {
  uint32_t rgb = 0;
};

// What application code sets on a push button (kind 4 of
// CDisplayObject::QueryKind): the texture of each look, the pressed and
// hover scale and fade, the tints and the sounds of a press and a release.
// Setters given the value already held change nothing; those that change
// the look apply it at once. Call them with the stage locked or from a
// window's message thread.
class IButtonObject {
 public:
  virtual ~IButtonObject() = default;

  // The by-name setters look the texture up in the engine's assets manager
  // (none for an empty or unknown name) and do nothing without one.
  virtual void SetTextureByName(const TTndString<char>& name) = 0;
  // Textures are compared by identity.
  virtual void SetTexture(const std::shared_ptr<ITexture>& texture) = 0;
  virtual void SetDownTextureByName(const TTndString<char>& name) = 0;
  virtual void SetDownTexture(const std::shared_ptr<ITexture>& texture) = 0;
  virtual void SetDisabledTextureByName(const TTndString<char>& name) = 0;
  virtual void SetDisabledTexture(const std::shared_ptr<ITexture>& texture) = 0;
  virtual void SetOverTextureByName(const TTndString<char>& name) = 0;
  virtual void SetOverTexture(const std::shared_ptr<ITexture>& texture) = 0;
  virtual void SetSelectedTextureByName(const TTndString<char>& name) = 0;
  virtual void SetSelectedTexture(const std::shared_ptr<ITexture>& texture) = 0;
  virtual void SetSelectedOverTextureByName(const TTndString<char>& name) = 0;
  virtual void SetSelectedOverTexture(const std::shared_ptr<ITexture>& texture) = 0;
  // A value for the caller's own use; the button never reads it.
  virtual void SetUserValue(int32_t value) = 0;
  virtual void SetDisabledAlpha(float alpha) = 0;
  virtual void SetDownScale(float scale) = 0;
  virtual void SetDownAlpha(float alpha) = 0;
  virtual void SetOverScale(float scale) = 0;
  virtual void SetDownColor(SRgbColor color) = 0;
  virtual void SetDownColor(uint32_t argb) = 0;
  // Leaves the selected-over tint as it is.
  virtual void SetOverColor(SRgbColor color) = 0;
  virtual void SetOverColor(uint32_t argb) = 0;
  virtual void SetDisabledColor(SRgbColor color) = 0;
  virtual void SetDisabledColor(uint32_t argb) = 0;
  virtual const TTndString<char>& GetDownSoundId() const = 0;
  // The sound played at a press; empty plays none.
  virtual void SetDownSoundId(const TTndString<char>& id) = 0;
  virtual const TTndString<char>& GetUpSoundId() const = 0;
  // The sound played at a release inside the touch area; empty plays none.
  virtual void SetUpSoundId(const TTndString<char>& id) = 0;
};

}  // namespace libvint

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "foundation/string.h"

namespace libvint {

class CRenderSupport;
class IGPUBufferObject;
class IGPUProgram;
class ITexture;
class IVideoDriver;

// The base of the fragment filters: a display object with a filter is drawn
// by the filter instead of by itself. The filter renders the object into a
// texture, runs its passes over it with the filter programs and draws the
// result as one quad with its own GPU program. The result is kept and drawn
// again each frame until Invalidate (or a changed parameter or size) asks
// for a fresh rendering. Render runs on the render thread; the setters and
// Invalidate may be called from any thread and take the filter's mutex.
//   filter->Render(support, width, height, alpha,
//                  [&](CRenderSupport& s) { object->RenderSelf(&s, 1.0f); });
class CFragmentFilter {
 public:
  // Draws the object, width x height in its own coordinates, at full alpha
  // into the texture the filter works on.
  using TDrawObject = std::function<void(CRenderSupport&)>;

  virtual ~CFragmentFilter();
  CFragmentFilter(const CFragmentFilter&) = delete;
  CFragmentFilter& operator=(const CFragmentFilter&) = delete;

  // Draws the object through the filter into the render support's batch at
  // the current model-view, with the alpha. Nothing for an empty size.
  void Render(CRenderSupport& support, float width, float height, float alpha, const TDrawObject& drawObject);
  // Drops the kept result, so that the next Render renders the object afresh.
  void Invalidate();

  // The program the result is drawn with, "ShaderSprite2D" at first.
  void SetGPUProgramName(const TTndString<char>& name);
  TTndString<char> GetGPUProgramName() const;
  // Texture pixels per object unit (0.01-4, 1 at first); lower is cheaper and softer.
  void SetResolution(float resolution);
  float GetResolution() const;

 protected:
  explicit CFragmentFilter(float resolution);

  // How far the result reaches beyond the object on each side, in object
  // units. Called under the filter's mutex.
  virtual float GetMargin() const = 0;
  // Turns the object's picture into the texture to draw: the picture
  // itself, one of the pass textures, or null to draw nothing. Called under
  // the filter's mutex.
  virtual ITexture* Process(CRenderSupport& support, ITexture* picture) = 0;

  // Whether Process gives premultiplied colour (true here), drawn with
  // CRenderSupport::kPremultipliedBlendFunc, or straight colour, drawn with
  // the default blending. The picture itself is premultiplied.
  virtual bool IsResultPremultiplied() const { return true; }
  // A render texture of the picture's size kept with the picture; null when
  // the driver cannot make one.
  ITexture* GetPassTexture(CRenderSupport& support, size_t index);
  // Draws `source` over the whole of `target` with a filter program (the
  // 20-byte filter vertex), replacing what it held; `setUniforms` writes the
  // program's uniforms. False when the program or a buffer is missing.
  bool DrawPass(CRenderSupport& support, std::string_view programName, ITexture* source, ITexture* target,
                const std::function<void(IGPUProgram&)>& setUniforms);
  // Separable Gaussian blur of `source` by the amounts (object units) along
  // x and y, in passes of at most one texel of spread each, ping-ponging
  // between the pass textures `first` and `first + 1`. Returns the blurred
  // texture (`source` for no blur), null when a pass could not be drawn.
  ITexture* Blur(CRenderSupport& support, ITexture* source, float amountX, float amountY, size_t first);
  // The resolution, for Process and GetMargin (which hold the mutex already).
  float CurrentResolution() const { return m_resolution; }
  // The value, or 0 for a negative one or NaN.
  static float NonNegative(float value) { return value > 0.0f ? value : 0.0f; }
  // Width and height of the picture in texels.
  int32_t GetPictureWidth() const { return m_pictureWidth; }
  int32_t GetPictureHeight() const { return m_pictureHeight; }
  // The picture's size in object units, margins included.
  float GetPictureUnitsWidth() const;
  float GetPictureUnitsHeight() const;

  // Guards every parameter and the kept result; recursive, so that an object
  // whose drawing invalidates its own filter does not wait on itself.
  mutable std::recursive_mutex m_mutex;
  bool m_cacheValid = false;

 private:
  static constexpr size_t kMaxPassTextures = 4;

  bool EnsurePicture(CRenderSupport& support, int32_t width, int32_t height);
  void Rebuild(CRenderSupport& support, float margin, const TDrawObject& drawObject);

  TTndString<char> m_programName{"ShaderSprite2D"};
  float m_resolution = 1.0f;
  IVideoDriver* m_driver = nullptr;
  int32_t m_pictureWidth = 0;
  int32_t m_pictureHeight = 0;
  float m_objectWidth = 0.0f;
  float m_objectHeight = 0.0f;
  std::shared_ptr<ITexture> m_picture;
  std::array<std::shared_ptr<ITexture>, kMaxPassTextures> m_passTextures;
  ITexture* m_output = nullptr;
  std::shared_ptr<IGPUBufferObject> m_passQuad;
};

}  // namespace libvint

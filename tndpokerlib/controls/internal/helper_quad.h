#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gpu/vector.h"
#include "tndpokerlib/controls/poker_control_programs.h"

namespace libvint {
class CDisplayObject;
class CRenderSupport;
class IGPUBufferObject;
class IGPUProgram;
class ITexture;
class IVideoDriver;
}  // namespace libvint

namespace tndpokerlib {

// The one quad the avatar and the circular bars draw with their own
// program: the object's vertices in clip space with fixed helper points, in
// a dynamic vertex buffer of its own. The control owns it and draws on the
// render thread; the driver is the one of the first draw.
class CTndHelperQuad {
 public:
  using THelperPoints = std::array<platform::gpu::SFloat2, 4>;
  // Sets the program's uniforms between Begin and Apply.
  using TUniforms = std::function<void(libvint::IGPUProgram& program)>;

  // Corners in the display object's vertex order: bottom-left, bottom-right,
  // top-left, top-right.
  explicit CTndHelperQuad(const THelperPoints& helpers);
  // Hands the buffer to the driver's release queue.
  ~CTndHelperQuad();
  CTndHelperQuad(const CTndHelperQuad&) = delete;
  CTndHelperQuad& operator=(const CTndHelperQuad&) = delete;

  // The program of the name on the render support's driver, looked up until
  // found; null while the driver has none.
  libvint::IGPUProgram* FindProgram(libvint::CRenderSupport& support, const char* name);
  // Draws the object's first quad (AddVerticesEx in the support's current
  // space) with vertex alphas times `alpha`, the texture (null: none) on unit
  // 0, blending source alpha over one minus source alpha. False when the
  // program, the buffer or the quad is missing. Counts one draw call.
  bool Draw(libvint::CRenderSupport& support, libvint::CDisplayObject& object, libvint::IGPUProgram& program,
            libvint::ITexture* texture, float alpha, const TUniforms& uniforms);
  // The vertices of the last draw.
  const std::array<STndHelperVertex, 4>& GetVertices() const { return m_vertices; }

 private:
  std::array<STndHelperVertex, 4> m_vertices{};
  libvint::IVideoDriver* m_driver = nullptr;
  libvint::IGPUProgram* m_program = nullptr;
  std::shared_ptr<libvint::IGPUBufferObject> m_buffer;
};

}  // namespace tndpokerlib

#include "tndpokerlib/controls/internal/helper_quad.h"

#include "libvint/display/display_object.h"
#include "libvint/display/vertex_data_2d.h"
#include "libvint/render/gpu_buffer_object.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/render_support.h"
#include "libvint/render/video_driver.h"
#include "libvint/render/video_driver_liveness.h"

namespace tndpokerlib {

CTndHelperQuad::CTndHelperQuad(const THelperPoints& helpers) {
  for (size_t corner = 0; corner < m_vertices.size(); ++corner) m_vertices[corner].helper = helpers[corner];
}

CTndHelperQuad::~CTndHelperQuad() {
  libvint::TndUseLiveVideoDriver(m_driver, [this](libvint::IVideoDriver& driver) { driver.ReleaseBuffer(m_buffer); });
}

libvint::IGPUProgram* CTndHelperQuad::FindProgram(libvint::CRenderSupport& support, const char* name) {
  if (!m_driver) m_driver = support.GetVideoDriver();
  if (!m_program && m_driver) m_program = m_driver->GetGPUProgram(name);
  return m_program;
}

bool CTndHelperQuad::Draw(libvint::CRenderSupport& support, libvint::CDisplayObject& object,
                          libvint::IGPUProgram& program, libvint::ITexture* texture, float alpha,
                          const TUniforms& uniforms) {
  if (!m_driver) return false;
  libvint::CVertexData2D corners;
  object.AddVerticesEx(corners, support.GetModelViewMatrix(), support.GetProjectionMatrix() * support.GetViewMatrix());
  if (corners.GetNumVertices() < 4) return false;
  for (int32_t corner = 0; corner < 4; ++corner) {
    const libvint::SRenderVertex vertex = corners.GetVertex(corner);
    STndHelperVertex& out = m_vertices[static_cast<size_t>(corner)];
    out.position = {vertex.x, vertex.y, 0.0f};
    out.colour = {vertex.red, vertex.green, vertex.blue, alpha != 1.0f ? vertex.alpha * alpha : vertex.alpha};
    out.uv = {vertex.u, vertex.v};
  }
  if (!m_buffer) {
    m_buffer = m_driver->CreateBuffer(libvint::kGPUBufferVertex, libvint::kGPUBufferDynamic, m_vertices.data(),
                                      sizeof(m_vertices), sizeof(STndHelperVertex), 0);
  }
  const std::shared_ptr<libvint::IGPUBufferObject>& indices = support.GetQuadIndexBuffer();
  if (!m_buffer || !indices) return false;
  program.Begin();
  m_buffer->Bind();
  m_buffer->Update(m_vertices.data(), sizeof(m_vertices));
  indices->Bind();
  if (texture) m_driver->SetTexture(0, texture);
  m_driver->SetBlendFactors(770, 771);
  if (uniforms) uniforms(program);
  program.Apply();
  m_driver->DrawIndexed(6);
  support.AddDrawCalls(1);
  m_buffer->Unbind();
  indices->Unbind();
  m_driver->SetTexture(0, nullptr);
  program.End();
  return true;
}

}  // namespace tndpokerlib

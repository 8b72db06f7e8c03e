#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/variant.h"
#include "libvint/display/layout_base.h"
#include "platform/gpu/builtin_program_io.h"

namespace libvint {
class IGPUBufferObject;
class IGPUProgram;
class IVideoDriver;
}  // namespace libvint

// A line graph of a series of values over a straight median line, drawn as
// one line list through "ShaderColorMVP" above what was batched before it.
// The points run from the bottom-left corner, one per value at equal steps,
// scaled so that the largest of the median and the values touches the top.
// Made by definitions as "mediangraph"; fed by its page. Setters run on the
// window message thread and rendering on the render thread, both with the
// stage locked; the dirty flag is exchanged atomically so that no change is
// lost. Geometry is rebuilt only when data or size change; a fade only
// recolours, in the same vertex buffer.
//   graph->SetGraphData({1.0f, 2.0f, 3.0f});
//   graph->SetMedianValue(2.0f);
class CGameLabMedianGraphCtrl : public libvint::CLayoutBase {
 public:
  // Servers send lists of any length; the line list stays bounded.
  static constexpr size_t kMaxPoints = 4096;

  CGameLabMedianGraphCtrl() = default;
  ~CGameLabMedianGraphCtrl() override;
  CGameLabMedianGraphCtrl(const CGameLabMedianGraphCtrl&) = delete;
  CGameLabMedianGraphCtrl& operator=(const CGameLabMedianGraphCtrl&) = delete;

  static std::shared_ptr<libvint::CDisplayObject> Create(const CTndVariant& record);

  // The layout's keys, then "colorMedianLine", "colorRealAverageValue",
  // "colorGraphData", "showRealAverageValueLine" and "lineThickness".
  void LoadDefinition(const CTndVariant& record) override;
  void OnSizeChanged() override;
  // The layout's background, then the graph.
  void RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) override;

  float GetMedianValue() const { return m_median; }
  void SetMedianValue(float value);
  // Fewer than two values store none. Kept, not drawn: lines are one pixel
  // wide and there is no average line.
  void SetRealAverageValues(const std::vector<float>& values);
  void SetGraphData(const std::vector<float>& values);

  uint32_t GetMedianColor() const { return m_medianColour; }
  uint32_t GetGraphColor() const { return m_graphColour; }
  uint32_t GetRealAverageColor() const { return m_realAverageColour; }
  float GetLineThickness() const { return m_lineThickness; }
  bool IsRealAverageLineShown() const { return m_showRealAverage; }
  const std::vector<float>& GetRealAverageValues() const { return m_realAverages; }
  const std::vector<platform::gpu::SSpriteVertex>& GetVertices() const { return m_vertices; }
  const libvint::IGPUBufferObject* GetVertexBuffer() const { return m_buffer.get(); }

  // The positions of the kept values: every value that is no NaN, thinned
  // to evenly spaced ones (the last always among them) beyond kMaxPoints.
  static std::vector<size_t> KeptPoints(const std::vector<float>& values);

 private:
  void Rebuild(float alpha);
  void Recolour(float alpha);
  void Draw(libvint::CRenderSupport& support);

  uint32_t m_medianColour = 0x0DFFFFFF;
  uint32_t m_realAverageColour = 0xFFFF0000;
  uint32_t m_graphColour = 0xFF3AAA35;
  float m_lineThickness = 1.0f;
  bool m_showRealAverage = false;
  float m_median = 0.0f;
  std::vector<float> m_realAverages;
  std::vector<float> m_values;
  std::vector<platform::gpu::SSpriteVertex> m_vertices;
  float m_lastAlpha = -1.0f;
  bool m_rebuilt = false;
  bool m_recoloured = false;
  std::atomic<bool> m_dirty{true};
  libvint::IVideoDriver* m_driver = nullptr;
  libvint::IGPUProgram* m_program = nullptr;
  std::shared_ptr<libvint::IGPUBufferObject> m_buffer;
};

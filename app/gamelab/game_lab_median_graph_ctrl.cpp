#include "app/gamelab/game_lab_median_graph_ctrl.h"

#include <algorithm>
#include <cmath>

#include "libvint/display/create.h"
#include "libvint/display/display_helpers.h"
#include "libvint/render/gpu_buffer_object.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/render_support.h"
#include "libvint/render/video_driver.h"

namespace {

using platform::gpu::SFloat4;
using platform::gpu::SSpriteVertex;

constexpr const char* kProgramName = "ShaderColorMVP";
constexpr uint32_t kStride = sizeof(SSpriteVertex);
constexpr int32_t kFloatType = 0;
constexpr size_t kMedianVertices = 2;

SFloat4 Colour(uint32_t argb, float alpha) {
  const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f; };
  return {channel(16), channel(8), channel(0), channel(24) * alpha};
}

SSpriteVertex Vertex(float x, float y, const SFloat4& colour) {
  SSpriteVertex vertex;
  vertex.position = {x, y, 0.0f};
  vertex.colour = colour;
  vertex.uv = {0.0f, 0.0f};
  return vertex;
}

}  // namespace

CGameLabMedianGraphCtrl::~CGameLabMedianGraphCtrl() {
  if (m_driver != nullptr && m_buffer) m_driver->ReleaseBuffer(m_buffer);
}

std::shared_ptr<libvint::CDisplayObject> CGameLabMedianGraphCtrl::Create(const CTndVariant& record) {
  return libvint::TndCreate<CGameLabMedianGraphCtrl>(&record);
}

void CGameLabMedianGraphCtrl::LoadDefinition(const CTndVariant& record) {
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  CLayoutBase::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("colorMedianLine", &value)) m_medianColour = libvint::TndParseColor(*value);
  if (record.TryGet("colorRealAverageValue", &value)) m_realAverageColour = libvint::TndParseColor(*value);
  if (record.TryGet("colorGraphData", &value)) m_graphColour = libvint::TndParseColor(*value);
  if (record.TryGet("showRealAverageValueLine", &value)) m_showRealAverage = value->ToBool();
  if (record.TryGet("lineThickness", &value)) m_lineThickness = value->ToFloat();
  m_dirty.store(true);
}

void CGameLabMedianGraphCtrl::OnSizeChanged() {
  CLayoutBase::OnSizeChanged();
  m_dirty.store(true);
}

void CGameLabMedianGraphCtrl::SetMedianValue(float value) {
  if (value == m_median) return;
  m_median = value;
  m_dirty.store(true);
}

void CGameLabMedianGraphCtrl::SetRealAverageValues(const std::vector<float>& values) {
  m_realAverages = values.size() < 2 ? std::vector<float>() : values;
  m_dirty.store(true);
}

void CGameLabMedianGraphCtrl::SetGraphData(const std::vector<float>& values) {
  m_values = values;
  m_dirty.store(true);
}

std::vector<size_t> CGameLabMedianGraphCtrl::KeptPoints(const std::vector<float>& values) {
  std::vector<size_t> numbers;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!std::isnan(values[i])) numbers.push_back(i);
  }
  if (numbers.size() <= kMaxPoints) return numbers;
  std::vector<size_t> kept(kMaxPoints);
  const size_t last = numbers.size() - 1;
  for (size_t i = 0; i < kMaxPoints; ++i) kept[i] = numbers[i * last / (kMaxPoints - 1)];
  return kept;
}

void CGameLabMedianGraphCtrl::RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) {
  CLayoutBase::RenderSelf(renderSupport, alpha);
  if (renderSupport == nullptr || alpha <= 0.0f) return;
  m_rebuilt = false;
  m_recoloured = false;
  if (m_dirty.exchange(false)) {
    Rebuild(alpha);
  } else if (alpha != m_lastAlpha) {
    Recolour(alpha);
  }
  if (m_vertices.empty()) return;
  Draw(*renderSupport);
}

// The scale is the largest of the median and every value, so that no point
// lies above the top; a scale that is not above 0 or not finite draws nothing.
void CGameLabMedianGraphCtrl::Rebuild(float alpha) {
  m_vertices.clear();
  m_lastAlpha = alpha;
  m_rebuilt = true;
  const std::vector<size_t> kept = KeptPoints(m_values);
  if (kept.empty()) return;
  float scale = m_median;
  for (const size_t i : kept) scale = std::max(scale, m_values[i]);
  if (!(scale > 0.0f) || !std::isfinite(scale)) return;
  const auto width = static_cast<float>(GetWidth());
  const auto height = static_cast<float>(GetHeight());
  const auto rowOf = [&](float value) { return std::clamp((scale - value) * height / scale, 0.0f, height); };
  const SFloat4 graph = Colour(m_graphColour, alpha);
  const float step = width / static_cast<float>(kept.size());
  m_vertices.reserve(2 * kept.size() + kMedianVertices);
  float x = 0.0f;
  float y = height;
  for (const size_t i : kept) {
    m_vertices.push_back(Vertex(x, y, graph));
    x += step;
    y = rowOf(m_values[i]);
    m_vertices.push_back(Vertex(x, y, graph));
  }
  const SFloat4 median = Colour(m_medianColour, alpha);
  m_vertices.push_back(Vertex(0.0f, height, median));
  m_vertices.push_back(Vertex(width, rowOf(m_median), median));
}

void CGameLabMedianGraphCtrl::Recolour(float alpha) {
  m_lastAlpha = alpha;
  m_recoloured = true;
  const size_t graphVertices = m_vertices.size() >= kMedianVertices ? m_vertices.size() - kMedianVertices : 0;
  const float graph = Colour(m_graphColour, alpha).w;
  const float median = Colour(m_medianColour, alpha).w;
  for (size_t i = 0; i < m_vertices.size(); ++i) m_vertices[i].colour.w = i < graphVertices ? graph : median;
}

void CGameLabMedianGraphCtrl::Draw(libvint::CRenderSupport& support) {
  support.FlushBatch();
  if (m_driver == nullptr) m_driver = support.GetVideoDriver();
  if (m_driver == nullptr) return;
  if (m_program == nullptr) m_program = m_driver->GetGPUProgram(kProgramName);
  if (m_program == nullptr) return;
  const auto count = static_cast<uint32_t>(m_vertices.size());
  // A fade rewrites the colours into the same buffer; new geometry gets a new one.
  if (m_buffer && m_recoloured && !m_rebuilt && !m_buffer->Update(m_vertices.data(), count * kStride)) m_rebuilt = true;
  if (m_buffer && m_rebuilt) m_driver->ReleaseBuffer(m_buffer);
  if (!m_buffer) {
    m_buffer = m_driver->CreateBuffer(libvint::kGPUBufferVertex, libvint::kGPUBufferDynamic, m_vertices.data(),
                                      count * kStride, kStride, 0);
  }
  if (!m_buffer) return;
  m_program->Use();
  m_buffer->Bind();
  m_driver->SetBlendFunc(GetBlendFunc());
  m_program->SetUniformMatrix("VRC_MMatrix", 1, false, &support.GetModelMatrix().registers[0].x);
  m_program->SetUniformMatrix("VRC_VMatrix", 1, false, &support.GetViewMatrix().registers[0].x);
  m_program->SetUniformMatrix("VRC_PMatrix", 1, false, &support.GetProjectionMatrix().registers[0].x);
  m_program->SetVertexAttribute("a_position", 3, kFloatType, false, static_cast<int32_t>(kStride), 0);
  m_program->SetVertexAttribute("a_color", 4, kFloatType, false, static_cast<int32_t>(kStride), 12);
  m_program->Commit();
  m_driver->DrawLines(0, count);
  m_buffer->Unbind();
  m_program->Finish();
  support.AddDrawCalls(1);
}

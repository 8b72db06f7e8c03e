#include "libvint/render/driver_gpu_program.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "libvint/render/internal/driver_bindings.h"
#include "platform/gpu/cpu_program_tag.h"

namespace libvint {

namespace {

constexpr size_t kMatrixFloats = 16;

// The program name a stage's bytecode tags; nothing for other bytecode.
std::optional<std::string> TaggedProgramName(const std::vector<uint8_t>& bytecode, platform::gpu::EShaderStage stage) {
  const std::string prefix = platform::gpu::CpuProgramTag(stage, "");
  const std::string tag(bytecode.begin(), bytecode.end());
  if (tag.size() <= prefix.size() || tag.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  return tag.substr(prefix.size());
}

// The bytes the elements take packed one after another.
uint32_t PackedVertexSize(const std::vector<SGPUInputElement>& elements) {
  uint32_t size = 0;
  for (const SGPUInputElement& element : elements) size += static_cast<uint32_t>(element.byteSize);
  return size;
}

void WriteInto(std::vector<uint8_t>& buffer, const SGPUUniform* uniform, const void* bytes, size_t byteSize) {
  const size_t written = std::min(byteSize, static_cast<size_t>(uniform->byteSize));
  std::memcpy(buffer.data() + uniform->byteOffset, bytes, written);
}

}  // namespace

std::unique_ptr<CDriverGPUProgram> CDriverGPUProgram::Create(const CGPUProgramDefinition& definition,
                                                             const platform::gpu::CCpuProgramTable& table,
                                                             SDriverBindings* bindings) {
  std::optional<CGPUProgramLayout> layout = CGPUProgramLayout::Parse(definition.GetLayout());
  if (!layout) return nullptr;
  const auto vertexName = TaggedProgramName(definition.GetVertexShaderBytecode(), platform::gpu::EShaderStage::Vertex);
  const auto pixelName = TaggedProgramName(definition.GetPixelShaderBytecode(), platform::gpu::EShaderStage::Pixel);
  if (!vertexName || vertexName != pixelName) return nullptr;
  const platform::gpu::SCpuProgram* cpuProgram = table.Find(*vertexName);
  if (!cpuProgram || PackedVertexSize(layout->GetInputElements()) != cpuProgram->vertexSize) {
    return nullptr;
  }
  auto program = std::unique_ptr<CDriverGPUProgram>(new CDriverGPUProgram(cpuProgram, std::move(*layout), bindings));
  program->m_samplersMaxCount = definition.GetSamplersMaxCount();
  return program;
}

CDriverGPUProgram::CDriverGPUProgram(const platform::gpu::SCpuProgram* cpuProgram, CGPUProgramLayout layout,
                                     SDriverBindings* bindings)
    : m_cpuProgram(cpuProgram),
      m_layout(std::move(layout)),
      m_bindings(bindings),
      m_vertexConstants(static_cast<size_t>(m_layout.GetVertexConstants().byteSize), 0),
      m_pixelConstants(static_cast<size_t>(m_layout.GetPixelConstants().byteSize), 0),
      m_appliedVertexConstants(m_vertexConstants),
      m_appliedPixelConstants(m_pixelConstants) {
  int32_t packedOffset = 0;
  for (const SGPUInputElement& element : m_layout.GetInputElements()) {
    m_vertexExtent = std::max(m_vertexExtent, static_cast<uint32_t>(element.byteOffset + element.byteSize));
    if (element.byteOffset != packedOffset) m_gathersVertices = true;
    packedOffset += element.byteSize;
  }
}

void CDriverGPUProgram::Begin() {
  m_bindings->program = this;
  m_bindings->programApplied = false;
}

void CDriverGPUProgram::Apply() {
  m_appliedVertexConstants = m_vertexConstants;
  m_appliedPixelConstants = m_pixelConstants;
  if (m_bindings->program == this) m_bindings->programApplied = true;
}

void CDriverGPUProgram::End() {
  if (m_bindings->program != this) return;
  m_bindings->program = nullptr;
  m_bindings->programApplied = false;
}

int32_t CDriverGPUProgram::SetUniformFloat(std::string_view name, float value) {
  return WriteUniform(name, &value, sizeof(value));
}

int32_t CDriverGPUProgram::SetUniformVector4(std::string_view name, const float* values) {
  if (!values) return -1;
  return WriteUniform(name, values, 4 * sizeof(float));
}

int32_t CDriverGPUProgram::SetUniformInts(std::string_view name, const int32_t* values, int32_t count) {
  if (!values || count <= 0) return -1;
  return WriteUniform(name, values, static_cast<size_t>(count) * sizeof(int32_t));
}

int32_t CDriverGPUProgram::SetUniformMatrix(std::string_view name, int32_t count, bool transpose, const float* values) {
  if (!values || count <= 0) return -1;
  const size_t floats = static_cast<size_t>(count) * kMatrixFloats;
  if (!transpose) return WriteUniform(name, values, floats * sizeof(float));
  std::vector<float> columns(floats);
  for (size_t first = 0; first < floats; first += kMatrixFloats) {
    for (size_t row = 0; row < 4; ++row) {
      for (size_t column = 0; column < 4; ++column) {
        columns[first + column * 4 + row] = values[first + row * 4 + column];
      }
    }
  }
  return WriteUniform(name, columns.data(), floats * sizeof(float));
}

void CDriverGPUProgram::SetVertexAttribute(std::string_view name, int32_t components, int32_t type, int32_t stride,
                                           int32_t offset) {
  SetVertexAttribute(name, components, type, false, stride, offset);
}

void CDriverGPUProgram::SetVertexAttribute(std::string_view /*name*/, int32_t /*components*/, int32_t /*type*/,
                                           bool /*normalized*/, int32_t /*stride*/, int32_t /*offset*/) {}

std::span<const uint8_t> CDriverGPUProgram::AssembleVertices(std::span<const uint8_t> bytes, uint32_t stride,
                                                             std::vector<uint8_t>& scratch,
                                                             uint32_t& assembledStride) const {
  if (!m_gathersVertices) {
    assembledStride = stride;
    return bytes;
  }
  assembledStride = m_cpuProgram->vertexSize;
  const size_t vertexCount = stride == 0 ? 0 : bytes.size() / stride;
  scratch.resize(vertexCount * assembledStride);
  for (size_t vertex = 0; vertex < vertexCount; ++vertex) {
    const uint8_t* from = bytes.data() + vertex * stride;
    uint8_t* to = scratch.data() + vertex * assembledStride;
    for (const SGPUInputElement& element : m_layout.GetInputElements()) {
      std::memcpy(to, from + element.byteOffset, static_cast<size_t>(element.byteSize));
      to += element.byteSize;
    }
  }
  return scratch;
}

int32_t CDriverGPUProgram::WriteUniform(std::string_view name, const void* bytes, size_t byteSize) {
  const SGPUUniform* vertexUniform = m_layout.GetVertexConstants().Find(name);
  const SGPUUniform* pixelUniform = m_layout.GetPixelConstants().Find(name);
  if (vertexUniform) WriteInto(m_vertexConstants, vertexUniform, bytes, byteSize);
  if (pixelUniform) WriteInto(m_pixelConstants, pixelUniform, bytes, byteSize);
  return vertexUniform || pixelUniform ? 0 : -1;
}

}  // namespace libvint

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "libvint/render/gpu_program.h"
#include "libvint/render/gpu_program_definition.h"
#include "libvint/render/gpu_program_layout.h"
#include "platform/gpu/cpu_program_table.h"

namespace libvint {

struct SDriverBindings;

// The programs the video drivers prepare: a definition's layout text joined
// to the software device's CPU program that its bytecode names. The
// bytecode of both stages is a CPU program tag ("tnd-cpu:vs:<name>",
// "tnd-cpu:ps:<name>") naming one program of the table. The CPU program
// reads its vertex as the "vs_input" elements packed one after another in
// their order; the program gathers each element from its offset in the
// caller's vertices, or passes them through when every element already sits
// at its packed place. Owned by its driver; render thread only.
class CDriverGPUProgram : public IGPUProgram {
 public:
  // Null when the layout text cannot be read, the two stages do not name one
  // program of the table, or the "vs_input" elements do not add up to that
  // program's vertex.
  static std::unique_ptr<CDriverGPUProgram> Create(const CGPUProgramDefinition& definition,
                                                   const platform::gpu::CCpuProgramTable& table,
                                                   SDriverBindings* bindings);

  void Begin() override;
  void Use() override { Begin(); }
  void Apply() override;
  void Commit() override { Apply(); }
  void End() override;
  void Finish() override { End(); }

  int32_t SetUniformFloat(std::string_view name, float value) override;
  int32_t SetUniformVector4(std::string_view name, const float* values) override;
  int32_t SetUniformInts(std::string_view name, const int32_t* values, int32_t count) override;
  int32_t SetUniformMatrix(std::string_view name, int32_t count, bool transpose, const float* values) override;
  void SetVertexAttribute(std::string_view name, int32_t components, int32_t type, int32_t stride,
                          int32_t offset) override;
  void SetVertexAttribute(std::string_view name, int32_t components, int32_t type, bool normalized, int32_t stride,
                          int32_t offset) override;

  int32_t GetSamplersMaxCount() const override { return m_samplersMaxCount; }

  const platform::gpu::SCpuProgram& GetCpuProgram() const { return *m_cpuProgram; }
  const CGPUProgramLayout& GetLayout() const { return m_layout; }
  // The constants as the last Apply handed them on.
  const std::vector<uint8_t>& GetAppliedVertexConstants() const { return m_appliedVertexConstants; }
  const std::vector<uint8_t>& GetAppliedPixelConstants() const { return m_appliedPixelConstants; }
  // The bytes of each caller's vertex the layout reads: a vertex buffer's
  // stride must be at least this.
  uint32_t GetVertexExtent() const { return m_vertexExtent; }

  // The whole vertices of `bytes` (`stride` apart) as the CPU program reads
  // them, GetCpuProgram().vertexSize apart: `bytes` itself when no element
  // moves, else gathered into `scratch`. `assembledStride` receives the
  // stride of the result.
  std::span<const uint8_t> AssembleVertices(std::span<const uint8_t> bytes, uint32_t stride,
                                            std::vector<uint8_t>& scratch, uint32_t& assembledStride) const;

 private:
  CDriverGPUProgram(const platform::gpu::SCpuProgram* cpuProgram, CGPUProgramLayout layout, SDriverBindings* bindings);

  // Writes the bytes, cut to the variable's size, wherever the name is declared.
  int32_t WriteUniform(std::string_view name, const void* bytes, size_t byteSize);

  const platform::gpu::SCpuProgram* const m_cpuProgram;
  const CGPUProgramLayout m_layout;
  SDriverBindings* const m_bindings;
  uint32_t m_vertexExtent = 0;
  bool m_gathersVertices = false;
  int32_t m_samplersMaxCount = -1;
  std::vector<uint8_t> m_vertexConstants;
  std::vector<uint8_t> m_pixelConstants;
  std::vector<uint8_t> m_appliedVertexConstants;
  std::vector<uint8_t> m_appliedPixelConstants;
};

}  // namespace libvint

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/string.h"

namespace libvint {

// One row of "vs_input": where the input assembler finds one element of a vertex.
struct SGPUInputElement {
  TTndString<char> semantic;
  int32_t semanticIndex = 0;
  int32_t format = 0;  // DXGI format code
  int32_t byteOffset = 0;
  int32_t byteSize = 0;  // of the format
};

// One variable of a constant buffer at its packed place.
struct SGPUUniform {
  TTndString<char> name;
  int32_t byteOffset = 0;
  int32_t byteSize = 0;
};

// The variables of one constant buffer and its size, a whole number of
// 16-byte registers (0 when the program declares no buffer).
struct SGPUConstantBufferLayout {
  std::vector<SGPUUniform> uniforms;
  int32_t byteSize = 0;

  // Null for a name the buffer does not declare (names are case-sensitive).
  const SGPUUniform* Find(std::string_view name) const;
};

// What a program definition's layout text says: the vertex input layout of
// "vs_input" and the constant buffers of "vs_cbuffer" and "ps_cbuffer", whose
// [name, size, count] rows are placed by the constant-buffer packing (a
// variable that would straddle a 16-byte register starts the next one).
//   std::optional<CGPUProgramLayout> layout = CGPUProgramLayout::Parse(definition.GetLayout());
class CGPUProgramLayout {
 public:
  // Nothing for text that is not a JSON object, a row that is not of the
  // shape above, a format other than the float formats 2, 6, 16 and 41, an
  // input slot or class other than 0, or a buffer beyond 64 KiB.
  static std::optional<CGPUProgramLayout> Parse(const TTndString<char>& text);

  const std::vector<SGPUInputElement>& GetInputElements() const { return m_inputElements; }
  const SGPUConstantBufferLayout& GetVertexConstants() const { return m_vertexConstants; }
  const SGPUConstantBufferLayout& GetPixelConstants() const { return m_pixelConstants; }

 private:
  std::vector<SGPUInputElement> m_inputElements;
  SGPUConstantBufferLayout m_vertexConstants;
  SGPUConstantBufferLayout m_pixelConstants;
};

}  // namespace libvint

#pragma once

#include <cstdint>
#include <string_view>

namespace libvint {

// A GPU program a video driver prepared from a registered definition, found
// by name with IVideoDriver::GetGPUProgram and owned by that driver. Callers
// drive it on the render thread in this order: Begin, bind buffers and
// textures, set uniforms, Apply, draw, unbind, End. Uniforms are written by
// name into the program's constant buffers at the places its layout text
// gives; Apply hands what was written to the draws that follow.
//   program->Begin(); program->SetUniformFloat("u_ratio", 0.5f); program->Apply();
//   driver->DrawIndexed(6); program->End();
class IGPUProgram {
 public:
  virtual ~IGPUProgram() = default;

  // Makes the program the one the driver's draws run.
  virtual void Begin() = 0;
  virtual void Use() = 0;  // the same as Begin
  // Binds the program's input layout and hands the uniform values written so
  // far to the draws; a draw after Begin without Apply draws nothing.
  virtual void Apply() = 0;
  virtual void Commit() = 0;  // the same as Apply
  // Takes the program off the driver when it is the current one.
  virtual void End() = 0;
  virtual void Finish() = 0;  // the same as End

  // Each setter writes the values (32-bit floats or integers, stored as
  // given) at the variable's place in whichever constant buffers declare the
  // name, cut to the variable's size, and answers 0; -1, writing nothing, for
  // a name no constant buffer declares (samplers included: they sit in fixed
  // units) or missing values.
  virtual int32_t SetUniformFloat(std::string_view name, float value) = 0;
  virtual int32_t SetUniformVector4(std::string_view name, const float* values) = 0;
  virtual int32_t SetUniformInts(std::string_view name, const int32_t* values, int32_t count) = 0;
  // `count` 4x4 matrices of 16 floats, column by column as the values come
  // unless `transpose` is set, in which case the values come row by row.
  virtual int32_t SetUniformMatrix(std::string_view name, int32_t count, bool transpose, const float* values) = 0;

  // The texture units the program reads, from its definition as the driver
  // prepared it (-1 when the definition gives none).
  virtual int32_t GetSamplersMaxCount() const = 0;

  // Vertex attributes come from the definition's "vs_input", so naming them
  // changes nothing on these drivers.
  virtual void SetVertexAttribute(std::string_view name, int32_t components, int32_t type, int32_t stride,
                                  int32_t offset) = 0;
  virtual void SetVertexAttribute(std::string_view name, int32_t components, int32_t type, bool normalized,
                                  int32_t stride, int32_t offset) = 0;
};

}  // namespace libvint

#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"

namespace libvint {

// The definition of one GPU program as it is registered: its name, the
// compiled vertex and pixel stages (or their source texts), the lowest profile
// and the driver types it is meant for, how many samplers it may use and its
// layout text (JSON with "vs_input", "vs_cbuffer" and "ps_cbuffer"). Shared
// through std::shared_ptr between the registry and the drivers that prepare
// programs from it; a driver marks it prepared, and changing what a program is
// made from clears that mark.
//   auto definition = std::make_shared<CGPUProgramDefinition>();
//   definition->SetName("ShaderQuad2D"); ...; registry.Register(definition);
class CGPUProgramDefinition {
 public:
  CGPUProgramDefinition() = default;
  virtual ~CGPUProgramDefinition() = default;

  void SetName(const TTndString<char>& name) { m_name = name; }
  const TTndString<char>& GetName() const { return m_name; }

  // Copies `size` bytes (none when `bytes` is null), empties the stage's
  // source text and clears the prepared mark.
  void SetVertexShaderBytecode(const uint8_t* bytes, uint32_t size);
  void SetPixelShaderBytecode(const uint8_t* bytes, uint32_t size);
  const std::vector<uint8_t>& GetVertexShaderBytecode() const { return m_vertexShaderBytecode; }
  const std::vector<uint8_t>& GetPixelShaderBytecode() const { return m_pixelShaderBytecode; }

  // Source texts for drivers that compile; each clears the prepared mark.
  void SetVertexShaderSource(const TTndString<char>& source);
  void SetPixelShaderSource(const TTndString<char>& source);
  const TTndString<char>& GetVertexShaderSource() const { return m_vertexShaderSource; }
  const TTndString<char>& GetPixelShaderSource() const { return m_pixelShaderSource; }

  // A dotted version such as "10.0"; clears the prepared mark.
  void SetProfile(const TTndString<char>& profile);
  const TTndString<char>& GetProfile() const { return m_profile; }

  // Bit (1 << type) admits the driver of that type; 0 admits every driver.
  // Clears the prepared mark.
  void SetVideoDriverMask(uint32_t mask);
  void SetDriverKinds(uint32_t mask) { SetVideoDriverMask(mask); }
  uint32_t GetVideoDriverMask() const { return m_videoDriverMask; }
  bool AdmitsVideoDriver(int32_t driverType) const;

  // -1 until set.
  void SetSamplersMaxCount(int32_t count) { m_samplersMaxCount = count; }
  void SetSamplerCount(int32_t count) { SetSamplersMaxCount(count); }
  int32_t GetSamplersMaxCount() const { return m_samplersMaxCount; }

  // Copies the zero-terminated text; null empties the layout.
  void SetLayout(const char* layout) { m_layout.Assign(layout); }
  void SetInputLayout(const char* layout) { SetLayout(layout); }
  const TTndString<char>& GetLayout() const { return m_layout; }

  void SetPrepared(bool prepared) { m_prepared = prepared; }
  bool IsPrepared() const { return m_prepared; }

 private:
  TTndString<char> m_name;
  std::vector<uint8_t> m_vertexShaderBytecode;
  std::vector<uint8_t> m_pixelShaderBytecode;
  TTndString<char> m_vertexShaderSource;
  TTndString<char> m_pixelShaderSource;
  TTndString<char> m_profile;
  uint32_t m_videoDriverMask = 0;
  int32_t m_samplersMaxCount = -1;
  TTndString<char> m_layout;
  bool m_prepared = false;
};

}  // namespace libvint

#include "libvint/render/gpu_program_definition.h"

namespace libvint {

namespace {

void CopyBytes(std::vector<uint8_t>& target, const uint8_t* bytes, uint32_t size) {
  if (!bytes) size = 0;
  target.assign(bytes, bytes + size);
}

}  // namespace

void CGPUProgramDefinition::SetVertexShaderBytecode(const uint8_t* bytes, uint32_t size) {
  CopyBytes(m_vertexShaderBytecode, bytes, size);
  m_vertexShaderSource.clear();
  m_prepared = false;
}

void CGPUProgramDefinition::SetPixelShaderBytecode(const uint8_t* bytes, uint32_t size) {
  CopyBytes(m_pixelShaderBytecode, bytes, size);
  m_pixelShaderSource.clear();
  m_prepared = false;
}

void CGPUProgramDefinition::SetVertexShaderSource(const TTndString<char>& source) {
  m_vertexShaderSource = source;
  m_prepared = false;
}

void CGPUProgramDefinition::SetPixelShaderSource(const TTndString<char>& source) {
  m_pixelShaderSource = source;
  m_prepared = false;
}

void CGPUProgramDefinition::SetProfile(const TTndString<char>& profile) {
  m_profile = profile;
  m_prepared = false;
}

void CGPUProgramDefinition::SetVideoDriverMask(uint32_t mask) {
  m_videoDriverMask = mask;
  m_prepared = false;
}

bool CGPUProgramDefinition::AdmitsVideoDriver(int32_t driverType) const {
  if (m_videoDriverMask == 0) return true;
  if (driverType < 0 || driverType > 31) return false;
  return (m_videoDriverMask >> driverType) & 1u;
}

}  // namespace libvint

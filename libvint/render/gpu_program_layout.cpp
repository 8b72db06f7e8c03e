#include "libvint/render/gpu_program_layout.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <memory>

namespace libvint {

namespace {

constexpr int32_t kRegisterBytes = 16;
// The largest constant buffer a Direct3D 10 or 11 device binds.
constexpr int32_t kMaxConstantBufferBytes = 4096 * kRegisterBytes;

struct SJsonDeleter {
  void operator()(cJSON* json) const { cJSON_Delete(json); }
};

// A whole number within [minimum, maximum] as int32; nothing for anything else.
std::optional<int32_t> WholeNumber(const cJSON* item, double minimum, double maximum) {
  if (!cJSON_IsNumber(item)) return std::nullopt;
  const double value = item->valuedouble;
  if (!(value >= minimum && value <= maximum) || std::trunc(value) != value) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<int32_t> FormatBytes(int32_t format) {
  switch (format) {
    case 2:  // R32G32B32A32_FLOAT
      return 16;
    case 6:  // R32G32B32_FLOAT
      return 12;
    case 16:  // R32G32_FLOAT
      return 8;
    case 41:  // R32_FLOAT
      return 4;
    default:
      return std::nullopt;
  }
}

int32_t RoundUpToRegister(int32_t offset) { return (offset + kRegisterBytes - 1) / kRegisterBytes * kRegisterBytes; }

// [semantic, semantic index, format, input slot, byte offset, slot class, step rate]
std::optional<SGPUInputElement> ReadInputElement(const cJSON* row) {
  if (!cJSON_IsArray(row) || cJSON_GetArraySize(row) != 7) return std::nullopt;
  const cJSON* semantic = cJSON_GetArrayItem(row, 0);
  if (!cJSON_IsString(semantic) || semantic->valuestring[0] == '\0') return std::nullopt;
  const auto index = WholeNumber(cJSON_GetArrayItem(row, 1), 0, 255);
  const auto format = WholeNumber(cJSON_GetArrayItem(row, 2), 0, 255);
  const auto slot = WholeNumber(cJSON_GetArrayItem(row, 3), 0, 0);
  const auto offset = WholeNumber(cJSON_GetArrayItem(row, 4), 0, 2048);
  const auto slotClass = WholeNumber(cJSON_GetArrayItem(row, 5), 0, 0);
  const auto stepRate = WholeNumber(cJSON_GetArrayItem(row, 6), 0, 0);
  if (!index || !format || !slot || !offset || !slotClass || !stepRate) return std::nullopt;
  const auto bytes = FormatBytes(*format);
  if (!bytes) return std::nullopt;
  return SGPUInputElement{semantic->valuestring, *index, *format, *offset, *bytes};
}

bool ReadInputLayout(const cJSON* rows, std::vector<SGPUInputElement>& elements) {
  if (!rows) return true;
  if (!cJSON_IsArray(rows)) return false;
  const cJSON* row = nullptr;
  cJSON_ArrayForEach(row, rows) {
    auto element = ReadInputElement(row);
    if (!element) return false;
    elements.push_back(std::move(*element));
  }
  return true;
}

// [name, size, count] rows, size × count bytes each.
bool ReadConstantBuffer(const cJSON* rows, SGPUConstantBufferLayout& buffer) {
  if (!rows) return true;
  if (!cJSON_IsArray(rows)) return false;
  int32_t offset = 0;
  const cJSON* row = nullptr;
  cJSON_ArrayForEach(row, rows) {
    if (!cJSON_IsArray(row) || cJSON_GetArraySize(row) != 3) return false;
    const cJSON* name = cJSON_GetArrayItem(row, 0);
    const auto size = WholeNumber(cJSON_GetArrayItem(row, 1), 1, kMaxConstantBufferBytes);
    const auto count = WholeNumber(cJSON_GetArrayItem(row, 2), 1, kMaxConstantBufferBytes);
    if (!cJSON_IsString(name) || !size || !count) return false;
    const int64_t bytes = int64_t{*size} * *count;
    if (bytes > kMaxConstantBufferBytes) return false;
    const int32_t variableBytes = static_cast<int32_t>(bytes);
    if (offset % kRegisterBytes + variableBytes > kRegisterBytes) offset = RoundUpToRegister(offset);
    if (offset + variableBytes > kMaxConstantBufferBytes) return false;
    buffer.uniforms.push_back({name->valuestring, offset, variableBytes});
    offset += variableBytes;
  }
  buffer.byteSize = RoundUpToRegister(offset);
  return true;
}

}  // namespace

const SGPUUniform* SGPUConstantBufferLayout::Find(std::string_view name) const {
  for (const SGPUUniform& uniform : uniforms) {
    if (uniform.name == name) return &uniform;
  }
  return nullptr;
}

std::optional<CGPUProgramLayout> CGPUProgramLayout::Parse(const TTndString<char>& text) {
  const std::unique_ptr<cJSON, SJsonDeleter> json(cJSON_Parse(text.c_str()));
  if (!cJSON_IsObject(json.get())) return std::nullopt;
  CGPUProgramLayout layout;
  if (!ReadInputLayout(cJSON_GetObjectItemCaseSensitive(json.get(), "vs_input"), layout.m_inputElements) ||
      !ReadConstantBuffer(cJSON_GetObjectItemCaseSensitive(json.get(), "vs_cbuffer"), layout.m_vertexConstants) ||
      !ReadConstantBuffer(cJSON_GetObjectItemCaseSensitive(json.get(), "ps_cbuffer"), layout.m_pixelConstants)) {
    return std::nullopt;
  }
  return layout;
}

}  // namespace libvint

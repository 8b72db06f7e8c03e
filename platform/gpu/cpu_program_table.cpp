#include "platform/gpu/cpu_program_table.h"

#include <mutex>

#include "platform/gpu/builtin_cpu_programs.h"

namespace platform::gpu {

CCpuProgramTable& CCpuProgramTable::GetInstance() {
  static CCpuProgramTable* const table = [] {
    auto* made = new CCpuProgramTable;
    RegisterBuiltInCpuPrograms(*made);
    return made;
  }();
  return *table;
}

bool CCpuProgramTable::Register(std::string_view name, const SCpuProgram& program) {
  if (name.empty() || !program.vertex || !program.pixels || program.vertexSize == 0 ||
      program.varyingCount > kMaxVaryingFloats) {
    return false;
  }
  std::unique_lock lock(m_mutex);
  return m_programs.try_emplace(std::string(name), std::make_unique<const SCpuProgram>(program)).second;
}

const SCpuProgram* CCpuProgramTable::Find(std::string_view name) const {
  std::shared_lock lock(m_mutex);
  const auto found = m_programs.find(name);
  return found == m_programs.end() ? nullptr : found->second.get();
}

}  // namespace platform::gpu

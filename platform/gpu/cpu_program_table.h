#pragma once

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "platform/gpu/cpu_program.h"

namespace platform::gpu {

// The programs the software device can run, by name: the twelve built-in
// ones, and those later subsystems add for their own GPU program names.
// Any thread may register and look up; entries are never replaced or
// removed, so a program found stays valid and unchanged.
//   CCpuProgramTable::GetInstance().Register("MyShader", MakeCpuProgram<...>(...));
//   const SCpuProgram* program = CCpuProgramTable::GetInstance().Find("ShaderSprite2D");
class CCpuProgramTable {
 public:
  // The process-wide table, holding the built-in programs from its first use.
  static CCpuProgramTable& GetInstance();

  // An empty table (tests and the process-wide one start from it).
  CCpuProgramTable() = default;
  CCpuProgramTable(const CCpuProgramTable&) = delete;
  CCpuProgramTable& operator=(const CCpuProgramTable&) = delete;

  // False, storing nothing, for an empty name, a name already registered, a
  // program without a vertex or pixel stage, with no vertex bytes or with more
  // than kMaxVaryingFloats varyings.
  bool Register(std::string_view name, const SCpuProgram& program);
  // Null when no program has the name (names are case-sensitive).
  const SCpuProgram* Find(std::string_view name) const;

 private:
  mutable std::shared_mutex m_mutex;
  std::map<std::string, std::unique_ptr<const SCpuProgram>, std::less<>> m_programs;
};

}  // namespace platform::gpu

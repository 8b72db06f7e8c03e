#pragma once

#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/render/gpu_program_definition.h"

namespace libvint {

// The registry of GPU program definitions, a list per program name in the
// order of registration. The engine registers its built-in programs into the
// process-wide instance at start-up and the application adds its own; a video
// driver later picks, per name, the definition that suits it. Registration
// runs on the main thread before any window thread starts, so the registry
// takes no lock; afterwards it is only read.
//   CGPUProgramDefinitionsRegistrator::GetInstance().Register(definition);
class CGPUProgramDefinitionsRegistrator {
 public:
  using TDefinitions = std::vector<std::shared_ptr<CGPUProgramDefinition>>;
  using TDefinitionsByName = std::map<TTndString<char>, TDefinitions>;
  using TDefinitionByName = std::map<TTndString<char>, std::shared_ptr<CGPUProgramDefinition>>;

  // The process-wide registry, created empty on the first call.
  static CGPUProgramDefinitionsRegistrator& GetInstance();

  // An empty registry of its own (the process-wide one comes from GetInstance).
  CGPUProgramDefinitionsRegistrator() = default;
  CGPUProgramDefinitionsRegistrator(const CGPUProgramDefinitionsRegistrator&) = delete;
  CGPUProgramDefinitionsRegistrator& operator=(const CGPUProgramDefinitionsRegistrator&) = delete;

  // Appends the definition to the list kept under its name; a name
  // registered twice keeps both. False, storing nothing, for a null pointer
  // or an empty name.
  bool Register(std::shared_ptr<CGPUProgramDefinition> definition);

  const TDefinitionsByName& GetDefinitions() const { return m_definitionsByName; }

  // The definition under the name that admits the driver type and whose
  // profile is not higher than the driver's, the highest such profile first
  // (the earliest registered among equals); null when none fits.
  std::shared_ptr<CGPUProgramDefinition> FindDefinition(const TTndString<char>& name, int32_t driverType,
                                                        const TTndString<char>& driverProfile) const;

  // What a video driver builds its programs from: for every registered name
  // the definition FindDefinition chooses, with its samplers max count lowered
  // to `driverMaxSamplers` where that is smaller, marked prepared. A name
  // without a fitting definition is left out. Called by a driver's Init on the
  // main thread.
  TDefinitionByName PrepareDefinitions(int32_t driverType, const TTndString<char>& driverProfile,
                                       int32_t driverMaxSamplers) const;

 private:
  TDefinitionsByName m_definitionsByName;
};

}  // namespace libvint

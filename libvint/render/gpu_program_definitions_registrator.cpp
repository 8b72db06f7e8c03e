#include "libvint/render/gpu_program_definitions_registrator.h"

#include <utility>

namespace libvint {

namespace {

// TndCompareVersionStrings answers -1 when its first argument is the higher version.
bool IsHigherProfile(const TTndString<char>& profile, const TTndString<char>& than) {
  return TndCompareVersionStrings(profile, than) < 0;
}

}  // namespace

CGPUProgramDefinitionsRegistrator& CGPUProgramDefinitionsRegistrator::GetInstance() {
  static CGPUProgramDefinitionsRegistrator instance;
  return instance;
}

bool CGPUProgramDefinitionsRegistrator::Register(std::shared_ptr<CGPUProgramDefinition> definition) {
  if (!definition || definition->GetName().empty()) return false;
  TDefinitions& definitions = m_definitionsByName[definition->GetName()];
  definitions.push_back(std::move(definition));
  return true;
}

std::shared_ptr<CGPUProgramDefinition> CGPUProgramDefinitionsRegistrator::FindDefinition(
    const TTndString<char>& name, int32_t driverType, const TTndString<char>& driverProfile) const {
  const auto found = m_definitionsByName.find(name);
  if (found == m_definitionsByName.end()) return nullptr;
  std::shared_ptr<CGPUProgramDefinition> best;
  for (const auto& definition : found->second) {
    if (!definition->AdmitsVideoDriver(driverType)) continue;
    if (IsHigherProfile(definition->GetProfile(), driverProfile)) continue;
    if (!best || IsHigherProfile(definition->GetProfile(), best->GetProfile())) best = definition;
  }
  return best;
}

CGPUProgramDefinitionsRegistrator::TDefinitionByName CGPUProgramDefinitionsRegistrator::PrepareDefinitions(
    int32_t driverType, const TTndString<char>& driverProfile, int32_t driverMaxSamplers) const {
  TDefinitionByName prepared;
  for (const auto& [name, definitions] : m_definitionsByName) {
    std::shared_ptr<CGPUProgramDefinition> chosen = FindDefinition(name, driverType, driverProfile);
    if (!chosen) continue;
    if (chosen->GetSamplersMaxCount() > driverMaxSamplers) {
      chosen->SetSamplersMaxCount(driverMaxSamplers);
    }
    chosen->SetPrepared(true);
    prepared.emplace(name, std::move(chosen));
  }
  return prepared;
}

}  // namespace libvint

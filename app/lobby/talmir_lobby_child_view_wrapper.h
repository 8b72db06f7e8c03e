#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class IDisplayObject;
class IStage;
}  // namespace libvint

// What the lobby's wrappers of views from other subsystems share: the data
// the container hands them, the name of the container object they are built
// under, the prefix of their page definitions, and building a stage's page
// under that object. A container view is never hidden by itself, so the
// wrappers post their close instead (PostFromStage). Owned by its wrapper;
// used on the lobby window's message thread with the stage locked around the
// page building.
class CTalmirLobbyChildViewWrapper {
 public:
  void SetCreationData(const CTndVariant& data) { m_creationData.DeepCopyFrom(data); }
  void SetShowData(const CTndVariant& data) { m_showData.DeepCopyFrom(data); }
  const CTndVariant& GetCreationData() const { return m_creationData; }
  const CTndVariant& GetShowData() const { return m_showData; }

  // Takes the parent's name and the creation data's "pageContainerDefPrefix"
  // (a value of another type counts as empty). False without a parent or
  // with a parent without a name.
  bool TakeParent(const std::shared_ptr<libvint::IDisplayObject>& parent);
  const TTndString<char>& GetParentName() const { return m_parentName; }
  const TTndString<char>& GetPrefix() const { return m_prefix; }
  // The definitions map the pages are read from; borrowed from the container.
  void SetConfiguration(const CTndVariant* configuration) { m_configuration = configuration; }
  const CTndVariant* GetConfiguration() const { return m_configuration; }
  // Null means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

  // Creates the page prefix + "Landscape" (orientation 2) or "Portrait",
  // hidden, under the stage's object named like the parent. Null when the
  // definition is missing or empty, the stage has no such object or nothing
  // could be created. Call with the stage locked.
  std::shared_ptr<libvint::CDisplayObject> BuildPage(libvint::IStage* stage, int32_t orientation) const;

  // Posts `id` with an empty payload from the stage to its window.
  static void PostFromStage(libvint::IStage* stage, uint32_t id);

 private:
  TTndString<char> m_parentName;
  CTndVariant m_showData;
  CTndVariant m_creationData;
  TTndString<char> m_prefix;
  const CTndVariant* m_configuration = nullptr;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
};

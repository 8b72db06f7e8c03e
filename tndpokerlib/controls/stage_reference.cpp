#include "tndpokerlib/controls/stage_reference.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"

namespace tndpokerlib {

CTndStageReference::CTndStageReference(const CTndStageReference& other) {
  const std::lock_guard lock(other.m_mutex);
  m_stage = other.m_stage;
  m_reference = other.m_reference;
  m_shared = other.m_shared;
}

CTndStageReference& CTndStageReference::operator=(const CTndStageReference& other) {
  if (this == &other) return *this;
  const CTndStageReference copy(other);
  const std::lock_guard lock(m_mutex);
  m_stage = copy.m_stage;
  m_reference = copy.m_reference;
  m_shared = copy.m_shared;
  return *this;
}

void CTndStageReference::Reset(libvint::IStage* stage) {
  std::weak_ptr<libvint::IStage> reference;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(stage);
  const std::shared_ptr<libvint::CDisplayObject> owner = object == nullptr ? nullptr : object->weak_from_this().lock();
  // Shares the stage object's ownership, pointing at its stage side.
  if (owner) reference = std::shared_ptr<libvint::IStage>(owner, stage);
  const std::lock_guard lock(m_mutex);
  m_stage = stage;
  m_reference = std::move(reference);
  m_shared = owner != nullptr;
}

libvint::IStage* CTndStageReference::Get() const { return Share().get(); }

std::shared_ptr<libvint::IStage> CTndStageReference::Share() const {
  const std::lock_guard lock(m_mutex);
  if (m_stage == nullptr) return nullptr;
  // An unshared stage gets a reference that owns nothing.
  if (!m_shared) return std::shared_ptr<libvint::IStage>(std::shared_ptr<libvint::IStage>(), m_stage);
  return m_reference.lock();
}

bool CTndStageReference::IsGone() const {
  const std::lock_guard lock(m_mutex);
  return m_stage != nullptr && m_shared && m_reference.expired();
}

const libvint::IStage* CTndStageReference::Address() const {
  const std::lock_guard lock(m_mutex);
  return m_stage;
}

}  // namespace tndpokerlib

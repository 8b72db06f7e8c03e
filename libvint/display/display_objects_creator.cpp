#include "libvint/display/display_objects_creator.h"

#include <mutex>
#include <utility>

#include "libvint/display/display_object.h"

namespace libvint {

void CDisplayObjectsCreator::RegisterBuiltInTypes() {
  RegisterCreator("group", [](const CTndVariant&) { return std::make_shared<CDisplayObject>(); });
}

bool CDisplayObjectsCreator::RegisterCreator(const TTndString<char>& type, TCreator creator) {
  if (type.empty() || !creator) return false;
  std::unique_lock<std::shared_mutex> lock(m_mutex);
  m_creators[type] = std::move(creator);
  return true;
}

bool CDisplayObjectsCreator::HasCreator(const TTndString<char>& type) const {
  std::shared_lock<std::shared_mutex> lock(m_mutex);
  return m_creators.count(type) != 0;
}

std::shared_ptr<CDisplayObject> CDisplayObjectsCreator::CreateFromDefinition(
    const CTndVariant& record) {
  CTndVariant* type = nullptr;
  if (!record.TryGet("type", &type)) return {};
  const TCreator creator = FindCreator(type->GetStringRef());
  if (!creator) return {};
  std::shared_ptr<CDisplayObject> object = creator(record);
  if (!object) return {};
  CTndVariant* children = nullptr;
  if (record.TryGet("children", &children)) CreateChildren(object.get(), *children);
  return object;
}

void CDisplayObjectsCreator::CreateChildren(CDisplayObject* parent, const CTndVariant& records) {
  if (!parent || records.GetType() != CTndVariant::TYPE_VECTOR) return;
  for (const TndVariantPtr& record : records.GetVector()) {
    if (!record) continue;
    if (std::shared_ptr<CDisplayObject> child = CreateFromDefinition(*record)) {
      parent->AddChild(child);
    }
  }
}

CDisplayObjectsCreator::TCreator CDisplayObjectsCreator::FindCreator(
    const TTndString<char>& type) const {
  std::shared_lock<std::shared_mutex> lock(m_mutex);
  const auto found = m_creators.find(type);
  return found == m_creators.end() ? TCreator() : found->second;
}

}  // namespace libvint

#include "libvint/display/display_objects_creator.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "libvint/core/engine_log.h"
#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_object.h"
#include "libvint/display/frame_layout.h"
#include "libvint/display/image.h"
#include "libvint/display/perspective_image.h"
#include "libvint/display/perspective_text_field.h"
#include "libvint/display/quad.h"
#include "libvint/display/quad_multi_color.h"
#include "libvint/display/text_field.h"

namespace libvint {

namespace {

// Deeper records are refused, so that a malformed definition cannot exhaust the stack.
constexpr int32_t kMaxDepth = 256;

std::mutex g_registrarsMutex;

std::vector<CDisplayObjectsCreator::TRegistrar>& Registrars() {
  static std::vector<CDisplayObjectsCreator::TRegistrar> registrars;
  return registrars;
}

std::shared_ptr<CDisplayObject> CreateGroup(const CTndVariant& record) {
  auto group = std::make_shared<CDisplayObject>();
  group->LoadDefinition(record);
  return group;
}

const CTndVariant* ChildrenOf(const CTndVariant& records) {
  if (records.GetType() == CTndVariant::TYPE_VECTOR) return &records;
  CTndVariant* children = nullptr;
  if (records.GetType() != CTndVariant::TYPE_MAP || !records.TryGet("children", &children)) {
    return nullptr;
  }
  return children->GetType() == CTndVariant::TYPE_VECTOR ? children : nullptr;
}

}  // namespace

void CDisplayObjectsCreator::AddBuiltInTypesRegistrar(TRegistrar registrar) {
  if (!registrar) return;
  std::lock_guard<std::mutex> lock(g_registrarsMutex);
  std::vector<TRegistrar>& registrars = Registrars();
  if (std::find(registrars.begin(), registrars.end(), registrar) == registrars.end()) {
    registrars.push_back(registrar);
  }
}

void CDisplayObjectsCreator::RegisterBuiltInTypes() {
  RegisterCreator("group", CreateGroup);
  RegisterCreator("framelayout", CFrameLayout::CreateFromDefinition);
  RegisterCreator("quad", CQuad::CreateFromDefinition);
  RegisterCreator("image", CImage::CreateFromDefinition);
  RegisterCreator("quadmulticolor", CQuadMultiColor::CreateFromDefinition);
  RegisterCreator("text", CTextField::CreateFromDefinition);
  RegisterCreator("text_perspective", CPerspectiveTextField::CreateFromDefinition);
  RegisterCreator("image_perspective", CPerspectiveImage::CreateFromDefinition);
  RegisterCreator("scene3d", C3DSceneDisplayObject::CreateFromDefinition);
  std::vector<TRegistrar> registrars;
  {
    std::lock_guard<std::mutex> lock(g_registrarsMutex);
    registrars = Registrars();
  }
  for (const TRegistrar registrar : registrars) registrar(*this);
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

std::shared_ptr<CDisplayObject> CDisplayObjectsCreator::CreateObject(const CTndVariant& record) {
  return Create(record, 0);
}

std::shared_ptr<CDisplayObject> CDisplayObjectsCreator::CreateFromDefinition(const CTndVariant& record) {
  std::shared_ptr<CDisplayObject> object = Create(record, 0);
  if (object && ChildrenOf(record) && record.GetType() == CTndVariant::TYPE_MAP) {
    CreateChildrenAt(object.get(), record, 1);
  }
  return object;
}

bool CDisplayObjectsCreator::CreateChildren(CDisplayObject* parent, const CTndVariant& records) {
  return CreateChildrenAt(parent, records, 1);
}

std::shared_ptr<CDisplayObject> CDisplayObjectsCreator::Create(const CTndVariant& record, int32_t depth) {
  if (depth > kMaxDepth) {
    TndEngineLog("[CDisplayObjectsCreator::CreateFromDefinition] Skipped a record nested too deep");
    return {};
  }
  CTndVariant* type = nullptr;
  if (record.GetType() != CTndVariant::TYPE_MAP || !record.TryGet("type", &type) ||
      type->GetType() != CTndVariant::TYPE_STRING) {
    TndEngineLog("[CDisplayObjectsCreator::CreateFromDefinition] Skipped a record without a type name");
    return {};
  }
  const TCreator creator = FindCreator(type->GetStringRef());
  if (!creator) {
    TndEngineLog(
        TTndString<char>::Format("[CDisplayObjectsCreator::CreateFromDefinition] Unknown display object type '%s'",
                                 type->GetStringRef().c_str()));
    return {};
  }
  try {
    return creator(record);
  } catch (const std::exception& error) {
    TndEngineLog(TTndString<char>::Format("[CDisplayObjectsCreator::CreateFromDefinition] Creating '%s' failed: %s",
                                          type->GetStringRef().c_str(), error.what()));
    return {};
  }
}

bool CDisplayObjectsCreator::CreateChildrenAt(CDisplayObject* parent, const CTndVariant& records, int32_t depth) {
  const CTndVariant* const children = ChildrenOf(records);
  if (!parent || !children) return false;
  bool complete = true;
  for (const TndVariantPtr& record : children->GetVector()) {
    std::shared_ptr<CDisplayObject> child = record ? Create(*record, depth) : nullptr;
    if (!child) {
      complete = false;
      continue;
    }
    if (ChildrenOf(*record) && record->GetType() == CTndVariant::TYPE_MAP) {
      complete = CreateChildrenAt(child.get(), *record, depth + 1) && complete;
    }
    parent->AddChild(child);
  }
  return complete;
}

CDisplayObjectsCreator::TCreator CDisplayObjectsCreator::FindCreator(const TTndString<char>& type) const {
  std::shared_lock<std::shared_mutex> lock(m_mutex);
  const auto found = m_creators.find(type);
  return found == m_creators.end() ? TCreator() : found->second;
}

}  // namespace libvint

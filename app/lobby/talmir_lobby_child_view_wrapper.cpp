#include "app/lobby/talmir_lobby_child_view_wrapper.h"

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"

namespace {

using TndRecord::MemberPointer;

}  // namespace

bool CTalmirLobbyChildViewWrapper::TakeParent(const std::shared_ptr<libvint::IDisplayObject>& parent) {
  if (!parent) return false;
  m_parentName = parent->GetName();
  if (m_parentName.empty()) return false;
  const CTndVariant* prefix = MemberPointer(m_creationData, "pageContainerDefPrefix");
  m_prefix = prefix != nullptr && prefix->GetType() == CTndVariant::TYPE_STRING ? prefix->ToString() : "";
  return true;
}

std::shared_ptr<libvint::CDisplayObject> CTalmirLobbyChildViewWrapper::BuildPage(libvint::IStage* stage,
                                                                                 int32_t orientation) const {
  if (stage == nullptr || m_configuration == nullptr || m_prefix.empty()) return nullptr;
  const TTndString<char> name = m_prefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* definition = MemberPointer(*m_configuration, name.c_str());
  if (definition == nullptr || definition->GetType() != CTndVariant::TYPE_MAP || definition->GetMap().empty())
    return nullptr;
  auto* parent = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_parentName));
  if (parent == nullptr) return nullptr;
  libvint::CDisplayObjectsCreator* creator =
      m_creator != nullptr ? m_creator : libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (creator == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> page = creator->CreateFromDefinition(*definition);
  if (!page) return nullptr;
  page->SetVisible(false);
  parent->AddChild(page);
  return page;
}

void CTalmirLobbyChildViewWrapper::PostFromStage(libvint::IStage* stage, uint32_t id) {
  if (stage == nullptr) return;
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()))
    object->PostMessage(id, CTndVariant());
}

#include "app/lobby/talmir_lobby_identity_create_view.h"

#include "app/lobby/lobby_messages.h"
#include "libvint/display/display_object.h"

bool CTalmirLobbyIdentityCreateView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant& configuration) {
  if (!parent || configuration.GetType() != CTndVariant::TYPE_MAP) return false;
  if (GetStage() != nullptr || !HasProfileTable()) return false;
  if (!m_wrapper.TakeParent(parent) || m_wrapper.GetPrefix().empty()) return false;
  m_wrapper.SetConfiguration(&configuration);
  return Init(parent->GetStage(), GetName(), configuration);
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLobbyIdentityCreateView::GetRootObject() {
  libvint::CDisplayObject* root = CurrentRoot();
  return root != nullptr ? root->GetSharedPtr() : nullptr;
}

void CTalmirLobbyIdentityCreateView::BindLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  if (!HasObjectsFor(stage)) {
    ForgetCurrentObjects();
    const std::shared_ptr<libvint::CDisplayObject> page = m_wrapper.BuildPage(stage, orientation);
    if (!page) return;
    // The view finds its children by the name of its first page.
    if (GetName().empty()) SetName(page->GetName());
  }
  CTndPokerLobbyIdentityCreateView::AttachToStage(stage, orientation);
}

void CTalmirLobbyIdentityCreateView::Close(bool done) {
  // Closing on a lost connection is the container's business.
  if (done) CTalmirLobbyChildViewWrapper::PostFromStage(GetStage(), GM_TNDPOKER_IDENTITY_CREATE_VIEW_CLOSE);
}

void CTalmirLobbyIdentityCreateView::ApplyPageParameter() {
  const CTndVariant& alias = m_wrapper.GetShowData();
  if (alias.GetType() == CTndVariant::TYPE_STRING) m_presetAlias = alias.ToString();
}

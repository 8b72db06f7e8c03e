#include "app/settings/talmir_lobby_settings_tabbed_view.h"

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"

CTalmirLobbySettingsTabbedView::CTalmirLobbySettingsTabbedView() { SetLayoutType(1); }

bool CTalmirLobbySettingsTabbedView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant& definitions) {
  if (!parent || parent->GetStage() == nullptr || definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  if (Stage() != nullptr || !m_wrapper.TakeParent(parent) || m_wrapper.GetPrefix().empty()) return false;
  const TTndString<char>& configurationId =
      TndRecord::TextOf(TndRecord::MemberPointer(m_wrapper.GetCreationData(), "configurationId"));
  SetDefinitions(definitions);
  if (!ApplyConfiguration(configurationId)) return false;
  m_wrapper.SetConfiguration(&Definitions());
  SetStage(parent->GetStage());
  return true;
}

void CTalmirLobbySettingsTabbedView::SelectDisplayObjects(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  __SViewDisplayObjectsSet__& set = SetOf(stage);
  MakeCurrent(&set);
  if (set.root) return;
  const std::shared_ptr<libvint::CDisplayObject> root = m_wrapper.BuildPage(stage, orientation);
  if (!root) return;
  RaiseOverTheWindow(stage, root);
  // The popup's parts are named after the root it built.
  SetViewName(root->GetName());
  set.root = root;
  FindDisplayObjects(stage, set);
}

void CTalmirLobbySettingsTabbedView::RaiseOverTheWindow(libvint::IStage* stage,
                                                        const std::shared_ptr<libvint::CDisplayObject>& root) {
  // The container's page area is shorter than the popup in a small window,
  // and the bottom bar is drawn after it: the popup lies over the whole
  // window instead, in front of everything, its outer quad dimming the rest.
  auto* top = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  if (top != nullptr && root->GetParent() != top) {
    root->RemoveFromParent();
    top->AddChild(root);
  }
  // A new tree's own request stops at itself: its parent's reaches the stage.
  if (auto* parent = dynamic_cast<libvint::CDisplayObject*>(root->GetParent())) parent->RequestLayout();
}

void CTalmirLobbySettingsTabbedView::Close(bool byUser) {
  if (byUser) CTalmirLobbyChildViewWrapper::PostFromStage(Stage(), GM_TNDPOKER_SETTINGS_VIEW_CLOSE);
}

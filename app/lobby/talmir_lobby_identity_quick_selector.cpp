#include "app/lobby/talmir_lobby_identity_quick_selector.h"

#include "app/lobby/lobby_view_factories.h"
#include "app/lobby/talmir_lobby_first_login_view.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/controls/stage_lock.h"

bool CTalmirLobbyIdentityQuickSelector::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                               const CTndVariant& definitions) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  CTndVariant* record = nullptr;
  CTndVariant* children = nullptr;
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (object != nullptr && object->GetNumChildren() == 0 && creator != nullptr &&
      definitions.GetType() == CTndVariant::TYPE_MAP && definitions.TryGet("identityQuickSelector", &record) &&
      record->TryGet("children", &children) && children->GetType() == CTndVariant::TYPE_VECTOR) {
    const tndpokerlib::CTndStageLock lock(object->GetStage());
    for (const TndVariantPtr& child : children->GetVector())
      if (child) object->AddChild(creator->CreateFromDefinition(*child), true);
  }
  if (!CTndPokerLobbyIdentityQuickSelector::Create(root, definitions)) return false;
  SetShowOnProfileUpdate(0);
  return true;
}

void TalmirRegisterIdentityViews(CTalmirLobbyViewFactories& factories) {
  // A factory set before start-up (a test's stand-in) stays.
  if (!factories.Has("CTndPokerLobbyFirstLoginView"))
    factories.Set("CTndPokerLobbyFirstLoginView", [] { return std::make_shared<CTalmirLobbyFirstLoginView>(); });
  if (!factories.Has("CTndPokerLobbyIdentityQuickSelector"))
    factories.Set("CTndPokerLobbyIdentityQuickSelector",
                  [] { return std::make_shared<CTalmirLobbyIdentityQuickSelector>(); });
}

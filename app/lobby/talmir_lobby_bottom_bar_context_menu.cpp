#include "app/lobby/talmir_lobby_bottom_bar_context_menu.h"

#include <utility>

#include "app/lobby/talmir_lobby_bottom_bar_context_menu_data_provider.h"
#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/query_poker_service.h"

namespace {

using TndRecord::MemberPointer;

// Strings from their leading digits, floats truncated, bools as 0 or 1,
// other kinds 0.
int32_t IntegerOf(const CTndVariant* value) {
  if (value == nullptr) return 0;
  const int32_t type = value->GetType();
  if (type == CTndVariant::TYPE_EMPTY || type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP) return 0;
  return value->ToInt32();
}

}  // namespace

CTalmirLobbyBottomBarContextMenu::CTalmirLobbyBottomBarContextMenu()
    : CTalmirLobbyBottomBarContextMenu(
          [] {
            tndpokerlib::IPromotionsHelperService* hub = nullptr;
            tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &hub);
            return hub != nullptr && hub->HasAvailableItems(nullptr);
          },
          nullptr) {}

CTalmirLobbyBottomBarContextMenu::CTalmirLobbyBottomBarContextMenu(THasPromotions hasPromotions,
                                                                   libvint::CDisplayObjectsCreator* creator)
    : m_hasPromotions(std::move(hasPromotions)), m_creator(creator) {}

std::shared_ptr<tndpokerlib::CTndGenericSlideMenuDataProvider> CTalmirLobbyBottomBarContextMenu::CreateDataProvider() {
  auto provider = std::make_shared<CTalmirLobbyBottomBarContextMenuDataProvider>(this);
  if (m_creator != nullptr) provider->SetCreator(m_creator);
  return provider;
}

bool CTalmirLobbyBottomBarContextMenu::Create(const std::shared_ptr<libvint::IDisplayObject>& menuObject,
                                              const CTndVariant& definitions) {
  if (!CTndGenericSlideMenu::Create(menuObject, definitions)) return false;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(menuObject.get());
  m_stage = object->GetStage();
  const auto provider = std::dynamic_pointer_cast<CTalmirLobbyBottomBarContextMenuDataProvider>(GetDataProvider());
  if (provider)
    provider->SetAttentionResetMessage(
        IntegerOf(MemberPointer(object->GetTag(), "messageAttentionIndicatorGlobalReset")));
  return true;
}

int32_t CTalmirLobbyBottomBarContextMenu::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  const auto provider = std::dynamic_pointer_cast<CTalmirLobbyBottomBarContextMenuDataProvider>(GetDataProvider());
  if (m_stage == nullptr || !provider) return -1;
  const tndpokerlib::CTndStageLock lock(m_stage);
  provider->HandleAttentionMessage(id, data);
  return -1;
}

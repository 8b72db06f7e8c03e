#include "app/tickets/ticket_games_list_data_provider.h"

#include "foundation/record_members.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"

CTicketGamesListDataProvider::CTicketGamesListDataProvider(const STalmirSelectorServices& services)
    : m_services(services) {}

int32_t CTicketGamesListDataProvider::GetCount() {
  const std::lock_guard lock(m_mutex);
  return CountGames();
}

std::shared_ptr<libvint::CDisplayObject> CTicketGamesListDataProvider::GetView(
    int32_t position, const std::shared_ptr<libvint::CDisplayObject>& reuse) {
  libvint::CDisplayObjectsCreator* creator = m_services.creator != nullptr ? m_services.creator : GetCreator();
  if (creator == nullptr || position < 0 || position >= GetCount()) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> row = reuse;
  if (!row) {
    const CTndVariant& definition =
        m_orientation == kLandscape || !TndRecord::IsMap(m_itemPortrait) ? m_itemLandscape : m_itemPortrait;
    row = creator->CreateFromDefinition(definition);
    if (!row) return nullptr;
  }
  const std::lock_guard lock(m_mutex);
  if (position < CountGames()) FillRow(*row, position);
  return row;
}

bool CTicketGamesListDataProvider::LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix) {
  if (prefix.empty()) return false;
  const CTndVariant& landscape = TndRecord::Member(definitions, (prefix + "Landscape").c_str());
  if (!TndRecord::IsMap(landscape) || landscape.GetMap().empty()) return false;
  m_itemLandscape.DeepCopyFrom(landscape);
  m_itemPortrait.DeepCopyFrom(TndRecord::Member(definitions, (prefix + "Portrait").c_str()));
  m_orientation = m_services.Orientation();
  return true;
}

bool CTicketGamesListDataProvider::SetOrientation(int32_t orientation) {
  if (orientation == m_orientation) return false;
  m_orientation = orientation;
  NotifyDataSetChanged();
  return true;
}

bool CTicketGamesListDataProvider::SetTicketId(uint64_t ticketId) {
  if (ticketId == m_ticketId) return false;
  m_ticketId = ticketId;
  if (ticketId != 0) {
    RebuildList();
    return false;
  }
  {
    const std::lock_guard lock(m_mutex);
    ClearGames();
  }
  NotifyDataSetChanged();
  return false;
}

void CTicketGamesListDataProvider::BindPlayButton(libvint::CDisplayObject* button, uint32_t gameId) const {
  if (button == nullptr) return;
  const bool blocked =
      m_services.jurisdiction != nullptr && m_services.jurisdiction->GetBuyInRealityCheckState(0) == -1;
  button->SetEnabled(!blocked);
  button->GetTag().SetKey("gameId", blocked ? 0u : gameId);
}

TTndString<char> CTicketGamesListDataProvider::Localized(const char* id) const { return m_services.LocalizedText(id); }

libvint::CDisplayObject* CTicketGamesListDataProvider::ChildAt(libvint::CDisplayObject& row, const char* path) {
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(&row, path).get());
}

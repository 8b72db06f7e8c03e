#include "app/mtt/talmir_lobby_mtt_specific_my_visited_tournaments_view.h"

#include <algorithm>
#include <utility>

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr const char* kCloseButtonName = "mttMyVisitedTournamentsViewButtonItemClose";

uint64_t IdOf(const CTndVariant& value) {
  uint64_t id = 0;
  return TndRecord::ReadNumber(&value, id) == TndRecord::ENumberRead::FOUND ? id : 0;
}

int32_t MinutesToSeconds(const CTndVariant& minutes) {
  int64_t value = 0;
  if (TndRecord::ReadNumber(&minutes, value) != TndRecord::ENumberRead::FOUND) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(value, -1440, 1440) * 60);
}

}  // namespace

CTalmirLobbyMttSpecificMyVisitedTournamentsView::CTalmirLobbyMttSpecificMyVisitedTournamentsView(SServices services)
    : m_services(std::move(services)) {}

CTalmirLobbyMttSpecificMyVisitedTournamentsView::~CTalmirLobbyMttSpecificMyVisitedTournamentsView() = default;

bool CTalmirLobbyMttSpecificMyVisitedTournamentsView::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                             const CTndVariant& definitions) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty() || !TndRecord::IsMap(definitions)) return false;
  m_name = root->GetName();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(false);
  m_shown = false;
  m_provider = std::make_shared<CTalmirLobbyMttSpecificMyVisitedTournamentsViewListDataProvider>(
      m_services.tournaments, m_services.localizer, m_services.serverNow);
  if (!m_provider->LoadDefinition(definitions, "defMttMyVisitedTournamentsViewDataProvider")) {
    m_provider.reset();
    return false;
  }
  m_provider->SetCountdownThreshold(m_services.countdownThreshold);
  m_stage = root->GetStage();
  const tndpokerlib::CTndStageLock lock(m_stage);
  BuildLayout(m_stage);
  return true;
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  SLayout& layout = m_layouts[stage];
  m_layout = &layout;
  if (layout.root) return;
  layout.root = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_name));
  layout.list = dynamic_cast<libvint::CListView*>(stage->FindObjectByName(m_name + "ListView"));
}

bool CTalmirLobbyMttSpecificMyVisitedTournamentsView::Show(bool show) {
  if (show == m_shown || m_stage == nullptr || !m_provider) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    BuildLayout(m_stage);
    CTndVariant offset;
    if (m_services.userSettings != nullptr && m_services.userSettings->GetValue("timeZoneOffset", offset))
      m_provider->SetTimeZoneOffset(MinutesToSeconds(offset));
    m_provider->SetOrientation(2);
    m_provider->Refresh();
    if (m_layout->list != nullptr) m_layout->list->SetDataProvider(m_provider);
    if (m_layout->root) m_layout->root->SetTimer(kRefreshMs, false);
  } else if (m_layout != nullptr) {
    if (m_layout->list != nullptr) m_layout->list->SetDataProvider(nullptr);
    if (m_layout->root) m_layout->root->SetTimer(0, false);
  }
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::SetOrientation() {
  if (!m_shown || m_layout == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (m_layout->list != nullptr) m_layout->list->SetDataProvider(nullptr);
  if (m_layout->root) {
    m_layout->root->SetTimer(0, false);
    m_layout->root->SetVisible(false);
  }
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::Resize(libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr || !m_shown || !m_provider) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  BuildLayout(stage);
  m_provider->SetOrientation(2);
  if (m_layout->list != nullptr) m_layout->list->SetDataProvider(m_provider);
  if (m_layout->root) {
    m_layout->root->SetTimer(kRefreshAfterResizeMs, false);
    m_layout->root->SetVisible(true);
  }
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::Post(uint32_t id, const CTndVariant& data) const {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::Open(uint64_t id) const {
  if (id != 0) Post(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, CTndVariant().SetUInt64(id));
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::Select(int32_t index) {
  m_provider->SetSelectedIndex(index);
  m_provider->NotifyDataSetChanged();
  if (m_layout != nullptr && m_layout->list != nullptr) m_layout->list->SetSelection(index);
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::AddShown(uint64_t id) {
  CTndVariant record;
  if (id == 0 || m_services.tournaments == nullptr || !m_services.tournaments->GetTournament(id, record)) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  const int32_t index = m_provider->AddTournament(record);
  if (index >= 0) Select(index);
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::OnClose(libvint::IDisplayObject* button) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(button);
  const uint64_t id = object != nullptr ? IdOf(TndRecord::Member(object->GetTag(), "tournamentId")) : 0;
  if (id == 0) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  const int32_t known = m_provider->GetCount();
  const int32_t fallback = m_provider->RemoveTournament(id);
  if (fallback < 0) {
    if (m_provider->GetCount() == known) return;
    m_provider->SetSelectedIndex(-1);
    m_provider->NotifyDataSetChanged();
    if (m_layout->list != nullptr) m_layout->list->SetSelection(-1);
    Post(GM_TNDPOKER_MTT_LOBBY_VISITED_LIST_EMPTY, CTndVariant());
    return;
  }
  int32_t selected = m_provider->GetSelectedIndex();
  if (selected > fallback) --selected;
  Select(selected);
  Open(m_provider->GetTournamentIdAt(selected));
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::OnClick(const CTndVariant& data) {
  int32_t row = -1;
  if (TndRecord::ReadNumber(TndRecord::MemberPointer(data, "selection"), row) != TndRecord::ENumberRead::FOUND) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (row == m_provider->GetSelectedIndex()) return;
  const uint64_t id = m_provider->GetTournamentIdAt(row);
  Select(row);
  Open(id);
}

void CTalmirLobbyMttSpecificMyVisitedTournamentsView::OnRefreshTimer() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  const int32_t selected = m_provider->Refresh();
  if (m_provider->GetCount() == 0) {
    Post(GM_TNDPOKER_MTT_LOBBY_VISITED_LIST_EMPTY, CTndVariant());
  } else {
    if (selected >= 0) {
      Open(m_provider->GetTournamentIdAt(selected));
      if (m_layout->list != nullptr) m_layout->list->SetSelection(selected);
    }
    m_provider->NotifyDataSetChanged();
  }
  if (m_layout->root) m_layout->root->SetTimer(kRefreshMs, false);
}

int32_t CTalmirLobbyMttSpecificMyVisitedTournamentsView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                                   const CTndVariant& data) {
  if (!m_provider) return -1;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    m_provider->Clear();
    return -1;
  }
  if (!m_shown || m_stage == nullptr || m_layout == nullptr) return -1;
  switch (id) {
    case GM_TNDPOKER_MTT_LOBBY_VIEW_SHOWN:
    case GM_TNDPOKER_MTT_LOBBY_VIEW_SWITCHED:
      AddShown(IdOf(data));
      return -1;
    case tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      if (TndRecord::IsMap(data) && data.HasKey("timeZoneOffset")) {
        const tndpokerlib::CTndStageLock lock(m_stage);
        m_provider->SetTimeZoneOffset(MinutesToSeconds(TndRecord::Member(data, "timeZoneOffset")));
        m_provider->NotifyDataSetChanged();
      }
      return -1;
    case libvint::VRM_LIBVINT_LANGUAGE_LOADED: {
      const tndpokerlib::CTndStageLock lock(m_stage);
      m_provider->NotifyDataSetChanged();
      return -1;
    }
    default:
      return sender != nullptr ? OnObjectMessage(sender, id, data) : -1;
  }
}

int32_t CTalmirLobbyMttSpecificMyVisitedTournamentsView::OnObjectMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                                         const CTndVariant& data) {
  switch (id) {
    case platform::kMsgTimer:
      if (sender != m_layout->root.get()) return -1;
      OnRefreshTimer();
      return 0;
    case platform::kMsgLeftButtonUp:
      if (sender->GetName() != kCloseButtonName) return -1;
      OnClose(sender);
      return 0;
    case libvint::CListView::kMessageSelectedItemClicked:
      if (m_layout->list == nullptr || sender != m_layout->list) return -1;
      OnClick(data);
      return 0;
    default:
      return -1;
  }
}

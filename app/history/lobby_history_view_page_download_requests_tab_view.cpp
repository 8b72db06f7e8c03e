#include "app/history/lobby_history_view_page_download_requests_tab_view.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/history/history_civil_date.h"
#include "app/history/lobby_history_page_download_requests_list_data_provider.h"
#include "app/history/lobby_history_view_page_base.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/display/tree_lock.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/check_box2_frame.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/user_day_start.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Integers as they are, floating values truncated, bools as 0 or 1, texts
// through atoi.
int32_t IntOf(const CTndVariant& value) {
  const CTndVariant& resolved = TndRecord::Resolved(value);
  if (resolved.GetType() == CTndVariant::TYPE_STRING) return std::atoi(resolved.GetStringRef().c_str());
  int64_t number = 0;
  if (TndRecord::ReadNumber(&resolved, number) == TndRecord::ENumberRead::FOUND) return static_cast<int32_t>(number);
  double real = 0;
  if (TndRecord::ReadNumber(&resolved, real) == TndRecord::ENumberRead::FOUND) return static_cast<int32_t>(real);
  return resolved.ToBool() ? 1 : 0;
}

// Minutes read signed, multiplied in 64 bits.
int64_t OffsetSecondsOf(const CTndVariant& minutes) {
  int64_t value = 0;
  TndRecord::ReadNumber(&TndRecord::Resolved(minutes), value);
  return value * 60;
}

bool UserZoneKnown() { return !tndpokerlib::TndGetUserTimeZoneName().empty(); }

}  // namespace

struct CLobbyHistoryViewPageDownloadRequestsTabView::SDownloadRequestsDisplayObjects {
  std::shared_ptr<libvint::CDisplayObject> root;
  std::shared_ptr<libvint::CDisplayObject> filterDateStart;
  std::shared_ptr<libvint::CTextField> filterDateStartText;
  std::shared_ptr<libvint::CDisplayObject> filterDateEnd;
  std::shared_ptr<libvint::CTextField> filterDateEndText;
  std::shared_ptr<libvint::CDisplayObject> filterTableType;
  std::shared_ptr<libvint::CTextField> filterTableTypeText;
  std::shared_ptr<tndpokerlib::CCheckBox2Frame> requestButton;
  std::shared_ptr<libvint::CTextField> infoText;
  std::shared_ptr<libvint::CListView> list;
  std::shared_ptr<libvint::CDisplayObject> listScrollBar;
};

CLobbyHistoryViewPageDownloadRequestsTabView::CLobbyHistoryViewPageDownloadRequestsTabView(
    CLobbyHistoryViewPageBase* page, const SLobbyHistoryServices& services)
    : m_page(page), m_services(services) {}

CLobbyHistoryViewPageDownloadRequestsTabView::~CLobbyHistoryViewPageDownloadRequestsTabView() {
  if (SDownloadRequestsDisplayObjects* o = Layout(); o != nullptr && o->list) o->list->SetDataProvider(nullptr);
}

libvint::CDisplayObject* CLobbyHistoryViewPageDownloadRequestsTabView::StageObject() const {
  return m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CLobbyHistoryViewPageDownloadRequestsTabView::GetRootObject() {
  return Layout() != nullptr ? Layout()->root : nullptr;
}

TTndString<char> CLobbyHistoryViewPageDownloadRequestsTabView::GetGameTypeCode(int32_t tableType) {
  static const char* const kCodes[] = {"cg", "mtt", "sng", "jpsng"};
  if (tableType < 0 || tableType > 3) return {};
  return kCodes[tableType];
}

bool CLobbyHistoryViewPageDownloadRequestsTabView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                                          const CTndVariant& definitions) {
  if (!parent || !TndRecord::IsMap(definitions) || m_stage != nullptr) return false;
  m_parentName = parent->GetName();
  if (m_parentName.empty()) return false;
  m_containerPrefix = TndRecord::TextMember(m_creationData, "downloadRequestsContainerDefPrefix");
  if (m_containerPrefix.empty()) return false;
  m_tableTypes =
      TndRecord::Member(definitions, TndRecord::TextMember(m_creationData, "tableTypesSelectorTypesListDefId").c_str());
  const CTndVariant* providerPrefix =
      TndRecord::MemberPointer(m_creationData, "downloadRequestsListDataProviderPrefix");
  if (providerPrefix == nullptr) return false;
  m_requests = std::make_shared<CLobbyHistoryPageDownloadRequestsListDataProvider>(this, m_services.exports);
  if (!m_requests->LoadDefinition(definitions, TndRecord::Text(*providerPrefix))) {
    m_requests.reset();
    return false;
  }
  const CTndVariant* config = TndRecord::MemberPointer(definitions, "defLobbyHistoryPageDownloadRequestsTabViewConfig");
  if (config == nullptr) return false;
  if (TndRecord::IsMap(*config)) {
    m_firstDayOfService = TndRecord::UInt64Member(*config, "firstDayOfService", 0);
    const CTndVariant* span = TndRecord::MemberPointer(*config, "downloadRequestMaxTimespanDays");
    const int64_t days = span != nullptr ? IntOf(*span) : 0;
    m_maxSpanSeconds = days > 0 ? static_cast<uint64_t>(days * kSecondsPerDay) : 0;
  }
  auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      m_services.selector.store, tndpokerlib::kUserSettingsTableGuid);
  CTndVariant offset;
  if (settings != nullptr && settings->GetValue("timeZoneOffset", offset))
    m_timeZoneOffsetSeconds = OffsetSecondsOf(offset);
  m_definitions = definitions;
  m_stage = parent->GetStage();
  return m_stage != nullptr;
}

void CLobbyHistoryViewPageDownloadRequestsTabView::BuildLayout(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr || m_layouts.Select(stage)) return;
  std::shared_ptr<libvint::CDisplayObject> container = m_page != nullptr ? m_page->GetTabContainer() : nullptr;
  SDownloadRequestsDisplayObjects* layout =
      m_layouts.Build(stage, m_definitions, m_containerPrefix, orientation, container, m_services.selector.creator);
  if (layout == nullptr) return;
  SDownloadRequestsDisplayObjects& o = *layout;
  const TTndString<char>& prefix = m_layouts.Prefix();
  auto find = [&](const char* word) {
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(
        stage->FindObjectByNameUnderShared(prefix + word, o.root.get()));
  };
  auto findText = [&](const char* word) { return std::dynamic_pointer_cast<libvint::CTextField>(find(word)); };
  o.filterDateStart = find("FilterDateStart");
  o.filterDateStartText = findText("FilterDateStartText");
  o.filterDateEnd = find("FilterDateEnd");
  o.filterDateEndText = findText("FilterDateEndText");
  o.filterTableType = find("FilterButtonTableTypeSelector");
  o.filterTableTypeText = findText("FilterTextTableTypeSelector");
  o.requestButton = std::dynamic_pointer_cast<tndpokerlib::CCheckBox2Frame>(find("RequestButton"));
  o.list = std::dynamic_pointer_cast<libvint::CListView>(find("RequestsList"));
  o.listScrollBar = find("RequestsListScrollBar");
  if (o.list && m_requests) {
    // The list works without its scroll bar too.
    if (o.listScrollBar) o.list->SetExternalScrollBar(o.listScrollBar);
    o.list->SetDataProvider(m_requests);
    m_requests->SetListView(o.list);
    o.list->SetVisible(true);
  }
  o.infoText = findText("InfoText");
}

uint64_t CLobbyHistoryViewPageDownloadRequestsTabView::TodayStart() const {
  const int64_t now = std::max<int64_t>(0, m_services.selector.ServerNow());
  if (UserZoneKnown()) return tndpokerlib::TndUserDayStart(static_cast<uint64_t>(now));
  const int64_t local = now + m_timeZoneOffsetSeconds;
  const int64_t midnight = (local / kSecondsPerDay - (local % kSecondsPerDay < 0 ? 1 : 0)) * kSecondsPerDay;
  return static_cast<uint64_t>(std::max<int64_t>(0, midnight - m_timeZoneOffsetSeconds));
}

TTndString<char> CLobbyHistoryViewPageDownloadRequestsTabView::DayText(uint64_t day) const {
  int64_t local = static_cast<int64_t>(day > static_cast<uint64_t>(INT64_MAX / 2) ? 0 : day);
  local = UserZoneKnown() ? static_cast<int64_t>(tndpokerlib::TndUserLocalTime(static_cast<uint64_t>(local)))
                          : std::max<int64_t>(0, local + m_timeZoneOffsetSeconds);
  int64_t year = 0;
  int32_t month = 0;
  int32_t dayOfMonth = 0;
  historydates::CivilFromDays(local / kSecondsPerDay, year, month, dayOfMonth);
  return TTndString<char>::Format("%02d.%02d.%04lld", dayOfMonth, month, static_cast<long long>(year));
}

TTndString<char> CLobbyHistoryViewPageDownloadRequestsTabView::TableTypeText() const {
  for (const TndVariantPtr& entry : TndRecord::Elements(m_tableTypes)) {
    if (!entry || TndRecord::Int32Member(*entry, "tableType", -1) != m_tableType) continue;
    const TTndString<char> langId = TndRecord::TextMember(*entry, "langId");
    if (langId.empty()) return TndRecord::TextMember(*entry, "text");
    return m_services.selector.LocalizedText(langId);
  }
  return {};
}

void CLobbyHistoryViewPageDownloadRequestsTabView::UpdateFilterTexts() {
  SDownloadRequestsDisplayObjects* o = Layout();
  if (o == nullptr) return;
  if (o->filterTableTypeText) o->filterTableTypeText->SetText(TableTypeText());
  if (o->filterDateStartText) o->filterDateStartText->SetText(DayText(m_startDay));
  if (o->filterDateEndText) o->filterDateEndText->SetText(DayText(m_endDay));
}

void CLobbyHistoryViewPageDownloadRequestsTabView::SetRequestButton(bool selected) {
  if (SDownloadRequestsDisplayObjects* o = Layout(); o != nullptr && o->requestButton)
    o->requestButton->SetSelected(selected);
}

void CLobbyHistoryViewPageDownloadRequestsTabView::ReadExports() {
  if (m_services.exports == nullptr || !m_requests) return;
  // A stale list leaves the output as it was: the rows stay until the next 108745.
  std::vector<tndpokerlib::SHandHistoryExport> exports;
  {
    const libvint::CTreeLock lock(*StageObject());
    exports = m_requests->GetRequestsInServiceOrder();
  }
  m_services.exports->GetExports(exports);
  const libvint::CTreeLock lock(*StageObject());
  m_requests->SetRequests(exports);
}

bool CLobbyHistoryViewPageDownloadRequestsTabView::Show(bool show) {
  libvint::CDisplayObject* stage = StageObject();
  if (show == m_shown || stage == nullptr) return false;
  const libvint::CTreeLock lock(*stage);
  if (show) {
    BuildLayout(m_stage, m_services.selector.Orientation());
    // Without a layout the tab stays inert.
    if (Layout() == nullptr) return false;
    if (m_tableType == -1 && TndRecord::IsMap(m_showData)) {
      if (const CTndVariant* type = TndRecord::MemberPointer(m_showData, "tableType")) m_tableType = IntOf(*type);
    }
    if (m_startDay == 0) m_startDay = TodayStart();
    m_endDay = std::max(m_endDay, m_startDay);
    SetRequestButton(m_services.exports != nullptr && m_services.exports->AreDownloadRequestsEnabled());
    UpdateFilterTexts();
    if (Layout()->infoText) Layout()->infoText->SetVisible(false);
    ReadExports();
  }
  if (Layout() != nullptr) {
    m_shown = show;
    Layout()->root->SetVisible(show);
  }
  return true;
}

void CLobbyHistoryViewPageDownloadRequestsTabView::Resize(int32_t, libvint::IStage* stage) { m_stage = stage; }

void CLobbyHistoryViewPageDownloadRequestsTabView::PostFromStage(uint32_t id, const CTndVariant& data) {
  if (libvint::CDisplayObject* stage = StageObject()) stage->PostMessage(id, data);
}

void CLobbyHistoryViewPageDownloadRequestsTabView::PostCalendarRequest(bool end) {
  m_editingEnd = end;
  CTndVariant data;
  if (!end) {
    data.SetKey("preselectedDate", TndRecord::UInt64Value(m_startDay));
    data.SetKey("earliestSelectionDate", TndRecord::UInt64Value(m_firstDayOfService));
  } else {
    data.SetKey("preselectedDate", TndRecord::UInt64Value(m_endDay));
    data.SetKey("earliestSelectionDate", TndRecord::UInt64Value(m_startDay));
    data.SetKey("latestSelectionDate", TndRecord::UInt64Value(m_startDay + m_maxSpanSeconds + kSecondsPerDay));
  }
  PostFromStage(GM_TNDPOKER_SHOW_HISTORY_CALENDAR_POPUP, data);
}

void CLobbyHistoryViewPageDownloadRequestsTabView::SendRequest() {
  const TTndString<char> code = GetGameTypeCode(m_tableType);
  bool sent = false;
  // A table type outside the four is refused here: the server never sees a made-up code.
  if (!code.empty() && m_services.exports != nullptr) {
    const uint64_t now = static_cast<uint64_t>(std::max<int64_t>(0, m_services.selector.ServerNow()));
    sent = m_services.exports->RequestExport(code, m_startDay, std::min(now, m_endDay + kSecondsPerDay));
  }
  const libvint::CTreeLock lock(*StageObject());
  SetRequestButton(sent);
}

int32_t CLobbyHistoryViewPageDownloadRequestsTabView::OnClick(libvint::IDisplayObject* sender) {
  SDownloadRequestsDisplayObjects* o = Layout();
  if (o->filterTableType && sender == o->filterTableType.get()) {
    CTndVariant data;
    data.SetKey("tableTypes", m_tableTypes);
    data.SetKey("preselectedIndex", CTndVariant(m_tableType));
    PostFromStage(GM_TNDPOKER_SHOW_HISTORY_TABLE_TYPE_POPUP, data);
    return 0;
  }
  if (o->filterDateStart && sender == o->filterDateStart.get()) return PostCalendarRequest(false), 0;
  if (o->filterDateEnd && sender == o->filterDateEnd.get()) return PostCalendarRequest(true), 0;
  if (o->requestButton && sender == o->requestButton.get()) return SendRequest(), 0;
  return m_requests ? m_requests->HandleMessage(sender, platform::kMsgLeftButtonUp, CTndVariant()) : -1;
}

void CLobbyHistoryViewPageDownloadRequestsTabView::OnDaySelected(const CTndVariant& data) {
  uint64_t day = 0;
  TndRecord::ReadNumber(&TndRecord::Resolved(data), day);
  const libvint::CTreeLock lock(*StageObject());
  if (m_editingEnd) {
    if (day == m_endDay) return;
    m_endDay = day;
  } else {
    if (day == m_startDay) return;
    m_startDay = day;
    if (m_maxSpanSeconds > 0 && m_startDay + m_maxSpanSeconds < m_endDay) {
      m_endDay = m_startDay + m_maxSpanSeconds;
    } else {
      m_endDay = std::max(m_endDay, m_startDay);
    }
  }
  UpdateFilterTexts();
}

void CLobbyHistoryViewPageDownloadRequestsTabView::OnTableTypeSelected(const CTndVariant& data) {
  const int32_t type = IntOf(data);
  const libvint::CTreeLock lock(*StageObject());
  if (type == m_tableType) return;
  m_tableType = type;
  UpdateFilterTexts();
}

void CLobbyHistoryViewPageDownloadRequestsTabView::OnInfoText(const CTndVariant& data) {
  const libvint::CTreeLock lock(*StageObject());
  SDownloadRequestsDisplayObjects* o = Layout();
  if (o == nullptr || !o->infoText) return;
  if (const CTndVariant* visible = TndRecord::MemberPointer(data, "visible"))
    o->infoText->SetVisible(visible->ToBool());
  if (const CTndVariant* text = TndRecord::MemberPointer(data, "text")) o->infoText->SetText(TndRecord::Text(*text));
  if (const CTndVariant* langId = TndRecord::MemberPointer(data, "langid_text"))
    o->infoText->SetLangIdText(TndRecord::Text(*langId));
}

int32_t CLobbyHistoryViewPageDownloadRequestsTabView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                                const CTndVariant& data) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
    if (const CTndVariant* offset = TndRecord::MemberPointer(data, "timeZoneOffset"))
      m_timeZoneOffsetSeconds = OffsetSecondsOf(*offset);
    return -1;
  }
  if (!m_shown || Layout() == nullptr) return -1;
  if (sender != nullptr) {
    if (id == platform::kMsgLeftButtonUp) return OnClick(sender);
    if (id == GM_TNDPOKER_HISTORY_DATE_SELECTED) return OnDaySelected(data), 0;
    if (id == GM_TNDPOKER_HISTORY_TABLE_TYPE_SELECTED) return OnTableTypeSelected(data), 0;
    if (id == GM_TNDPOKER_HH_DOWNLOAD_INFO_TEXT) return OnInfoText(data), 0;
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED) {
    ReadExports();
    const bool can = m_services.exports != nullptr && m_services.exports->CanRequestExport();
    const libvint::CTreeLock lock(*StageObject());
    SetRequestButton(can);
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_HH_EXPORT_COOLDOWN_OVER) {
    const bool can = m_services.exports != nullptr && m_services.exports->CanRequestExport();
    const libvint::CTreeLock lock(*StageObject());
    SetRequestButton(can);
  }
  return m_requests ? m_requests->HandleMessage(sender, id, data) : -1;
}

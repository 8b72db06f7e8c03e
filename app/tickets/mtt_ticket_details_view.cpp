#include "app/tickets/mtt_ticket_details_view.h"

#include <algorithm>
#include <climits>

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/poker_ticket_helper.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using Text = TTndString<char>;

constexpr const char* kTextIds[] = {"scheduleNew.regStartsIn",
                                    "scheduleNew.regStarts",
                                    "scheduleNew.startsIn",
                                    "scheduleNew.starts",
                                    "scheduleNew.ranFor",
                                    "scheduleNew.runningFor",
                                    "scheduleNew.lateRegEnds",
                                    "units.h",
                                    "units.m"};
constexpr const char* kPatternKeys[] = {"itemBackground",      "firstColumnBack",    "firstColumnText",
                                        "firstColumnTimeText", "textTournamentName", "buttonRegister"};
enum EPath { kItemBackground, kFirstColumnBack, kFirstColumnText, kFirstColumnTime, kName, kRegister };

// The member as unsigned 64 bits; false when absent.
bool Time(const CTndVariant& record, const char* key, uint64_t& out) {
  const CTndVariant* value = TndRecord::MemberPointer(record, key);
  if (value == nullptr) return false;
  out = 0;
  TndRecord::ReadNumber(value, out);
  return true;
}

// a - b in signed 64 bits, clamped to what a duration text takes.
int32_t Duration(uint64_t a, uint64_t b) {
  const auto signedOf = [](uint64_t v) { return static_cast<int64_t>(std::min<uint64_t>(v, INT64_MAX)); };
  const int64_t d = signedOf(a) - signedOf(b);
  return static_cast<int32_t>(std::clamp<int64_t>(d, 0, INT32_MAX));
}

uint32_t Colour(const CTndVariant& colours, const char* key, uint32_t current) {
  uint32_t value = current;
  TndRecord::ReadNumber(TndRecord::MemberPointer(colours, key), value);
  return value;
}

}  // namespace

CMttTicketDetailsView::CGamesListDataProvider::CGamesListDataProvider(const CMttTicketDetailsView& owner)
    : CTicketGamesListDataProvider(owner.GetServices()), m_owner(owner) {}

bool CMttTicketDetailsView::CGamesListDataProvider::LoadDefinition(const CTndVariant& definitions, const Text& prefix) {
  if (prefix.empty()) return false;
  const CTndVariant* config = TndRecord::MemberPointer(definitions, (prefix + "DataProviderConfig").c_str());
  if (config == nullptr || !CTicketGamesListDataProvider::LoadDefinition(definitions, prefix + "Item")) return false;
  const CTndVariant& patterns = TndRecord::Member(*config, "childrenPatterns");
  const char* sets[] = {"portrait", "landscape"};
  for (size_t set = 0; set < 2; ++set)
    for (size_t key = 0; key < m_paths[set].size(); ++key)
      m_paths[set][key] = TndRecord::TextMember(TndRecord::Member(patterns, sets[set]), kPatternKeys[key]);
  const CTndVariant& colours = TndRecord::Member(*config, "colors");
  m_defaultColour = Colour(colours, "firstColumnDefaultBack", m_defaultColour);
  m_availableColour = Colour(colours, "firstColumnDefaultBack", m_availableColour);
  m_closedColour = Colour(colours, "firstColumnDefaultBack", m_closedColour);
  m_availableColour = Colour(colours, "firstColumnAvailableBack", m_availableColour);
  m_closedColour = Colour(colours, "firstColumnClosedRegBack", m_closedColour);
  m_evenColour = Colour(colours, "itemBackEven", m_evenColour);
  m_oddColour = Colour(colours, "itemBackEven", m_oddColour);
  m_oddColour = Colour(colours, "itemBackOdd", m_oddColour);
  LoadTexts();
  m_countdown = 3600;
  auto* config2 = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(m_services.store,
                                                                                  tndpokerlib::kAppConfigTableGuid);
  CTndVariant threshold;
  uint64_t seconds = 0;
  if (config2 != nullptr && config2->GetValue("tournamentViewTime2ShowCountdown", threshold) &&
      TndRecord::ReadNumber(&threshold, seconds) == TndRecord::ENumberRead::FOUND)
    m_countdown = static_cast<int64_t>(std::min<uint64_t>(seconds, INT64_MAX));
  return true;
}

bool CMttTicketDetailsView::CGamesListDataProvider::LoadTexts() {
  if (m_services.localizer == nullptr) return true;
  for (size_t i = 0; i < m_texts.size(); ++i) m_texts[i] = Localized(kTextIds[i]);
  for (size_t i = 0; i < m_months.size(); ++i)
    m_months[i] = Localized(Text::Format("common.text.monthAbbrev.month%d", static_cast<int>(i + 1)).c_str());
  return true;
}

void CMttTicketDetailsView::CGamesListDataProvider::RebuildList() {
  if (GetTicketId() == 0 || m_owner.GetTicketsTable() == nullptr || m_owner.GetTournamentsTable() == nullptr) return;
  tndpokerlib::__STournamentTicketDBTableRecord__ ticket;
  if (!m_owner.GetTicketsTable()->GetTicket(static_cast<uint32_t>(GetTicketId() & 0xFFFFFFFFu), ticket)) return;
  CTndVariant filter;
  filter.SetKey("__registered", false);
  filter.SetKey("__eliminated", false);
  filter.SetKey("buyIn", TndRecord::Int64Value(ticket.amount));
  if (!ticket.tags.empty()) {
    CTndVariant tags;
    for (const Text& tag : ticket.tags) tags.PushBack(tag);
    filter.SetKey("tags", tags);
  }
  if (!ticket.tournamentIds.empty()) {
    CTndVariant ids;
    for (const uint64_t id : ticket.tournamentIds) ids.PushBack(id);
    filter.SetKey("listTrIds", ids);
  }
  std::vector<CTndVariant> found;
  m_owner.GetTournamentsTable()->GetTournaments(filter, &found);
  const auto now = static_cast<uint64_t>(std::max<int64_t>(m_services.ServerNow(), 0));
  std::vector<CTndVariant> kept;
  kept.reserve(found.size());
  for (CTndVariant& tournament : found) {
    uint64_t closes = 0;
    uint64_t start = 0;
    if (Time(tournament, "registrationCloses", closes)) {
      if (closes <= now) continue;
    } else if (Time(tournament, "time", start) && start <= now) {
      continue;
    }
    kept.push_back(std::move(tournament));
  }
  std::sort(kept.begin(), kept.end(), tndpokerlib::TndCompareTournamentsByTimeThenBuyIn);
  {
    const std::lock_guard lock(m_mutex);
    m_tournaments.swap(kept);
  }
  kept.clear();
  NotifyDataSetChanged();
}

Text CMttTicketDetailsView::CGamesListDataProvider::InDuration(int64_t seconds) const {
  Text out;
  tndpokerlib::TndFormatHoursMinutes(static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, INT32_MAX)), m_texts[kHours],
                                     m_texts[kMinutes], out);
  return out;
}

Text CMttTicketDetailsView::CGamesListDataProvider::AtDate(uint64_t time) const {
  // Offsets outside a day would mean the player's zone to the formatter.
  const int32_t offset = std::clamp(m_timeZoneOffset, -86399, 86399);
  // Server times beyond the year 9999 show as its last second.
  constexpr uint64_t kLastCalendarSecond = 253402300799u;
  Text out;
  tndpokerlib::TndFormatDateTime(out, std::min(time, kLastCalendarSecond), m_months.data(),
                                 static_cast<int32_t>(m_months.size()), offset);
  return out;
}

void CMttTicketDetailsView::CGamesListDataProvider::FormatSchedule(const CTndVariant& tournament, uint32_t& colour,
                                                                   Text& schedule, Text& time) const {
  uint64_t start = 0;
  if (!Time(tournament, "time", start)) return;
  const auto now = static_cast<uint64_t>(std::max<int64_t>(m_services.ServerNow(), 0));
  const auto threshold = static_cast<uint64_t>(std::max<int64_t>(m_countdown, 0));
  uint64_t opens = 0;
  uint64_t closes = 0;
  if (start > now) {
    colour = m_defaultColour;
    if (Time(tournament, "registrationOpens", opens) && opens > now) {
      const bool far = opens - now >= threshold;
      schedule = m_texts[far ? kRegStarts : kRegStartsIn];
      if (!far) {
        time = InDuration(Duration(opens, now));
      } else if (opens != 0) {
        time = AtDate(opens);
      }
      return;
    }
    if (start - now >= threshold) {
      schedule = m_texts[kStarts];
      time = AtDate(start);
      return;
    }
    colour = m_availableColour;
    schedule = m_texts[kStartsIn];
    time = InDuration(Duration(start, now));
    return;
  }
  uint64_t ended = 0;
  if (TndRecord::Text(TndRecord::Member(tournament, "tournamentStatus")) == "ENDED") {
    colour = m_closedColour;
    schedule = m_texts[kRanFor];
    if (Time(tournament, "tournamentEnded", ended)) time = InDuration(Duration(ended, start));
    return;
  }
  if (Time(tournament, "registrationCloses", closes) && closes >= now) {
    colour = m_availableColour;
    schedule = m_texts[kLateRegEnds];
    time = InDuration(Duration(closes, now));
    return;
  }
  colour = m_closedColour;
  schedule = m_texts[kRunningFor];
  time = InDuration(Duration(now, start));
}

void CMttTicketDetailsView::CGamesListDataProvider::FillRow(libvint::CDisplayObject& row, int32_t position) {
  const CTndVariant& tournament = m_tournaments[static_cast<size_t>(position)];
  const std::array<Text, 6>& paths = m_paths[GetOrientation() == kLandscape ? 1 : 0];
  auto child = [&](EPath path) -> libvint::CDisplayObject* {
    return paths[path].empty() ? nullptr : ChildAt(row, paths[path].c_str());
  };
  if (auto* name = dynamic_cast<libvint::CTextField*>(child(kName)))
    name->SetText(TndRecord::Text(TndRecord::Member(tournament, "tname")));
  if (libvint::CDisplayObject* button = child(kRegister)) {
    const auto now = static_cast<uint64_t>(std::max<int64_t>(m_services.ServerNow(), 0));
    uint64_t value = 0;
    bool closed = false;
    if (Time(tournament, "registrationCloses", value)) {
      closed = value <= now;
    } else if (Time(tournament, "time", value)) {
      closed = value <= now;
    }
    uint64_t opens = 0;
    const bool notYet = Time(tournament, "registrationOpens", opens) && opens > now;
    const bool blocked =
        m_services.jurisdiction != nullptr && m_services.jurisdiction->GetBuyInRealityCheckState(0) == -1;
    const bool enabled = !closed && !blocked && !notYet;
    button->SetEnabled(enabled);
    // A disabled button keeps no tournament of the row it was recycled from.
    const CTndVariant* trid = TndRecord::MemberPointer(tournament, "trid");
    if (enabled && trid != nullptr) {
      button->GetTag().SetKey("gameId", *trid);
    } else {
      button->GetTag().SetKey("gameId", TndRecord::UInt64Value(0));
    }
  }
  uint32_t colour = m_defaultColour;
  Text schedule;
  Text time;
  FormatSchedule(tournament, colour, schedule, time);
  if (libvint::CDisplayObject* back = child(kFirstColumnBack)) back->SetColor(colour);
  if (auto* text = dynamic_cast<libvint::CTextField*>(child(kFirstColumnText))) text->SetText(schedule);
  if (auto* text = dynamic_cast<libvint::CTextField*>(child(kFirstColumnTime))) text->SetText(time);
  if (libvint::CDisplayObject* back = child(kItemBackground))
    back->SetColor(position % 2 == 0 ? m_evenColour : m_oddColour);
}

CMttTicketDetailsView::CMttTicketDetailsView(const STalmirSelectorServices& services)
    : CTicketDetailsView(services),
      m_tickets(tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentTicketsTable>(
          services.store, tndpokerlib::kTournamentTicketsTableGuid)),
      m_tournaments(tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
          services.store, tndpokerlib::kTournamentsDataTableGuid)) {}

CMttTicketDetailsView::~CMttTicketDetailsView() { StopRefreshTimer(); }

CMttTicketDetailsView::CGamesListDataProvider* CMttTicketDetailsView::GetTournamentsProvider() const {
  return static_cast<CGamesListDataProvider*>(GetProvider().get());
}

std::shared_ptr<CTicketGamesListDataProvider> CMttTicketDetailsView::MakeProvider() {
  return std::make_shared<CGamesListDataProvider>(*this);
}

std::vector<const char*> CMttTicketDetailsView::TextSuffixes() const {
  return {"TextTicketBuyInValue", "TextTicketName", "TicketItemExpiredDateLabel", "TextTicketExpireDateValue"};
}

void CMttTicketDetailsView::UpdateTicketDetails() {
  if (GetTicketId() == 0 || m_tickets == nullptr) return;
  tndpokerlib::__STournamentTicketDBTableRecord__ ticket;
  if (!m_tickets->GetTicket(static_cast<uint32_t>(GetTicketId() & 0xFFFFFFFFu), ticket)) return;
  const STalmirSelectorServices& services = GetServices();
  if (services.currencyFormatter != nullptr)
    SetHeaderText("TextTicketBuyInValue", services.currencyFormatter->FormatEuro(ticket.amount, 0));
  SetHeaderText("TextTicketName", ticket.name);
  tndpokerlib::CTndPokerTicketHelper& helper = tndpokerlib::CTndPokerTicketHelper::GetInstance();
  SetHeaderText("TicketItemExpiredDateLabel", helper.GetExpirationLabel(ticket.expires));
  SetHeaderText("TextTicketExpireDateValue", helper.GetExpirationText(ticket.expires));
  if (GetBound() == nullptr || GetBound()->gamesList == nullptr) return;
  CGamesListDataProvider* provider = GetTournamentsProvider();
  provider->SetOrientation(services.Orientation());
  provider->LoadTexts();
  auto* settings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      services.store, tndpokerlib::kUserSettingsTableGuid);
  CTndVariant minutes;
  if (settings != nullptr && settings->GetValue("timeZoneOffset", minutes))
    provider->SetTimeZoneOffset(static_cast<int32_t>(std::clamp<int64_t>(minutes.ToInt64(), -1440, 1440) * 60));
  AttachList();
}

void CMttTicketDetailsView::Play(const CTndVariant& gameId) {
  PostToStage(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY, TndRecord::UInt64Value(gameId.ToUInt64()));
}

uint32_t CMttTicketDetailsView::ShownMessage() const { return GM_TNDPOKER_MTT_TICKET_DETAILS_VIEW_SHOWN; }
uint32_t CMttTicketDetailsView::HiddenMessage() const { return GM_TNDPOKER_MTT_TICKET_DETAILS_VIEW_HIDDEN; }

int32_t CMttTicketDetailsView::OnKindMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == GM_TNDPOKER_MTT_TICKET_DETAILS_STEP) {
    {
      const tndpokerlib::CTndStageLock lock(GetStage());
      GetTournamentsProvider()->RebuildList();
    }
    StartRefreshTimer();
    return 0;
  }
  if (sender == nullptr && id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
    const CTndVariant* minutes = TndRecord::MemberPointer(data, "timeZoneOffset");
    if (minutes == nullptr) return -1;
    const tndpokerlib::CTndStageLock lock(GetStage());
    GetTournamentsProvider()->SetTimeZoneOffset(
        static_cast<int32_t>(std::clamp<int64_t>(minutes->ToInt64(), -1440, 1440) * 60));
    GetTournamentsProvider()->NotifyDataSetChanged();
  }
  return -1;
}

void CMttTicketDetailsView::OnLanguageReloaded() {
  GetTournamentsProvider()->LoadTexts();
  GetTournamentsProvider()->NotifyDataSetChanged();
}

void CMttTicketDetailsView::StartRefreshTimer() {
  StopRefreshTimer();
  libvint::IStage* stage = GetStage();
  libvint::IWindow* window = stage != nullptr ? stage->GetWindow() : nullptr;
  libvint::IJuggler* juggler = m_juggler != nullptr ? m_juggler : window != nullptr ? window->GetJuggler() : nullptr;
  if (juggler == nullptr || stage == nullptr) return;
  // Runs on the render thread: it reads no view state and only posts; a
  // hidden view ignores the step.
  auto* target = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  m_refresh = juggler->DelayCall(
      [target](const CTndVariant&) {
        if (target != nullptr) target->PostMessage(GM_TNDPOKER_MTT_TICKET_DETAILS_STEP, CTndVariant());
      },
      kRefreshMs, CTndVariant());
}

// The juggler holds the call weakly: dropping the handle cancels it.
void CMttTicketDetailsView::StopRefreshTimer() { m_refresh.reset(); }

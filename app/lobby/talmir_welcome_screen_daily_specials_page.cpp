#include "app/lobby/talmir_welcome_screen_daily_specials_page.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/lobby/helpers/lobby_game_helpers.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace {

using libvint::CDisplayObject;
using libvint::CTextField;
using tndpokerlib::TndSetShown;

constexpr uint32_t kClick = 514;

using TndRecord::MemberPointer;

TTndString<char> WithPlaceholder(TTndString<char> text, const char* placeholder, const TTndString<char>& value) {
  const std::string key(placeholder);
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

TTndString<char> EventId(const char* format, int32_t id) { return TTndString<char>(format) + std::to_string(id); }

void SetLangId(CTextField* field, const char* id) {
  if (field != nullptr) field->SetLangIdText(id);
}

void SetPlain(CTextField* field, const TTndString<char>& text) {
  if (field != nullptr) field->SetText(text);
}

TTndString<char> HourMinute(uint64_t time, int32_t offsetMinutes) {
  int64_t shifted = static_cast<int64_t>(time) + static_cast<int64_t>(offsetMinutes) * 60;
  if (shifted < 0) shifted = 0;
  const std::time_t instant = static_cast<std::time_t>(shifted);
  std::tm calendar{};
  if (gmtime_r(&instant, &calendar) == nullptr) return "";
  char text[16] = {};
  std::strftime(text, sizeof(text), "%H:%M", &calendar);
  return text;
}

}  // namespace

CTalmirWelcomeScreenDailySpecialsPage::CTalmirWelcomeScreenDailySpecialsPage() {
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPromotionsHelperServiceGuid, &m_hub);
  if (m_hub != nullptr)
    m_hub->QueryItemInterface(tndpokerlib::kDailySpecialsPromotionProviderItemId, false,
                              reinterpret_cast<void**>(&m_item));
  m_tournaments = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
      tndpokerlib::TndGetPokerDataStore(), tndpokerlib::kTournamentsDataTableGuid);
}

CTalmirWelcomeScreenDailySpecialsPage::~CTalmirWelcomeScreenDailySpecialsPage() {
  for (const SContentSet& set : m_sets) {
    if (set.readMoreLink != nullptr && m_readMoreListener) set.readMoreLink->RemoveEventListener(m_readMoreListener);
  }
}

bool CTalmirWelcomeScreenDailySpecialsPage::ReadConfiguration(const CTndVariant& record) {
  const CTndVariant* started = MemberPointer(record, "mttExcludeStarted");
  const CTndVariant* finished = MemberPointer(record, "mttExcludeFinished");
  m_excludeStarted = started != nullptr && started->ToBool();
  m_excludeFinished = finished != nullptr && finished->ToBool();
  return true;
}

void CTalmirWelcomeScreenDailySpecialsPage::OnLayoutAttached(int32_t orientation) {
  const int32_t slot = orientation == 1 ? 0 : 1;
  SContentSet& set = m_sets[slot];
  if (!m_attached[slot] && ContentObject(slot)) {
    CDisplayObject* root = ContentObject(slot).get();
    const CTndVariant& patterns = ContentPatterns(slot);
    const auto text = [&](const char* key) { return dynamic_cast<CTextField*>(PatternChild(root, patterns, key)); };
    set.root = root;
    set.name = text("textEventName");
    set.description = text("textEventDescription");
    set.icon = dynamic_cast<libvint::CImage*>(PatternChild(root, patterns, "imgEventIcon"));
    set.firstLabel = text("textStartsLabel");
    set.firstTime = text("textStartsLabelValue");
    set.secondLabel = text("textEndsLabel");
    set.secondTime = text("textEndsLabelValue");
    set.fullViewButton = PatternChild(root, patterns, "buttonOpenFullView");
    set.eventViewButton = PatternChild(root, patterns, "buttonOpenEventView");
    set.readMoreLink = PatternChild(root, patterns, "readMoreLink");
    for (CDisplayObject* target : {set.fullViewButton, set.eventViewButton, set.readMoreLink})
      if (target != nullptr) target->SetTouchable(true);
    if (set.readMoreLink != nullptr) {
      if (!m_readMoreListener)
        m_readMoreListener = libvint::CEventListener::Create(
            "eventTouchEnd", [this](libvint::IEvent* event) { OnReadMoreTouched(event); });
      set.readMoreLink->AddEventListener(m_readMoreListener);
    }
    if (BodySet() != nullptr && BodySet()->contentContainer != nullptr)
      BodySet()->contentContainer->AddChild(ContentObject(slot));
    m_attached[slot] = true;
  }
  m_set = &set;
}

std::shared_ptr<CTalmirWelcomeScreenDailySpecialsPage::SEvent> CTalmirWelcomeScreenDailySpecialsPage::TodayEvent() {
  if (std::shared_ptr<SEvent> cached = m_event.lock()) return cached;
  if (m_item == nullptr) return nullptr;
  std::shared_ptr<SEvent> event = m_item->GetCurrentEvent();
  m_event = event;
  return event;
}

TTndString<char> CTalmirWelcomeScreenDailySpecialsPage::Localized(const TTndString<char>& id) const {
  libvint::CLangLocalizer* localizer = tndpokerlib::TndLobbyLocalizer(nullptr);
  return localizer != nullptr ? localizer->GetText(id, false) : TTndString<char>();
}

TTndString<char> CTalmirWelcomeScreenDailySpecialsPage::TimeText(uint64_t time) {
  int32_t offsetMinutes = 0;
  TTndString<char> abbreviation;
  tndpokerlib::TndGetUserTimeZoneOffset(time, offsetMinutes, abbreviation);
  return HourMinute(time, offsetMinutes) + "\xC2\xA0" + abbreviation;
}

void CTalmirWelcomeScreenDailySpecialsPage::Refresh() {
  const std::shared_ptr<SEvent> event = TodayEvent();
  if (!event || m_set == nullptr) return;
  SContentSet& set = *m_set;
  if (set.name != nullptr) set.name->SetLangIdText(EventId("welcomeScreen.page.dailySpecials.nameEvent", event->id));
  if (set.description != nullptr) {
    TTndString<char> id = EventId("welcomeScreen.page.dailySpecials.descriptionEvent", event->id);
    const TTndString<char> nonMonetary =
        EventId("welcomeScreen.page.dailySpecials.descriptionEventNonMonetary", event->id);
    libvint::CLangLocalizer* localizer = tndpokerlib::TndLobbyLocalizer(nullptr);
    if (m_hub != nullptr && !m_hub->IsMonetary("") && localizer != nullptr && localizer->HasText(nonMonetary))
      id = nonMonetary;
    int32_t offsetMinutes = 0;
    TTndString<char> abbreviation;
    tndpokerlib::TndGetUserTimeZoneOffset(event->start, offsetMinutes, abbreviation);
    TTndString<char> text = Localized(id);
    text = WithPlaceholder(text, "{0}", TimeText(event->start));
    text = WithPlaceholder(text, "{1}", TimeText(event->end));
    text = WithPlaceholder(text, "{2}", HourMinute(event->start, offsetMinutes) + "-" + TimeText(event->end));
    set.description->SetText(text);
  }
  if (set.icon != nullptr) set.icon->SetTextureByName(EventId("iconDailySpecialsEvent", event->id));
  if (event->tableType == 1) {
    ShowTournamentTimes(*event);
    return;
  }
  SetLangId(set.firstLabel, "welcomeScreen.page.dailySpecials.textStarts");
  SetPlain(set.firstTime, TimeText(event->start));
  SetLangId(set.secondLabel, "welcomeScreen.page.dailySpecials.textEnds");
  SetPlain(set.secondTime, TimeText(event->end));
  TndSetShown(set.firstTime, true);
  TndSetShown(set.secondLabel, true);
  TndSetShown(set.secondTime, true);
}

void CTalmirWelcomeScreenDailySpecialsPage::ShowTournamentTimes(const SEvent& event) {
  SContentSet& set = *m_set;
  int32_t counted = 0;
  uint64_t earliest = 0;
  uint64_t latest = 0;
  if (m_tournaments != nullptr && !event.gameTags.empty()) {
    CTndVariant filter(TndVariantMap{});
    CTndVariant tags;
    tndpokerlib::TndMakeStringArrayValue(tags, event.gameTags);
    filter.SetKey("tags", tags);
    std::vector<CTndVariant> found;
    m_tournaments->GetTournaments(filter, &found);
    for (const CTndVariant& tournament : found) {
      const CTndVariant* timeValue = MemberPointer(tournament, "time");
      if (timeValue == nullptr) continue;
      const uint64_t time = timeValue->ToUInt64();
      if (time < event.start || time > event.end) continue;
      if (const CTndVariant* status = MemberPointer(tournament, "tournamentStatus")) {
        const TTndString<char> text = status->ToString();
        if (text == "CANCELLED") continue;
        if (m_excludeStarted && text != "NOT_STARTED") continue;
        if (m_excludeFinished && text == "ENDED") continue;
      }
      earliest = counted == 0 ? time : std::min(earliest, time);
      latest = counted == 0 ? time : std::max(latest, time);
      ++counted;
    }
  }
  if (counted == 1) {
    SetLangId(set.firstLabel, "welcomeScreen.page.dailySpecials.textLastStarts");
    SetPlain(set.firstTime, TimeText(earliest));
    TndSetShown(set.firstTime, true);
    TndSetShown(set.secondLabel, false);
    TndSetShown(set.secondTime, false);
  } else if (counted > 1) {
    SetLangId(set.firstLabel, "welcomeScreen.page.dailySpecials.textFirstStarts");
    SetPlain(set.firstTime, TimeText(earliest));
    SetLangId(set.secondLabel, "welcomeScreen.page.dailySpecials.textLastStarts");
    SetPlain(set.secondTime, TimeText(latest));
    TndSetShown(set.firstTime, true);
    TndSetShown(set.secondLabel, true);
    TndSetShown(set.secondTime, true);
  } else {
    SetLangId(set.firstLabel, "welcomeScreen.page.dailySpecials.noMoreGamesForToday");
    TndSetShown(set.firstTime, false);
    TndSetShown(set.secondLabel, false);
    TndSetShown(set.secondTime, false);
  }
}

int32_t CTalmirWelcomeScreenDailySpecialsPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                         const CTndVariant& data) {
  if (!IsPageShown()) return -1;
  if (id == kClick && m_set != nullptr && sender != nullptr) {
    if (sender == m_set->eventViewButton) {
      if (const std::shared_ptr<SEvent> event = TodayEvent()) {
        uint32_t message = 0;
        CTndVariant payload;
        if (tndpokerlib::TndMakeGameLinkMessage(event.get(), message, payload)) {
          if (auto* stage = dynamic_cast<CDisplayObject*>(Stage() != nullptr ? &Stage()->GetStageObject() : nullptr))
            stage->PostMessage(message, payload);
        }
      }
      PostToStage(GM_TNDPOKER_WELCOME_DAILY_SPECIALS_ACTION);
      return 0;
    }
    if (sender == m_set->fullViewButton) {
      PostToStage(tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_SELECT);
      PostToStage(GM_TNDPOKER_WELCOME_DAILY_SPECIALS_ACTION);
      return 0;
    }
  }
  return CTalmirWelcomeScreenPageBase::OnMessage(sender, id, data);
}

void CTalmirWelcomeScreenDailySpecialsPage::OnReadMoreTouched(libvint::IEvent*) {
  if (m_item == nullptr) return;
  const TTndString<char> link = m_item->GetEventReadMoreLinkId();
  if (!link.empty()) tndpokerlib::TndOpenLink(link, false);
}

bool CTalmirWelcomeScreenDailySpecialsPage::GetDoNotShowLabel(TTndString<char>& out) {
  const std::shared_ptr<SEvent> event = TodayEvent();
  if (!event) return false;
  out = WithPlaceholder(Localized("welcomeScreen.page.dailySpecials.textDoNotShow"), "{0}",
                        Localized(EventId("welcomeScreen.page.dailySpecials.nameEvent", event->id)));
  return true;
}

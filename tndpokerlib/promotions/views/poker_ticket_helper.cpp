#include "tndpokerlib/promotions/views/poker_ticket_helper.h"

#include <ctime>
#include <mutex>
#include <utility>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/lang_localizer.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {

namespace {

using Text = TTndString<char>;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerDay = 86400;
// 9999-12-31 23:59:59 UTC: the last second a calendar breakdown is asked for.
constexpr uint64_t kLastCalendarSecond = 253402300799ULL;

// Limits beyond ten years only overflow the seconds they are compared in.
constexpr int64_t kMostDays = 3650;

// A configuration number in 64 bits (texts by their leading digits); 0 when
// absent or of no number kind.
int64_t ConfigInteger(ITndCommonDBAppConfigTable& config, const char* key) {
  CTndVariant value;
  if (!config.GetValue(key, value)) return 0;
  double number = 0;
  if (TndRecord::ReadNumber(&value, number) != TndRecord::ENumberRead::FOUND) return value.ToInt64();
  if (number >= 9.2e18) return INT64_MAX;
  return number <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(number);
}

int32_t Clamped(int64_t value, int64_t most) {
  return static_cast<int32_t>(value < 1 ? 1 : (value > most ? most : value));
}

// Whole units left, a started one counting as one.
int64_t UnitsRoundedUp(int64_t seconds, int64_t unit) { return seconds / unit + (seconds % unit != 0 ? 1 : 0); }

Text WithNumber(const Text& pattern, int64_t number) {
  const Text digits = Text::Format("%d", static_cast<int32_t>(number));
  return Text::FormatIndexedArgs(pattern.c_str(), digits.c_str());
}

}  // namespace

CTndPokerTicketHelper& CTndPokerTicketHelper::GetInstance() {
  static CTndPokerTicketHelper instance;
  return instance;
}

CTndPokerTicketHelper::STextIds CTndPokerTicketHelper::ContainerTextIds() {
  return {"lobby.ticketsView.expDayShort", "lobby.ticketsView.expiresInLabel",
          "lobby.ticketsView.expiresInLessDaysValue", "lobby.ticketsView.expiresInLessHoursValue",
          "common.text.monthAbbrev.month"};
}

CTndPokerTicketHelper::CTndPokerTicketHelper() : m_alive(std::make_shared<CTndPokerTicketHelper*>(this)) {}

CTndPokerTicketHelper::~CTndPokerTicketHelper() {
  const std::unique_lock lock(m_mutex);
  *m_alive = nullptr;
}

bool CTndPokerTicketHelper::Init(const STextIds* ids, libvint::CLangLocalizer* localizer,
                                 ITndCommonDBAppConfigTable* config) {
  if (localizer != nullptr && !m_languageListener) {
    const std::weak_ptr<CTndPokerTicketHelper*> alive = m_alive;
    m_languageListener =
        libvint::CEventListener::Create(libvint::CLangLocalizer::kEventLanguageLoaded, [alive](libvint::IEvent*) {
          const std::shared_ptr<CTndPokerTicketHelper*> helper = alive.lock();
          if (helper && *helper != nullptr) (*helper)->UpdateTexts(true);
        });
  }
  // Outside the helper's lock: the localizer raises its event from its own.
  // A previous localizer is left alone (it may be gone with its engine); a
  // listener left in one only resolves the texts of the current localizer.
  if (localizer != nullptr) localizer->AddEventListener(m_languageListener);
  {
    const std::unique_lock lock(m_mutex);
    m_localizer = localizer;
    if (ids != nullptr) m_ids = *ids;
    if (config != nullptr) {
      const int64_t days = ConfigInteger(*config, "ticketExpirationLabelDaysLimit");
      const int64_t hours = ConfigInteger(*config, "ticketExpirationLabelHoursLimit");
      if (hours > 0) m_hoursLimit = Clamped(hours, kMostDays * 24);
      if (days > m_hoursLimit / 24) m_daysLimit = Clamped(days, kMostDays);
    }
  }
  UpdateTexts(true);
  return true;
}

void CTndPokerTicketHelper::UpdateTexts(bool force) {
  libvint::CLangLocalizer* localizer = nullptr;
  STextIds ids;
  {
    const std::shared_lock lock(m_mutex);
    localizer = m_localizer;
    ids = m_ids;
  }
  if (localizer == nullptr) return;
  const Text language = localizer->GetLanguage();
  {
    const std::shared_lock lock(m_mutex);
    if (language == m_language && !force) return;
  }
  // Resolved outside the lock: the localizer takes its own.
  const auto resolve = [localizer](const Text& id, const Text& kept) {
    return id.empty() ? kept : localizer->GetText(id, false);
  };
  std::array<Text, 12> months;
  if (!ids.monthIdPrefix.empty())
    for (int32_t month = 1; month <= 12; ++month)
      months[static_cast<size_t>(month - 1)] =
          localizer->GetText(Text::Format("%s%d", ids.monthIdPrefix.c_str(), month), false);
  const std::unique_lock lock(m_mutex);
  m_language = language;
  m_label = resolve(ids.labelId, m_label);
  m_nearLabel = resolve(ids.nearLabelId, m_nearLabel);
  m_daysValue = resolve(ids.daysValueId, m_daysValue);
  m_hoursValue = resolve(ids.hoursValueId, m_hoursValue);
  if (!ids.monthIdPrefix.empty()) m_months = std::move(months);
}

void CTndPokerTicketHelper::TakeMissingTexts() {
  libvint::CLangLocalizer* localizer = nullptr;
  Text labelId;
  {
    const std::shared_lock lock(m_mutex);
    if (!m_label.empty() || m_ids.labelId.empty()) return;
    localizer = m_localizer;
    labelId = m_ids.labelId;
  }
  if (localizer != nullptr && localizer->HasText(labelId)) UpdateTexts(true);
}

Text CTndPokerTicketHelper::GetExpirationLabel(uint64_t expiry) {
  TakeMissingTexts();
  const int64_t left = SecondsLeft(expiry);
  const std::shared_lock lock(m_mutex);
  const bool near =
      left > 0 && (left < m_hoursLimit * kSecondsPerHour || left < static_cast<int64_t>(m_daysLimit) * kSecondsPerDay);
  return near ? m_nearLabel : m_label;
}

Text CTndPokerTicketHelper::GetExpirationText(uint64_t expiry) {
  TakeMissingTexts();
  const int64_t left = SecondsLeft(expiry);
  if (left > 0) {
    Text value;
    {
      const std::shared_lock lock(m_mutex);
      if (left < m_hoursLimit * kSecondsPerHour)
        value = WithNumber(m_hoursValue, UnitsRoundedUp(left, kSecondsPerHour));
      else if (left < static_cast<int64_t>(m_daysLimit) * kSecondsPerDay)
        value = WithNumber(m_daysValue, UnitsRoundedUp(left, kSecondsPerDay));
    }
    if (!value.empty()) return value;
  }
  return FormatDate(expiry);
}

Text CTndPokerTicketHelper::FormatDate(uint64_t expiry) const {
  const std::time_t seconds = static_cast<std::time_t>(expiry < kLastCalendarSecond ? expiry : kLastCalendarSecond);
  std::tm calendar{};
  if (gmtime_r(&seconds, &calendar) == nullptr) return {};
  const std::shared_lock lock(m_mutex);
  return Text::Format("%s %d", m_months[static_cast<size_t>(calendar.tm_mon)].c_str(), calendar.tm_mday);
}

void CTndPokerTicketHelper::SetClock(std::function<int64_t()> serverNow) {
  const std::unique_lock lock(m_mutex);
  m_serverNow = std::move(serverNow);
}

int32_t CTndPokerTicketHelper::GetHoursLimit() const {
  const std::shared_lock lock(m_mutex);
  return m_hoursLimit;
}

int32_t CTndPokerTicketHelper::GetDaysLimit() const {
  const std::shared_lock lock(m_mutex);
  return m_daysLimit;
}

int64_t CTndPokerTicketHelper::Now() const {
  std::function<int64_t()> clock;
  {
    const std::shared_lock lock(m_mutex);
    clock = m_serverNow;
  }
  return clock ? clock() : TndGetServerTime();
}

int64_t CTndPokerTicketHelper::SecondsLeft(uint64_t expiry) const {
  const int64_t now = Now();
  if (now < 0 || expiry <= static_cast<uint64_t>(now)) return 0;
  const uint64_t left = expiry - static_cast<uint64_t>(now);
  return left > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(left);
}

}  // namespace tndpokerlib

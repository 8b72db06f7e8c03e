#include "app/selectors/lobby_game_selector_daily_special_overlay.h"

#include <ctime>
#include <string_view>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"

namespace {

using tndpokerlib::TndSetShown;
// The exclusion and promotion kind of cash games.
constexpr int32_t kCashGameKind = 0;
constexpr const char* kNoBreakSpace = "\xC2\xA0";

TTndString<char> UtcClock(int64_t seconds) {
  const std::time_t instant = static_cast<std::time_t>(seconds < 0 ? 0 : seconds);
  std::tm parts{};
  if (gmtime_r(&instant, &parts) == nullptr) return {};
  char text[16] = {};
  if (std::strftime(text, sizeof(text), "%H:%M", &parts) == 0) return {};
  return text;
}

}  // namespace

CLobbyGameSelectorDailySpecialOverlay::CLobbyGameSelectorDailySpecialOverlay(const STalmirSelectorServices& services)
    : m_services(services) {
  m_cashGames =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(services.store, tndpokerlib::kCashGamesTableGuid);
}

void CLobbyGameSelectorDailySpecialOverlay::BindCountdown(libvint::IStage* stage, libvint::CDisplayObject* root,
                                                          const TTndString<char>& prefix, SObjects& out) {
  out.digits.clear();
  out.countdownLayout = nullptr;
  if (stage == nullptr || root == nullptr) return;
  out.countdownLayout =
      dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(prefix + "GameStartCountdownLayout", root));
  for (int32_t i = 0;; ++i) {
    auto* digit = dynamic_cast<tndpokerlib::CDigitalDigitCell*>(stage->FindObjectByNameUnder(
        TTndString<char>::Format("%sGameStartCountdownDigit%d", prefix.c_str(), static_cast<int>(i)), root));
    if (digit == nullptr) break;
    digit->SetCharacter('\0', true);
    out.digits.push_back(digit);
  }
}

void CLobbyGameSelectorDailySpecialOverlay::ShowLeader(const SObjects& objects, int32_t eventNumber, bool& shown) {
  shown = false;
  tndpokerlib::IDailySpecialsPromotionProviderItem* item = m_services.dailySpecialsItem;
  if (item == nullptr || objects.leaderContainer == nullptr) return;
  TTndString<char> alias;
  uint64_t value = 0;
  // The provider answers true once the event's leaderboard is known, with an
  // empty alias until someone leads it: a title over no one is no leader.
  if (!item->GetCurrentLeader(alias, value) || alias.empty()) return;
  if (objects.leaderTitle != nullptr)
    objects.leaderTitle->SetLangIdText(
        TTndString<char>::Format("dailySpecials.labels.leaderTitleEvent%d", static_cast<int>(eventNumber)));
  if (objects.leaderAlias != nullptr) objects.leaderAlias->SetText(alias);
  shown = true;
}

CLobbyGameSelectorDailySpecialOverlay::SState CLobbyGameSelectorDailySpecialOverlay::Update(
    const tndpokerlib::__SCashGameDBTableRecord__* record, SObjects& objects) {
  SState state;
  tndpokerlib::__SCashGameDBTableRecord__ stored;
  const tndpokerlib::__SCashGameDBTableRecord__* effective = record;
  if (effective == nullptr && m_specialGameId != 0 && m_cashGames != nullptr &&
      m_cashGames->GetCashGame(m_specialGameId, stored))
    effective = &stored;
  tndpokerlib::IDailySpecialsPromotionProviderItem* item = m_services.dailySpecialsItem;
  // The event is a shared record: held for this call.
  std::shared_ptr<tndpokerlib::IDailySpecialsPromotionProviderItem::SEvent> event;
  if (effective != nullptr && (effective->flags & kDailySpecialFlag) != 0 && item != nullptr &&
      item->IsGameInCurrentEvent(static_cast<int32_t>(effective->id), kCashGameKind)) {
    state.specialGame = true;
    event = item->GetCurrentEvent();
    state.countdown = event && m_services.ServerNow() < static_cast<int64_t>(event->start);
  }
  if (state.countdown) ShowLeader(objects, event->id, state.leaderShown);
  m_specialGameId = state.countdown ? effective->id : 0;
  if (state.countdown) UpdateCountdown(objects);
  if (objects.countdownLayout != nullptr) {
    if (state.countdown) {
      objects.countdownLayout->SetTimer(kCountdownPeriodMs, true);
    } else {
      objects.countdownLayout->SetTimer(0, false);
    }
  }
  TndSetShown(objects.countdownLayout, state.countdown);
  TndSetShown(objects.hiddenDuringCountdown, !state.countdown);
  if (objects.leaderContainer != nullptr || objects.shownWithoutLeader != nullptr) {
    TndSetShown(objects.shownWithoutLeader, !state.leaderShown);
    TndSetShown(objects.leaderContainer, state.leaderShown);
  }
  return state;
}

bool CLobbyGameSelectorDailySpecialOverlay::UpdateCountdown(SObjects& objects) {
  if (m_specialGameId == 0) return false;
  tndpokerlib::IDailySpecialsPromotionProviderItem* item = m_services.dailySpecialsItem;
  std::shared_ptr<tndpokerlib::IDailySpecialsPromotionProviderItem::SEvent> event;
  if (item != nullptr) event = item->GetCurrentEvent();
  const int64_t remaining = event ? static_cast<int64_t>(event->start) - m_services.ServerNow() : 0;
  tndpokerlib::TndSetDigitCells(objects.digits, tndpokerlib::TndCountdownHoursMinutes(remaining), 0, false);
  return remaining < 1;
}

void CLobbyGameSelectorDailySpecialOverlay::StopTimer(SObjects& objects) {
  if (objects.countdownLayout != nullptr) objects.countdownLayout->SetTimer(0, false);
}

TTndString<char> CLobbyGameSelectorDailySpecialOverlay::EventTimesText(const TTndString<char>& langId,
                                                                       const TTndString<char>* nonMonetaryLangId) {
  tndpokerlib::IDailySpecialsPromotionProviderItem* item = m_services.dailySpecialsItem;
  if (item == nullptr) return {};
  const std::shared_ptr<tndpokerlib::IDailySpecialsPromotionProviderItem::SEvent> event = item->GetCurrentEvent();
  if (!event) return {};
  TTndString<char> id = langId;
  if (nonMonetaryLangId != nullptr && m_services.promotionsHub != nullptr &&
      !m_services.promotionsHub->IsMonetary(TTndString<char>()))
    id = *nonMonetaryLangId;
  const int64_t shift =
      static_cast<int64_t>(m_services.userTimeZoneMinutes ? m_services.userTimeZoneMinutes() : 0) * 60;
  const TTndString<char> zone =
      m_services.userTimeZoneAbbreviation ? m_services.userTimeZoneAbbreviation() : TTndString<char>();
  const TTndString<char> start = UtcClock(static_cast<int64_t>(event->start) + shift);
  const TTndString<char> end = UtcClock(static_cast<int64_t>(event->end) + shift);
  const TTndString<char> startText = start + kNoBreakSpace + zone;
  const TTndString<char> endText = end + kNoBreakSpace + zone;
  const TTndString<char> range = start + "-" + endText;
  const TTndString<char> pattern = m_services.LocalizedText(id);
  return TTndString<char>::FormatIndexedArgs(pattern.c_str(), startText.c_str(), endText.c_str(), range.c_str());
}

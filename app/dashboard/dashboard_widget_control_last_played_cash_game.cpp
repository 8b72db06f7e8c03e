#include "app/dashboard/dashboard_widget_control_last_played_cash_game.h"

#include "app/dashboard/dashboard_values.h"
#include "app/dashboard/dashboard_widget_provider_last_played_game.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

CDashboardWidgetControlLastPlayedCashGame::CDashboardWidgetControlLastPlayedCashGame(
    tndpokerlib::ITndPokerDBCashGamesTable* cashGames, tndpokerlib::CTndPokerCurrencyFormatter* formatter)
    : m_cashGames(cashGames), m_formatter(formatter) {}

bool CDashboardWidgetControlLastPlayedCashGame::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  void* found = nullptr;
  if (Provider() == nullptr || !Provider()->QueryInterface(kDashboardWidgetProviderLastPlayedGameInterfaceId, &found))
    return false;
  m_lastPlayed = static_cast<IDashboardWidgetProviderLastPlayedGame*>(found);
  return true;
}

void CDashboardWidgetControlLastPlayedCashGame::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  auto& game = static_cast<SCashGameLayout&>(layout);
  game.buyIn = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextBuyInValue"));
  game.name = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextGameName"));
  game.players = dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextPlayersCount"));
}

void CDashboardWidgetControlLastPlayedCashGame::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<SCashGameLayout*>(CurrentLayout());
  if (layout == nullptr || m_lastPlayed == nullptr) return;
  const uint32_t id = m_lastPlayed->GetGameId();
  if (id != m_shownGameId) {
    tndpokerlib::__SCashGameDBTableRecord__ record;
    if (m_cashGames == nullptr || id == 0 || !m_cashGames->GetCashGame(id, record)) {
      m_shownGameId = 0;
    } else {
      if (layout->buyIn != nullptr && m_formatter != nullptr)
        layout->buyIn->SetText(m_formatter->FormatAmount(static_cast<int64_t>(record.maximumBuyIn), 0));
      if (layout->name != nullptr) layout->name->SetText(record.name);
      UpdatePlayersCount(&record);
      m_shownGameId = id;
    }
  }
  layout->root->SetTouchable(layout->root->IsTouchable() && m_shownGameId != 0);
  layout->root->SetVisible(m_shownGameId != 0);
}

void CDashboardWidgetControlLastPlayedCashGame::UpdatePlayersCount(
    const tndpokerlib::__SCashGameDBTableRecord__* record) {
  auto* layout = static_cast<SCashGameLayout*>(CurrentLayout());
  if (layout == nullptr || layout->players == nullptr) return;
  if (record == nullptr && (m_shownGameId == 0 || m_cashGames == nullptr)) return;
  tndpokerlib::__SCashGameDBTableRecord__ found;
  if (record == nullptr && m_cashGames->GetCashGame(m_shownGameId, found)) record = &found;
  if (record == nullptr) {
    layout->players->SetText("0");
    return;
  }
  const int64_t players = static_cast<int64_t>(record->pools[0]) + record->pools[1];
  layout->players->SetText(TTndString<char>::Format("%lld", static_cast<long long>(players)));
}

int32_t CDashboardWidgetControlLastPlayedCashGame::OnClick() {
  if (GetClickMessageId() <= 0 || m_shownGameId == 0) return 0;
  const CTndVariant& param = ClickMessageParam();
  const bool cashKey = param.GetType() == CTndVariant::TYPE_MAP && TndRecord::MemberPointer(&param, "cashGameId");
  CTndVariant payload;
  payload.SetKey(cashKey ? "cashGameId" : "selectGameId", CTndVariant().SetUInt64(m_shownGameId));
  PostClickMessage(GetClickMessageId(), payload);
  return 0;
}

int32_t CDashboardWidgetControlLastPlayedCashGame::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                             const CTndVariant& data) {
  if (IsShown() && CurrentLayout() != nullptr && m_lastPlayed != nullptr) {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED && m_lastPlayed->GetGameId() != m_shownGameId) {
      tndpokerlib::CTndStageLock lock(Stage());
      RefreshContent();
    } else if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED && m_shownGameId != 0 &&
               data.GetType() == CTndVariant::TYPE_VECTOR) {
      // Ids the server names; a malformed one is skipped, never thrown on.
      for (const TndVariantPtr& changed : data.GetVector()) {
        uint32_t changedId = 0;
        if (!changed || !TndDashboardReadId(*changed, changedId) || changedId != m_shownGameId) continue;
        tndpokerlib::CTndStageLock lock(Stage());
        UpdatePlayersCount(nullptr);
        break;
      }
    }
  }
  return CDashboardViewWidgetControlBase::OnMessage(sender, id, data);
}

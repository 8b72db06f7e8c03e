#include "tests/app/e2e/dashboard_provider_states.h"

#include <vector>

#include "app/dashboard/dashboard_view_helper_service.h"
#include "app/dashboard/dashboard_widget_provider_base.h"
#include "app/dashboard/dashboard_widget_provider_bonus_time.h"
#include "app/dashboard/dashboard_widget_provider_last_played_game.h"
#include "app/dashboard/dashboard_widget_provider_leaderboard.h"
#include "app/dashboard/dashboard_widget_provider_loyalty.h"
#include "app/dashboard/dashboard_widget_provider_missions.h"
#include "app/dashboard/dashboard_widget_provider_mtt.h"
#include "app/dashboard/dashboard_widget_provider_opt_in_banner.h"
#include "app/dashboard/dashboard_widget_provider_playthrough_bonus.h"
#include "app/dashboard/dashboard_widget_provider_sports_predictor.h"
#include "app/dashboard/dashboard_widget_provider_tickets_to_expire.h"
#include "app/dashboard/dashboard_widget_provider_tokens_tiers_promo_games.h"

namespace {

template <typename T>
T* Interface(ITndPokerDashboardViewServiceWidgetProvider& provider, const char* id) {
  void* found = nullptr;
  return provider.QueryInterface(id, &found) ? static_cast<T*>(found) : nullptr;
}

}  // namespace

std::string DashboardInterfaceData(ITndPokerDashboardViewServiceWidgetProvider& provider) {
  std::string text;
  if (auto* tickets = Interface<IDashboardWidgetProviderTicketsToExpire>(
          provider, kDashboardWidgetProviderTicketsToExpireInterfaceId)) {
    tndpokerlib::__SCashGamesTicketDBTableRecord__ cash;
    tndpokerlib::__STournamentTicketDBTableRecord__ tournament;
    if (provider.GetWidgetType() == 3 && tickets->GetCashGamesTicket(cash) == 0)
      text = "ticket " + std::to_string(cash.id) + " flops " + std::to_string(cash.flopsPlayed) + "/" +
             std::to_string(cash.flopsAllowed);
    if (provider.GetWidgetType() == 4 && tickets->GetTournamentTicket(tournament) == 0)
      text = "ticket " + std::to_string(tournament.id);
  }
  if (auto* bonus = Interface<IDashboardWidgetProviderPlaythroughBonus>(
          provider, kDashboardWidgetProviderPlaythroughBonusInterfaceId)) {
    tndpokerlib::SPlaythroughBonusDBTableRecord record;
    if (bonus->GetBonus(record))
      text = "bonus " + std::to_string(record.bonusId) + " step " + std::to_string(record.currentStep) + " of " +
             std::to_string(record.steps.size());
  }
  if (auto* loyalty =
          Interface<IDashboardWidgetProviderLoyalty>(provider, kDashboardWidgetProviderLoyaltyInterfaceId)) {
    const SDashboardLoyaltySnapshot snapshot = loyalty->GetSnapshot();
    text = "level " + std::to_string(snapshot.level) + " next " + std::to_string(snapshot.nextLevel) + " points " +
           std::to_string(snapshot.points);
  }
  if (auto* missions =
          Interface<IDashboardWidgetProviderMissions>(provider, kDashboardWidgetProviderMissionsInterfaceId)) {
    SDashboardMissionEntry mission;
    if (missions->GetMission(mission))
      text = "mission " + std::to_string(mission.missionId) + " phase " + std::to_string(mission.phaseId) + " " +
             std::to_string(mission.doneSteps) + "/" + std::to_string(mission.totalSteps);
  }
  if (auto* boards =
          Interface<IDashboardWidgetProviderLeaderboard>(provider, kDashboardWidgetProviderLeaderboardInterfaceId)) {
    std::vector<SDashboardLeaderboardEntry> entries;
    boards->GetEntries(entries);
    for (const SDashboardLeaderboardEntry& entry : entries)
      text += std::string(text.empty() ? "" : " ") + entry.id.c_str() + ":" + std::to_string(entry.rank);
  }
  if (auto* tournaments = Interface<IDashboardWidgetProviderMTT>(provider, kDashboardWidgetProviderMTTInterfaceId)) {
    std::vector<SDashboardTournamentEntry> entries;
    tournaments->GetTournaments(entries);
    text = std::to_string(entries.size()) + " tournaments";
  }
  if (auto* tokens = Interface<IDashboardWidgetProviderTokensTiersPromoGames>(
          provider, kDashboardWidgetProviderTokensTiersPromoGamesInterfaceId)) {
    std::vector<int32_t> tiers;
    TTndString<char> item;
    tokens->GetItemId(item);
    tokens->GetTierValues(tiers);
    text = std::string(item.c_str()) + " tiers " + std::to_string(tiers.size());
  }
  if (auto* optIns =
          Interface<IDashboardWidgetProviderOptInBanner>(provider, kDashboardWidgetProviderOptInBannerInterfaceId))
    text = std::to_string(optIns->GetOptInCount()) + " opt-ins";
  if (auto* played = Interface<IDashboardWidgetProviderLastPlayedGame>(
          provider, kDashboardWidgetProviderLastPlayedGameInterfaceId))
    text = "game " + std::to_string(played->GetGameId());
  if (auto* bonusTime =
          Interface<IDashboardWidgetProviderBonusTime>(provider, kDashboardWidgetProviderBonusTimeInterfaceId))
    text = std::string("theme ") + bonusTime->GetVariantKey().c_str();
  if (auto* predictor = Interface<IDashboardWidgetProviderSportsPredictor>(
          provider, kDashboardWidgetProviderSportsPredictorInterfaceId))
    text = std::string("campaign ") + predictor->GetCampaignId().c_str();
  return text;
}

std::map<int32_t, std::string> DashboardProviderStates(CTndPokerDashboardViewHelperService& helper) {
  std::map<int32_t, std::string> states;
  for (const auto& [id, provider] : helper.GetProviders()) {
    std::string& state = states[provider->GetWidgetType()];
    if (!state.empty()) state += " | ";
    state += std::string(provider->IsReady() ? "r" : "-") + (provider->IsVisible() ? "v" : "-") +
             std::to_string(provider->GetPriority());
    const std::string data = DashboardInterfaceData(*provider);
    if (!data.empty()) state += " " + data;
  }
  return states;
}

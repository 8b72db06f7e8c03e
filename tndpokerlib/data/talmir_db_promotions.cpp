#include "libvint/core/device.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/data/talmir_db_promotion_tables.h"
#include "tndpokerlib/net/poker_token_data.h"

namespace tndpokerlib {

void CTalmirDB::CreatePromotionTables() {
  m_promoEligibility =
      std::make_unique<CTndPokerPromoEligibilityTable>(libvint::CDevice::GetInstance()->GetDeviceClass());
  RegisterTable(kPromoEligibilityTableGuid, static_cast<ITndPokerPromoEligibilityTable*>(m_promoEligibility.get()));
  m_promoGames = std::make_unique<CTndPokerDBPromoGamesContainerTable>(this, m_context.poster);
  RegisterTable(kPromoGamesContainerTableGuid,
                static_cast<ITndPokerDBPromoGamesContainerTable*>(m_promoGames.get()));
  m_tridoraLaunch = std::make_unique<CTndPokerDBTridoraLaunchPromoTable>(this, m_context.poster);
  m_tridoraLaunch->SetChangeMessageId(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED);
  RegisterTable(kTridoraLaunchPromoTableGuid,
                static_cast<ITndPokerDBTridoraLaunchPromoTable*>(m_tridoraLaunch.get()));
  m_missions = std::make_unique<CTndPokerDBMissionsTable>(this, m_context.poster);
  m_missions->SetChangeMessageId(VRM_TNDPOKERLIB_DB_MISSIONS_UPDATED);
  RegisterTable(kMissionsTableGuid, static_cast<ITndPokerDBMissionsTable*>(m_missions.get()));
  m_missionsCampaigns = std::make_unique<CTndPokerDBMissionsCampaignsTable>(this, m_context.poster);
  RegisterTable(kMissionsCampaignsTableGuid,
                static_cast<ITndPokerDBMissionsCampaignsTable*>(m_missionsCampaigns.get()));
  m_leaderboards = std::make_unique<CTndPokerDBLeaderboardsTable>(this, m_context);
  m_leaderboards->SetChangeMessageId(VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED);
  RegisterTable(kLeaderboardsTableGuid, static_cast<ITndPokerDBLeaderboardsTable*>(m_leaderboards.get()));
  m_dailySpecials = std::make_unique<CTndPokerDBDailySpecialsPromo>(m_context.poster);
  RegisterTable(kDailySpecialsPromoTableGuid, static_cast<ITndPokerDBDailySpecialsPromo*>(m_dailySpecials.get()));
  m_highHand = std::make_unique<CTndPokerDBHighHandPromoTable>(this, m_context.poster);
  m_highHand->SetChangeMessageId(VRM_TNDPOKERLIB_DB_HIGH_HAND_PROMO_UPDATED);
  RegisterTable(kHighHandPromoTableGuid, static_cast<ITndPokerDBHighHandPromoTable*>(m_highHand.get()));
  m_prizeDrop = std::make_unique<CTndPokerDBPrizeDropPromoTable>(this, m_context.poster);
  m_prizeDrop->SetChangeMessageId(VRM_TNDPOKERLIB_DB_PRIZE_DROP_PROMO_UPDATED);
  RegisterTable(kPrizeDropPromoTableGuid, static_cast<ITndPokerDBPrizeDropPromoTable*>(m_prizeDrop.get()));
  m_serverNotificationHelper = std::make_unique<CTndPokerDBServerNotificationHelperTable>(this);
  RegisterTable(kServerNotificationHelperTableGuid,
                static_cast<ITndPokerDBServerNotificationHelperTable*>(m_serverNotificationHelper.get()));
  m_bingo = std::make_unique<CTndPokerDBBingoPromoTable>(this, m_context.poster);
  m_bingo->SetChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_UPDATED);
  m_bingo->SetSecondChangeMessageId(VRM_TNDPOKERLIB_DB_BINGO_PROMO_BOARD_UPDATED);
  RegisterTable(kBingoPromoTableGuid, static_cast<ITndPokerBingoPromoTable*>(m_bingo.get()));
}

void CTalmirDB::ClearPromotionTables() {
  m_promoEligibility->Clear();
  m_promoGames->Clear();
  m_missionsCampaigns->Clear();
  m_leaderboards->Clear();
  m_missions->Clear();
  m_tridoraLaunch->Clear();
  m_dailySpecials->Clear();
  m_prizeDrop->Clear();
  m_highHand->Clear();
  m_bingo->Clear();
}

void CTalmirDB::OnPromotionMessage(uint32_t id, const CTndVariant& data) {
  if (id == VRM_TNDPOKERLIB_PROMO_GAME_TOKENS_UPDATED) m_promoGames->ApplyGameTokens(data);
  if (id != VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED) return;
  m_promoEligibility->ApplyRules(m_session->GetPromoEligibility());
  CTndVariant virtualPromotions;
  if (m_appConfig->GetValue("virtualPromotions", virtualPromotions)) m_promoEligibility->ApplyRules(virtualPromotions);
}

bool CTalmirDB::DispatchPromotionMessage(const CTndVariant& payload, const TTndString<char>& tag0,
                                         const TTndString<char>& tag1, bool promoGame) {
  if (promoGame) {
    m_promoGames->ApplyServerMessage(payload, tag0);
    return true;
  }
  if (tag0 == "getmissions") {
    if (tag1 != "ok") return true;
    m_missions->ApplyMissions(payload);
    m_missionsCampaigns->OnMissionsUpdated();
  } else if (tag0 == "campaignUpdate") {
    m_promoGames->ApplyServerMessage(payload, tag0);
    m_missionsCampaigns->ApplyCampaignUpdate(payload);
  } else if (tag0 == "promoInfo" || tag0 == "promogameupdate") {
    m_promoGames->ApplyServerMessage(payload, tag0);
  } else if (tag0 == "getdailyspecials") {
    m_dailySpecials->ApplyDailySpecials(payload);
  } else if (tag0 == "tridorapromo") {
    m_tridoraLaunch->ApplyPromotion(payload);
  } else if (tag0 == "besthandspromo") {
    m_highHand->ApplyPromotion(payload);
  } else if (tag0 == "bingopromo" || tag0 == "getbingopromohistory") {
    m_bingo->ApplyServerMessage(payload, tag0);
  } else if (tag0 == "notify" && tag1 == "pdbutton") {
    m_prizeDrop->ApplyButtonUpdate(payload);
  } else if (tag0 == "getcashgames" && tag1 == "ok") {
    // The cash-game list is the lobby's; the high-hand table only hears of it.
    m_highHand->OnCashGames(payload);
    return false;
  } else {
    return false;
  }
  return true;
}

}  // namespace tndpokerlib

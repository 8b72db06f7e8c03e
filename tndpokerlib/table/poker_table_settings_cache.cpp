#include "tndpokerlib/table/poker_table_settings_cache.h"

#include "foundation/record_members.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"

namespace tndpokerlib {

namespace {

constexpr const char* kDeck4ColorsKey = "deck4Colors";
constexpr const char* kDeckSimpleKey = "deckSimple";
constexpr const char* kFaceDownKey = "heroDealHandCardsFaceDownOnAceEnabled";
constexpr const char* kRabbitHuntKey = "rabbitHuntFeature";

using TndRecord::MemberPointer;

}  // namespace

const CTndPokerTableSettingsCache::SFlagKey CTndPokerTableSettingsCache::kFlagKeys[] = {
    {"tablePrioritization", &CTndPokerTableSettingsCache::m_tablePrioritization},
    {"tableShowAllNotifications", &CTndPokerTableSettingsCache::m_tableShowAllNotifications},
    {"playInCents", &CTndPokerTableSettingsCache::m_playInCents},
    {"autoTopUpToInitialBuyinInCashGames", &CTndPokerTableSettingsCache::m_autoTopUpToInitialBuyin},
    {"playInBB", &CTndPokerTableSettingsCache::m_playInBB},
    {"playInBBCashGames", &CTndPokerTableSettingsCache::m_playInBBCashGames},
    {"playInBBCashGamesTableToggleOff", &CTndPokerTableSettingsCache::m_playInBBCashGamesTableToggleOff},
    {"tableStartAnimations", &CTndPokerTableSettingsCache::m_tableStartAnimations},
    {"cardMovementAnimations", &CTndPokerTableSettingsCache::m_cardMovementAnimations},
    {"chipMovementAnimations", &CTndPokerTableSettingsCache::m_chipMovementAnimations},
    {"showHandStrength", &CTndPokerTableSettingsCache::m_showHandStrength},
    {"showdownHandStrength", &CTndPokerTableSettingsCache::m_showdownHandStrength},
    {"highlightWinningHand", &CTndPokerTableSettingsCache::m_highlightWinningHand},
    {"coloredBetAmountsLabels", &CTndPokerTableSettingsCache::m_coloredBetAmountsLabels},
    {"displayAvatars", &CTndPokerTableSettingsCache::m_displayAvatars},
    {"blurFoldedAvatars", &CTndPokerTableSettingsCache::m_blurFoldedAvatars},
    {"showLowBBWarningTridora", &CTndPokerTableSettingsCache::m_showLowBBWarning},
    {"enableThemedMttBackgrounds", &CTndPokerTableSettingsCache::m_themedMttBackgrounds},
    {"enableThemedCashGamesBackgrounds", &CTndPokerTableSettingsCache::m_themedCashGamesBackgrounds},
    {"enableTableCasinoIcons", &CTndPokerTableSettingsCache::m_tableCasinoIcons},
    {"showAllInEquity", &CTndPokerTableSettingsCache::m_showAllInEquity},
    {"enableSimpleCalculatorBetUI", &CTndPokerTableSettingsCache::m_simpleCalculatorBetUI},
    {"mttITMBubbleAnimations", &CTndPokerTableSettingsCache::m_mttITMBubbleAnimations},
    {"mttITMCoinRainAnimation", &CTndPokerTableSettingsCache::m_mttITMCoinRainAnimation},
};

bool CTndPokerTableSettingsCache::Update(const CTndVariant* changes) {
  if (changes != nullptr && changes->GetType() == CTndVariant::TYPE_MAP) return ApplyChanges(*changes);
  return ReadAll();
}

bool CTndPokerTableSettingsCache::ApplyChanges(const CTndVariant& changes) {
  bool found = false;
  for (const SFlagKey& entry : kFlagKeys) {
    if (const CTndVariant* value = MemberPointer(changes, entry.key)) {
      this->*entry.flag = value->ToBool();
      found = true;
    }
  }
  if (const CTndVariant* fourColors = MemberPointer(changes, kDeck4ColorsKey)) {
    m_deck = fourColors->ToBool() ? kDeckFourColor : kDeckNormal;
    found = true;
  }
  if (const CTndVariant* simple = MemberPointer(changes, kDeckSimpleKey)) {
    found = true;
    if (simple->ToBool()) {
      m_deck = kDeckSimple;
    } else if (ITndCommonDBUserSettingsTable* settings = FindSettingsTable()) {
      // Leaving the simple deck goes back to whatever the four-colour setting says.
      CTndVariant fourColors;
      if (settings->GetValue(kDeck4ColorsKey, fourColors)) m_deck = fourColors.ToBool() ? kDeckFourColor : kDeckNormal;
    }
  }
  if (const CTndVariant* faceDown = MemberPointer(changes, kFaceDownKey)) {
    m_heroDealHandCardsFaceDown = faceDown->ToBool() ? 2 : 0;
    found = true;
  }
  if (const CTndVariant* rabbitHunt = MemberPointer(changes, kRabbitHuntKey)) {
    m_rabbitHuntFeature = rabbitHunt->ToInt32();
    found = true;
  }
  return found;
}

bool CTndPokerTableSettingsCache::ReadAll() {
  ITndCommonDBUserSettingsTable* settings = FindSettingsTable();
  if (settings == nullptr) return false;
  CTndVariant value;
  for (const SFlagKey& entry : kFlagKeys) {
    if (settings->GetValue(entry.key, value)) this->*entry.flag = value.ToBool();
  }
  if (settings->GetValue(kDeck4ColorsKey, value)) m_deck = value.ToBool() ? kDeckFourColor : kDeckNormal;
  if (settings->GetValue(kDeckSimpleKey, value) && value.ToBool()) m_deck = kDeckSimple;
  if (settings->GetValue(kFaceDownKey, value)) m_heroDealHandCardsFaceDown = value.ToBool() ? 2 : 0;
  if (settings->GetValue(kRabbitHuntKey, value)) m_rabbitHuntFeature = value.ToInt32();
  return true;
}

ITndCommonDBUserSettingsTable* CTndPokerTableSettingsCache::FindSettingsTable() {
  if (m_settings == nullptr) m_settings = FindTable<ITndCommonDBUserSettingsTable>(m_store, kUserSettingsTableGuid);
  return m_settings;
}

}  // namespace tndpokerlib

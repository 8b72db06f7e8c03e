#include "minigames/pokerflips/poker_flips_promotion_game.h"

#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "minigames/minigames_message_ids.h"
#include "minigames/pokerflips/lumora_flips_prize_ladder_ctrl.h"
#include "minigames/pokerflips/poker_flips_game_info_popup.h"
#include "minigames/pokerflips/poker_flips_main_prize_win_ani_ctrl.h"
#include "minigames/pokerflips/poker_flips_player_container.h"
#include "minigames/pokerflips/poker_flips_prize_ladder_ctrl.h"
#include "minigames/pokerflips/poker_flips_prize_table_ctrl.h"
#include "minigames/pokerflips/poker_flips_prize_win_confirmation_popup.h"
#include "minigames/pokerflips/poker_flips_promo_game_data_storage.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/promogames/poker_flips_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promogames/promo_game_background_ctrl.h"
#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/poker_card_deck.h"

namespace tandu_pokerflips {

namespace {

using tndpokerlib::CTndStageLock;

constexpr uint32_t kWmTimer = 275;
constexpr uint32_t kWmLButtonUp = 514;
constexpr int32_t kStateLoginOk = tndpokerlib::CTndPokerPromotionGameBase::kStateLoginOk;

libvint::CDisplayObject* Find(libvint::IStage* stage, const TTndString<char>& name) {
  return stage ? dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name)) : nullptr;
}

tndpokerlib::ITndPokerTextureServices* TextureServices() {
  tndpokerlib::ITndPokerTextureServices* textures = nullptr;
  return tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerTextureServicesGuid, &textures) ? textures : nullptr;
}

tndpokerlib::ITndCommonDBUserSettingsTable* SettingsTable() {
  const auto services = tndpokerlib::TndGetPokerServiceContainer();
  return services ? tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
                        services->GetDataStore(), tndpokerlib::kUserSettingsTableGuid)
                  : nullptr;
}

}  // namespace

CTndPokerFlipsPromotionGame::CTndPokerFlipsPromotionGame() {
  SetPromoGameId(kGameId);
  SetBrandCode("morvikfr");
  SetDefinitionPath(kDefinitionPath);
  SetSoundsMutedSettingKey("pokerflipsSoundsMuted");
}

CTndPokerFlipsPromotionGame::~CTndPokerFlipsPromotionGame() = default;

TTndString<char> CTndPokerFlipsPromotionGame::DeckCode(const TTndString<char>& code) {
  TTndString<char> lower = code;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool CTndPokerFlipsPromotionGame::CreateDataLogicProvider() {
  SetDataLogicProvider(std::make_unique<CTndPokerFlipsDataLogicProviderPromoXmpp>());
  return true;
}

bool CTndPokerFlipsPromotionGame::CreateDataStorage() {
  auto storage = std::make_unique<CTndPokerFlipsPromoGameDataStorage>();
  m_storage = storage.get();
  SetDataStorage(std::move(storage));
  return true;
}

void CTndPokerFlipsPromotionGame::OnPromoGameIdChanged() {
  m_lumoraFlips = GetGameId() == kLumoraGameId;
  if (!m_lumoraFlips) return;
  SetDefinitionPath(kLumoraDefinitionPath);
  SetSoundsMutedSettingKey("lumoraflipsSoundsMuted");
}

void CTndPokerFlipsPromotionGame::LoadGameConfig() {
  if (!IsLoading()) return;
  CTndPokerPromotionGameBase::LoadGameConfig();
  const CTndVariant& debug = TndRecord::Member(GetDefinition(), "game_debug_options");
  m_showDealerStrength = TndRecord::BoolMember(debug, "show_dealer_hand_strength_on_preflop", false);
#ifndef NDEBUG
  // Forced outcomes are a developer's tool: a release build never asks the
  // server for one, whatever a definition in the user's cache says.
  for (const TndVariantPtr& outcome : TndRecord::Elements(TndRecord::Member(debug, "forceOutcome"))) {
    if (outcome) m_forcedOutcomes.push_back(*outcome);
  }
#endif
  const CTndVariant& variables = GetVariables();
  m_tableCardsDelayMs = TndRecord::Int32Member(variables, "tableCardsProcedureDelay", m_tableCardsDelayMs);
  m_showdownDelayMs = TndRecord::Int32Member(variables, "showdownProcedureDelay", m_showdownDelayMs);
  if (const CTndVariant* variant = TndRecord::MemberPointer(variables, "gameVariantLumoraFlips")) {
    m_lumoraFlips = variant->ToBool();
  }
  m_startAwaitsBackground = ShowBackgroundForStart(GetCurrentTier());
  if (!m_startAwaitsBackground) PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_START);
}

bool CTndPokerFlipsPromotionGame::ShowBackgroundForStart(int32_t tier) {
  if (!m_background) return false;
  CTndStageLock lock(GetGameStage());
  m_background->Show(true);
  m_background->SetTierLevel(tier, 0, false);
  TTndString<char> texture;
  int32_t backgroundId = 0;
  // A tier without a picture would never announce one.
  return !m_background->HasBackground() && m_background->ResolveLevelEntry(tier, 0, texture, backgroundId);
}

void CTndPokerFlipsPromotionGame::OnBackgroundReady() {
  if (!m_startAwaitsBackground || !IsLoading()) return;
  m_startAwaitsBackground = false;
  PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_START);
}

void CTndPokerFlipsPromotionGame::CreateMainContainer() {
  if (IsLoading()) SetState(kStateReady);
  CTndPokerPromotionGameBase::CreateMainContainer();
}

void CTndPokerFlipsPromotionGame::CreateGameStageUI(libvint::IStage* stage) {
  if (!stage || m_stepTimer) return;
  m_tableGroup = Find(stage, "pokerflipsTableGroup");
  libvint::IWindow* window = GetWindow();
  auto background = std::make_shared<tndpokerlib::CTndPromoGameBackgroundCtrl>();
  if (background->Create(stage->FindObjectByNameShared("promoGameBackground"), GetDefinition())) {
    m_background = background;
    if (window) window->AddMessageCallback(m_background);
  }
  auto deck = std::make_shared<tndpokerlib::CTndPokerCardDeck>();
  if (tndpokerlib::ITndPokerTextureServices* textures = TextureServices()) {
    if (!textures->GetCardDeckId().empty()) deck->SetCardDeck(textures->GetCardDeckId());
  }
  deck->SetCardBack(CardBack());
  deck->SetStackVisible(false);
  deck->SetHandleTableDealMessage(false);
  deck->SetCardCount(9);
  deck->SetSeatCount(2);
  deck->SetCardsPerSeat(2);
  deck->SetAnimatedDeal(true);
  if (deck->Create(stage->FindObjectByNameShared("pokerflipsCardsScene"), GetDefinition())) {
    deck->SetStepMessage(tndpokerlib::CTndPokerCardDeck::kStepHoleCardsDealt,
                         VRM_TNDPOKERLIB_CARD_DECK_HOLE_CARDS_DEALT);
    deck->SetStepMessage(tndpokerlib::CTndPokerCardDeck::kStepHoleCard,
                         tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_HOLE_CARD_DEALT);
    deck->SetStepMessage(tndpokerlib::CTndPokerCardDeck::kStepFlop, tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT);
    deck->SetStepMessage(tndpokerlib::CTndPokerCardDeck::kStepTurn, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_DEALT);
    deck->SetStepMessage(tndpokerlib::CTndPokerCardDeck::kStepRiver, tndpokerlib::VRM_TNDPOKERLIB_TABLE_RIVER_DEALT);
    m_cardDeck = deck;
    if (window) window->AddMessageCallback(m_cardDeck);
  }
  for (auto [name, seat] :
       {std::pair{"pokerflipsDealerSeat", &m_dealerSeat}, std::pair{"pokerflipsPlayerSeat", &m_playerSeat}}) {
    auto created = std::make_shared<CTndPokerFlipsPlayerContainer>(m_lumoraFlips);
    if (!created->Create(stage->FindObjectByNameShared(name), GetDefinition())) continue;
    created->SetCardDeck(m_cardDeck.get());
    *seat = created;
    if (window) window->AddMessageCallback(created);
  }
  // The deck's 3D cards draw only on a locked stage, as on a table's.
  if (m_cardDeck) stage->SetLocked(true);
  m_stepTimer = std::make_shared<libvint::CDisplayObject>();
  m_stepTimer->SetName("pokerflipsStepTimer");
  if (auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) root->AddChild(m_stepTimer);
}

TTndString<char> CTndPokerFlipsPromotionGame::CardBack() const {
  std::vector<tndpokerlib::STndCardBack> backs;
  if (tndpokerlib::ITndPokerTextureServices* textures = TextureServices()) {
    if (!textures->GetCardBackId().empty()) return textures->GetCardBackId();
    if (textures->GetCardBacks(backs) && !backs.empty()) return backs.front().id;
  }
  // Without a chosen back a card shows neither its back nor its face.
  return TndRecord::Text(
      TndRecord::Member(TndRecord::Member(GetDefinition(), "pokerflipsCardDeck"), "default_card_back"));
}

void CTndPokerFlipsPromotionGame::CreateGameUI(libvint::IStage* layoutStage) {
  CTndPokerPromotionGameBase::CreateGameUI(layoutStage);
  m_playButton = Find(layoutStage, "pokerflipsButtonPlay");
  m_collectButton = Find(layoutStage, "pokerflipsButtonCollect");
  if (!layoutStage) return;
  libvint::IWindow* window = GetWindow();
  if (!m_prizeWinPopup) {
    auto popup = std::make_shared<CTndPokerFlipsPrizeWinConfirmationPopup>();
    if (popup->Create(layoutStage->FindObjectByNameShared("pokerflipsPrizeWinPopup"), GetDefinition())) {
      m_prizeWinPopup = popup;
      if (window) window->AddMessageCallback(m_prizeWinPopup);
    }
  }
  if (m_ladder || m_prizeTable) return;
  std::shared_ptr<CTndPokerFlipsPrizeLadderCtrl> ladder = m_lumoraFlips
                                                              ? std::make_shared<CTndLumoraFlipsPrizeLadderCtrl>()
                                                              : std::make_shared<CTndPokerFlipsPrizeLadderCtrl>();
  ladder->SetDataStorage(m_storage);
  if (!ladder->Create(layoutStage->FindObjectByNameShared("pokerflipsPrizeLadderCtrl"), GetDefinition())) {
    CreatePrizeTable(layoutStage);
    return;
  }
  m_ladder = ladder;
  if (window) window->AddMessageCallback(m_ladder);
}

void CTndPokerFlipsPromotionGame::CreatePrizeTable(libvint::IStage* layoutStage) {
  auto table = std::make_shared<CTndPokerFlipsPrizeTableCtrl>();
  table->SetDataStorage(m_storage);
  CTndStageLock lock(layoutStage);
  if (!table->Create(layoutStage->FindObjectByNameShared("pokerflipsPrizeTableCtrl"), GetDefinition())) return;
  m_prizeTable = table;
  if (libvint::IWindow* window = GetWindow()) window->AddMessageCallback(m_prizeTable);
}

void CTndPokerFlipsPromotionGame::ScrollPrizeTableToNextLevel() {
  if (m_prizeTable) m_prizeTable->ScrollToLevel(m_storage->GetReachedPosition() + 1);
}

void CTndPokerFlipsPromotionGame::CreateMessageBox(libvint::IStage* stage) {
  CTndPokerPromotionGameBase::CreateMessageBox(stage);
  if (!stage || m_mainPrizeWin) return;
  auto win = std::make_shared<CTndPokerFlipsMainPrizeWinAniCtrl>();
  if (!win->Create(stage->FindObjectByNameShared("pokerflipsMainPrizeWinCtrl"), GetDefinition())) return;
  m_mainPrizeWin = win;
  if (libvint::IWindow* window = GetWindow()) window->AddMessageCallback(m_mainPrizeWin);
}

void CTndPokerFlipsPromotionGame::SetLadderInputEnabled(bool enabled) {
  if (m_ladder) m_ladder->SetInputEnabled(enabled);
  if (m_prizeTable) m_prizeTable->SetInputEnabled(enabled);
}

bool CTndPokerFlipsPromotionGame::RestorePending() { return m_storage->HasRestoreState(); }

bool CTndPokerFlipsPromotionGame::EnterReady() {
  const int32_t from = GetState();
  if (!CTndPokerPromotionGameBase::EnterReady()) return false;
  const bool restorePending = RestorePending();
  // After the login and after a tier selection: the tier's prizes.
  if (m_prizeTable) m_prizeTable->RefreshItems();
  {
    CTndStageLock lock(GetGameStage());
    if (m_background) m_background->SetTierLevel(m_storage->GetCurrentTier(), 0, false);
    ShowSeat(m_playerSeat.get(), false);
    ShowSeat(m_dealerSeat.get(), true);
    UpdateSeatsForStreet(-1);
    if (m_cardDeck) {
      m_cardDeck->ClearHighlights();
      m_cardDeck->ClearTable(!restorePending);
    }
  }
  tndpokerlib::CTndPromoGameTierSelectorCtrl* selector = GetTierSelector();
  {
    CTndStageLock lock(GetLayoutStage());
    if (selector) selector->UpdateTiers(*m_storage);
  }
  if (selector && selector->GetSelectedTier() < 0 && !restorePending) {
    ShowMessage(GetText("message.noAvailableTokens"), 1,
                [this](int32_t) { PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST); });
    return false;
  }
  {
    CTndStageLock lock(GetLayoutStage());
    if (selector) {
      selector->SetEnabled(!restorePending);
      selector->Show(true);
    }
  }
  if (restorePending) {
    HideInfoText();
    ShowMessage(GetText("pokerflips.message.unfinishedRound"), 1, [this](int32_t) { RestoreGameState(); });
    return false;
  }
  if (m_ladder) {
    m_ladder->ResetLadder();
    m_ladder->Show(true);
  }
  if (m_prizeTable) {
    // Shown first: the list takes its rows then, at its first.
    m_prizeTable->Show(true);
    m_prizeTable->ResetProgress();
    m_prizeTable->ScrollToLevel(1);
  }
  SetLadderInputEnabled(true);
  SetButtonsVisible(true, false);
  ShowInfoLangIdText("pokerflips.message.status_startgameround", 0, false);
  if (from != kStateLoginOk) return true;
  if (!HideInfoPopupSetting()) {
    ShowInfoPopup(true);
  } else if (m_prizeTable) {
    m_prizeTable->ShowScrollHint(true);
  }
  return true;
}

void CTndPokerFlipsPromotionGame::ShowInfoPopup(bool firstTime) {
  libvint::IStage* layout = GetLayoutStage();
  if (!m_infoPopup && layout) {
    auto popup = std::make_shared<CTndPokerFlipsGameInfoPopup>();
    CTndStageLock lock(layout);
    if (popup->Create(layout->FindObjectByNameShared("pokerflipsGameInfoPopup"), GetDefinition())) {
      m_infoPopup = popup;
      if (libvint::IWindow* window = GetWindow()) window->AddMessageCallback(m_infoPopup);
    }
  }
  if (!m_infoPopup) return;
  m_infoPopup->SetCheckBoxOffered(firstTime);
  m_infoPopup->Show(true);
}

void CTndPokerFlipsPromotionGame::OnInfoPopupHidden() {
  if (!m_infoPopup || !m_infoPopup->IsCheckBoxOffered()) return;
  if (auto* settings = SettingsTable()) {
    settings->SetValue(kHideInfoPopupSetting, CTndVariant(m_infoPopup->IsCheckBoxChecked()));
  }
}

bool CTndPokerFlipsPromotionGame::HideInfoPopupSetting() {
  auto* settings = SettingsTable();
  CTndVariant value;
  return settings && settings->GetValue(kHideInfoPopupSetting, value) && value.ToBool();
}

void CTndPokerFlipsPromotionGame::ShowSeat(CTndPokerFlipsPlayerContainer* seat, bool isHouse) {
  if (!seat) return;
  const int32_t tier = m_storage->GetCurrentTier();
  seat->SetAvatarId(isHouse ? m_storage->GetHouseAvatar(tier) : m_storage->GetPlayerAvatar(tier));
  seat->SetAlias(isHouse ? m_storage->GetHouseScreenname() : m_storage->GetPlayerScreenname());
  seat->Show(true);
}

void CTndPokerFlipsPromotionGame::SetButtonsVisible(bool play, bool collect) {
  CTndStageLock lock(GetLayoutStage());
  if (m_playButton) m_playButton->SetVisible(play);
  if (m_collectButton) m_collectButton->SetVisible(collect);
}

bool CTndPokerFlipsPromotionGame::EnterGameState(int32_t state) {
  switch (state) {
    case kStatePlaySent:
      return EnterPlaySent();
    case kStatePlayOk:
      return EnterPlayAccepted();
    case kStateAfterPlay:
      return EnterDealHoleCards();
    case kStateCashoutSent:
      return EnterCashoutSent();
    case kStateCashoutOk:
      return EnterPrizeCollected();
    case kStateDecision:
      return EnterDecision();
    case kStateHoleCardsShown:
      return EnterStreetShown(kStateAfterPlay, 0, "flop");
    case kStateFlopShown:
      return EnterStreetShown(kStateDealFlop, 1, "turn");
    case kStateTurnShown:
      return EnterStreetShown(kStateDealTurn, 2, "river");
    case kStateRiverShown:
      return EnterStreetShown(kStateDealRiver, 3, "showdown");
    case kStateDealFlop:
      return EnterDealStreet(kStateHoleCardsShown, 1);
    case kStateDealTurn:
      return EnterDealStreet(kStateFlopShown, 2);
    case kStateDealRiver:
      return EnterDealStreet(kStateTurnShown, 3);
    case kStateShowdown:
      return EnterShowdown();
    case kStateMainPrizeWon:
      return EnterMainPrizeWon();
    default:
      return false;
  }
}

bool CTndPokerFlipsPromotionGame::SendPlay() {
  if (!GetDataLogicProvider() || !GetTierSelector()) return false;
  CTndVariant input;
  input.SetKey("promogameId", GetGameId());
  input.SetKey("tier", CTndVariant(GetCurrentTier()));
  input.SetKey("restoreState", "preflop");
  SetState(kStatePlaySent);
  if (GetState() != kStatePlaySent) return false;
  if (GetDataLogicProvider()->Play(input)) return true;
  SetState(kStatePlayFailed);
  return false;
}

bool CTndPokerFlipsPromotionGame::SendCashout() {
  if (!GetDataLogicProvider() || !GetTierSelector()) return false;
  CTndVariant input;
  input.SetKey("promogameId", GetGameId());
  input.SetKey("tier", CTndVariant(GetCurrentTier()));
  SetState(kStateCashoutSent);
  if (GetState() != kStateCashoutSent) return false;
  if (GetDataLogicProvider()->Cashout(input)) return true;
  SetState(kStateCashoutFailed);
  return false;
}

bool CTndPokerFlipsPromotionGame::EnterPlaySent() {
  const int32_t from = GetState();
  if (from != kStateReady && from != kStateDecision) return false;
  SetButtonsVisible(false, false);
  SetLadderInputEnabled(false);
  ScrollPrizeTableToNextLevel();
  {
    CTndStageLock lock(GetLayoutStage());
    if (GetTierSelector()) GetTierSelector()->SetEnabled(false);
  }
  HideInfoText();
  ArmResponseTimer(true);
  return true;
}

bool CTndPokerFlipsPromotionGame::EnterPlayAccepted() {
  if (GetState() != kStatePlaySent) return false;
  ArmResponseTimer(false);
  PublishTokensAvailable();
  return true;
}

bool CTndPokerFlipsPromotionGame::EnterDealHoleCards() {
  const int32_t from = GetState();
  if (from != kStatePlayOk && !(from == kStateLoginOk && RestorePending())) return false;
  DealStreet(0, true);
  CTndStageLock lock(GetLayoutStage());
  if (GetTierSelector()) GetTierSelector()->UpdateTiers(*m_storage);
  HideInfoText();
  return true;
}

void CTndPokerFlipsPromotionGame::UpdateSeatForStreet(CTndPokerFlipsPlayerContainer* seat, int32_t street,
                                                      bool isHouse) {
  if (!seat) return;
  if (street < 0 || street >= CTndPokerFlipsPromoGameDataStorage::kStreets) {
    seat->ClearHandStrength();
    seat->HideEquity();
    return;
  }
  const float player = m_storage->GetPlayerEquity(street);
  const float house = m_storage->GetHouseEquity(street);
  const float own = isHouse ? house : player;
  const float other = isHouse ? player : house;
  if (!isHouse) {
    seat->SetHandStrength(m_storage->GetPlayerStrength(street));
  } else if (m_showDealerStrength) {
    seat->SetHandStrength(m_storage->GetHouseStrength(street));
  }
  if (own >= 0.0f) {
    seat->SetEquity(own, own >= other);
  } else {
    seat->HideEquity();
  }
}

void CTndPokerFlipsPromotionGame::UpdateSeatsForStreet(int32_t street) {
  UpdateSeatForStreet(m_playerSeat.get(), street, false);
  UpdateSeatForStreet(m_dealerSeat.get(), street, true);
}

bool CTndPokerFlipsPromotionGame::EnterStreetShown(int32_t from, int32_t street, const char* restoreState) {
  if (GetState() != from) return false;
  {
    CTndStageLock lock(GetGameStage());
    UpdateSeatsForStreet(street);
  }
  ArmTimer(m_tableCardsDelayMs);
  SendSetRestoreState(restoreState);
  return true;
}

void CTndPokerFlipsPromotionGame::DealStreet(int32_t street, bool animate) {
  if (!m_cardDeck) return;
  CTndStageLock lock(GetGameStage());
  if (street == 0) {
    std::vector<TTndString<char>> cards;
    for (const TTndString<char>& card : m_storage->GetHoleCardsInDealOrder()) cards.push_back(DeckCode(card));
    m_cardDeck->ResetDeal();
    m_cardDeck->DealHoleCards(cards, {"0", "1"}, animate);
  } else if (street == 1) {
    m_cardDeck->DealFlop({DeckCode(m_storage->GetTableCard(0)), DeckCode(m_storage->GetTableCard(1)),
                          DeckCode(m_storage->GetTableCard(2))},
                         "", animate, 0, -1, false);
  } else if (street == 2) {
    m_cardDeck->DealTurn(DeckCode(m_storage->GetTableCard(3)), "", animate, 0, -1, false);
  } else if (street == 3) {
    m_cardDeck->DealRiver(DeckCode(m_storage->GetTableCard(4)), "", animate, 0, -1, false);
  }
}

bool CTndPokerFlipsPromotionGame::EnterDealStreet(int32_t from, int32_t street) {
  const int32_t state = GetState();
  if (state != from && !(state == kStateLoginOk && RestorePending())) return false;
  DealStreet(street, true);
  return true;
}

bool CTndPokerFlipsPromotionGame::EnterShowdown() {
  const int32_t state = GetState();
  if (state != kStateRiverShown && !(state == kStateLoginOk && RestorePending())) return false;
  if (m_cardDeck) {
    CTndStageLock lock(GetGameStage());
    const TTndString<char>& player = m_storage->GetPlayerWinningCardsText();
    // The deck keeps its faces lower case, as the storage keeps the winning cards.
    m_cardDeck->HighlightWinningCards(player.empty() ? m_storage->GetHouseWinningCardsText() : player);
  }
  ArmTimer(m_showdownDelayMs);
  // A replayed showdown finds the ladder at its progress already.
  CTndPokerFlipsPrizeLadderCtrl* ladder = state == kStateLoginOk ? nullptr : m_ladder.get();
  CTndPokerFlipsPrizeTableCtrl* table = state == kStateLoginOk ? nullptr : m_prizeTable.get();
  if (m_storage->IsWin()) {
    if (ladder) ladder->WinLevel(m_storage->GetReachedPosition());
    if (table) table->AnimateLevelReached(m_storage->GetReachedPosition());
    PlaySound("tnd_pokerflips_level_up", false);
  } else if (!m_storage->IsTie()) {
    if (ladder) ladder->ClearProgress();
    if (table) table->ResetMainPrize();
    PlaySound("tnd_pokerflips_loose", false);
  }
  return true;
}

bool CTndPokerFlipsPromotionGame::EnterDecision() {
  const int32_t state = GetState();
  const bool restorePending = RestorePending();
  if (state != kStateShowdown && !(state == kStateLoginOk && restorePending)) return false;
  {
    CTndStageLock lock(GetGameStage());
    if (m_cardDeck) {
      m_cardDeck->ClearHighlights();
      m_cardDeck->ClearTable(true);
    }
    const int32_t tier = m_storage->GetCurrentTier();
    if (restorePending) {
      ShowSeat(m_playerSeat.get(), false);
      ShowSeat(m_dealerSeat.get(), true);
    } else {
      if (m_playerSeat && m_storage->IsPlayerInfoChanged()) {
        m_playerSeat->ChangePlayer(m_storage->GetPlayerAvatar(tier), m_storage->GetPlayerScreenname());
      }
      if (m_dealerSeat && m_storage->IsHouseInfoChanged()) {
        m_dealerSeat->ChangePlayer(m_storage->GetHouseAvatar(tier), m_storage->GetHouseScreenname());
      }
    }
    UpdateSeatsForStreet(-1);
  }
  {
    CTndStageLock lock(GetLayoutStage());
    if (GetTierSelector()) GetTierSelector()->UpdateTiers(*m_storage);
  }
  SetButtonsVisible(m_storage->CanPlay(), m_storage->CanCashout());
  ScrollPrizeTableToNextLevel();
  SetLadderInputEnabled(true);
  if (m_storage->CanCashout()) {
    if (m_storage->IsTie()) {
      ShowInfoText(GetText("pokerflips.message.status_tie"), 0, true);
    } else if (m_storage->GetReachedPosition() != m_storage->GetPrizeCount(m_storage->GetRoundTier())) {
      ShowInfoLangIdText("pokerflips.message.status_levelReached", 0, true);
    }
  } else if (m_storage->CanPlay()) {
    ShowInfoLangIdText(m_storage->IsTie() ? "pokerflips.message.status_tie" : "pokerflips.message.status_flipNext", 0,
                       true);
  }
  if (!restorePending) SendSetRestoreState("subidle");
  return true;
}

bool CTndPokerFlipsPromotionGame::EnterCashoutSent() {
  const int32_t from = GetState();
  if (from != kStateReady && from != kStateDecision) return false;
  SetButtonsVisible(false, false);
  SetLadderInputEnabled(false);
  {
    CTndStageLock lock(GetLayoutStage());
    if (GetTierSelector()) GetTierSelector()->SetEnabled(false);
  }
  ShowInfoLangIdText("pokerflips.message.status_prizecollecting", 0, true);
  ArmResponseTimer(true);
  return true;
}

bool CTndPokerFlipsPromotionGame::EnterPrizeCollected() {
  const int32_t from = GetState();
  if (from != kStateCashoutSent && from != kStateMainPrizeWon) return false;
  ArmResponseTimer(false);
  HideInfoText();
  const bool isTop = from == kStateMainPrizeWon ||
                     m_storage->GetReachedPosition() == m_storage->GetPrizeCount(m_storage->GetRoundTier());
  const TTndString<char>& line1 = from == kStateMainPrizeWon ? m_topPrizeLine1 : m_storage->GetPrizeLine1();
  const TTndString<char>& line2 = from == kStateMainPrizeWon ? m_topPrizeLine2 : m_storage->GetPrizeLine2();
  if (m_prizeWinPopup) {
    // Its closing brings the ready state.
    m_prizeWinPopup->ShowPrize(line1, line2, isTop);
  } else {
    const TTndString<char> text = TTndString<char>::Format("%s\n%s\n%s", GetText("pokerflips.message.youWin").c_str(),
                                                           line1.c_str(), line2.c_str());
    ShowMessage(text, 1, [this](int32_t) { SetState(kStateReady); });
  }
  // The server ends the round on the cash-out: no finish is sent.
  if (!isTop) m_storage->ResetRound();
  return true;
}

bool CTndPokerFlipsPromotionGame::EnterMainPrizeWon() {
  if (GetState() != kStateShowdown) return false;
  {
    CTndStageLock lock(GetGameStage());
    UpdateSeatsForStreet(-1);
    if (m_cardDeck) m_cardDeck->ClearTable(!RestorePending());
  }
  SetButtonsVisible(false, false);
  SetLadderInputEnabled(false);
  HideInfoText();
  const int32_t tier = m_storage->GetRoundTier();
  const SPokerFlipsPrizeEntry& top = m_storage->GetPrize(tier, m_storage->GetPrizeCount(tier) - 1);
  m_topPrizeLine1 = top.line1;
  m_topPrizeLine2 = top.line2;
  if (!m_mainPrizeWin) {
    // Without its celebration the top prize is shown at once.
    PostToSelf(VRM_TNDPOKERLIB_POKERFLIPS_MAIN_PRIZE_DISMISSED);
    return true;
  }
  PlaySound("tnd_pokerflips_main_win", false);
  // The house's name is the server's text: it fills the placeholder, never a format.
  TTndString<char> message = GetText("pokerflips.message.youBeatKingOfFlips");
  const size_t at = message.find("{0}");
  if (at != TTndString<char>::npos) message.replace(at, 3, m_storage->GetHouseScreenname());
  m_mainPrizeWin->SetMessage(message);
  m_mainPrizeWin->SetPrize(m_topPrizeLine1, m_topPrizeLine2);
  m_mainPrizeWin->Play();
  return true;
}

void CTndPokerFlipsPromotionGame::OnMainPrizeDismissed() {
  if (GetState() != kStateMainPrizeWon) return;
  if (m_mainPrizeWin) m_mainPrizeWin->Show(false);
  HideInfoText();
  SetState(kStateCashoutOk);
}

void CTndPokerFlipsPromotionGame::RestoreStreets(int32_t streets) {
  for (int32_t street = 0; street < streets; ++street) {
    DealStreet(street, false);
    CTndStageLock lock(GetGameStage());
    UpdateSeatsForStreet(street);
  }
}

bool CTndPokerFlipsPromotionGame::RestoreGameState() {
  if (!RestorePending()) return false;
  const TTndString<char> restoreState = m_storage->GetRestoreStateText();
  const int32_t tier = m_storage->GetRestoreTier();
  m_storage->SetSelectedTier(tier);
  {
    CTndStageLock lock(GetLayoutStage());
    if (GetTierSelector()) GetTierSelector()->SelectTier(tier, true, false);
  }
  const struct {
    const char* state;
    int32_t streets;
    int32_t next;
  } kReplays[] = {{"preflop", 0, kStateAfterPlay}, {"flop", 1, kStateDealFlop},     {"turn", 2, kStateDealTurn},
                  {"river", 3, kStateDealRiver},   {"showdown", 4, kStateShowdown}, {"subidle", 0, kStateDecision}};
  int32_t next = kStateReady;
  for (const auto& replay : kReplays) {
    if (restoreState != replay.state) continue;
    // A hand that cannot be dealt is not replayed: the round waits at the ready state.
    if (replay.next != kStateDecision && !m_storage->HasUsableHand()) break;
    RestoreStreets(replay.streets);
    next = replay.next;
  }
  if (next == kStateReady) {
    m_storage->ClearRestoreState();
    SetState(kStateReady);
    return true;
  }
  const int32_t reached = m_storage->GetReachedPosition();
  if (m_ladder) {
    m_ladder->Show(true);
    if (reached > 0) m_ladder->SetProgress(reached);
  }
  if (m_prizeTable) {
    m_prizeTable->ResetProgress();
    m_prizeTable->Show(true);
    if (reached > 0) m_prizeTable->MarkLevelsReached(reached);
    m_prizeTable->ScrollToLevel(reached + 1);
  }
  SetState(next);
  m_storage->ClearRestoreState();
  return true;
}

void CTndPokerFlipsPromotionGame::ArmTimer(int32_t delayMs) {
  if (m_stepTimer) m_stepTimer->SetTimer(delayMs > 15 ? delayMs : 16, false);
}

void CTndPokerFlipsPromotionGame::OnTimer() {
  if (m_stepTimer) m_stepTimer->SetTimer(0, false);
  switch (GetState()) {
    case kStateHoleCardsShown:
      SetState(kStateDealFlop);
      return;
    case kStateFlopShown:
      SetState(kStateDealTurn);
      return;
    case kStateTurnShown:
      SetState(kStateDealRiver);
      return;
    case kStateRiverShown:
      SetState(kStateShowdown);
      return;
    case kStateShowdown:
      break;
    default:
      return;
  }
  if (!m_storage->IsWin() && !m_storage->IsTie()) {
    SendFinishGame(CTndVariant());
    SetState(kStateReady);
  } else if (m_storage->CanPlay() || m_storage->CanCashout()) {
    SetState(kStateDecision);
  } else {
    SetState(kStateMainPrizeWon);
    SendFinishGame(CTndVariant());
  }
}

int32_t CTndPokerFlipsPromotionGame::OnClick(libvint::IDisplayObject* sender) {
  if (!sender) return -1;
  if (sender == m_playButton) {
    if (m_prizeTable) m_prizeTable->ShowScrollHint(false);
    const int32_t state = GetState();
    if (state == kStateReady || state == kStateDecision) SendPlay();
    return 0;
  }
  if (sender == m_collectButton) {
    if (GetState() != kStateDecision || !m_storage->CanCashout()) return 0;
    ShowMessage(GetText("pokerflips.message.prizecollect_question"), 2, [this](int32_t button) {
      if (button == 0) SendCashout();
    });
    return 0;
  }
  return -1;
}

void CTndPokerFlipsPromotionGame::OnCardDeckChanged(uint32_t id, const CTndVariant& data) {
  if (!m_cardDeck) return;
  CTndStageLock lock(GetGameStage());
  if (id == tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED) {
    m_cardDeck->SetCardDeck(TndRecord::Text(data));
    m_cardDeck->SetCardBack(CardBack());
  } else {
    m_cardDeck->SetCardBack(TndRecord::Text(data));
  }
}

int32_t CTndPokerFlipsPromotionGame::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard lock(GetModuleMutex());
  if (!sender &&
      (id == tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED || id == tndpokerlib::VRM_TNDPOKERLIB_CARD_BACK_CHANGED)) {
    OnCardDeckChanged(id, data);
    // Other receivers of the window see it too.
    return -1;
  }
  if (CTndPokerPromotionGameBase::OnMessage(sender, id, data) == 0) return 0;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_BACKGROUND_READY) {
    OnBackgroundReady();
    return 0;
  }
  if (IsLoading() && id != tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED) return -1;
  switch (id) {
    case kWmLButtonUp:
      return OnClick(sender);
    case kWmTimer:
      if (!sender || sender != m_stepTimer.get()) return -1;
      OnTimer();
      return 0;
    case VRM_TNDPOKERLIB_CARD_DECK_HOLE_CARDS_DEALT:
      SetState(kStateHoleCardsShown);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_TABLE_FLOP_DEALT:
      SetState(kStateFlopShown);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_TABLE_TURN_DEALT:
      SetState(kStateTurnShown);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_TABLE_RIVER_DEALT:
      SetState(kStateRiverShown);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED:
      m_storage->SetSelectedTier(data.ToInt32());
      SetState(kStateReady);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_STEP_112200:
      ShowInfoPopup(false);
      return 0;
    case VRM_TNDPOKERLIB_POKERFLIPS_INFO_POPUP_HIDDEN:
      OnInfoPopupHidden();
      return 0;
    case VRM_TNDPOKERLIB_POKERFLIPS_MAIN_PRIZE_ANIMATION_DONE:
      if (GetState() == kStateMainPrizeWon) {
        ShowInfoLangIdText("pokerflips.message.status_clickanywheretocontinue", 0, false);
      }
      return 0;
    case VRM_TNDPOKERLIB_POKERFLIPS_MAIN_PRIZE_DISMISSED:
      OnMainPrizeDismissed();
      return 0;
    case VRM_TNDPOKERLIB_POKERFLIPS_PRIZE_WIN_POPUP_CLOSED:
      if (GetState() == kStateCashoutOk) SetState(kStateReady);
      return 0;
    default:
      return -1;
  }
}

void CTndPokerFlipsPromotionGame::ShowMessage(const TTndString<char>& text, int32_t buttons,
                                              std::function<void(int32_t)> onClosed) {
  tndpokerlib::CTndFullScreenMsgBox* box = GetMessageBox();
  if (!box) {
    onClosed(0);
    return;
  }
  CTndStageLock lock(GetAuxStage());
  box->ShowMessage(text, buttons, "",
                   [onClosed = std::move(onClosed)](int32_t button, const CTndVariant&) { onClosed(button); });
}

libvint::IGameModule* TndCreatePokerFlipsGameModule() { return new CTndPokerFlipsPromotionGame(); }

}  // namespace tandu_pokerflips

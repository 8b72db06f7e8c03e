#include "tndpokerlib/promogames/bonus_time_promotion_game.h"

#include <chrono>
#include <memory>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "platform/clock.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/promogames/bonus_time_card_art.h"
#include "tndpokerlib/promogames/bonus_time_pick_countdown.h"
#include "tndpokerlib/promogames/bonus_time_promo_game_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promogames/bonus_time_promo_game_data_storage.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWmTimer = 275;
constexpr int32_t kPickTimerMs = 333;

uint64_t TickSeed() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<uint64_t>(ticks);
}

// The game's texts are the application's, not a file of its own.
TTndString<char> AppText(const char* id) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  return texts != nullptr && texts->HasText(id) ? texts->GetText(id, true) : TTndString<char>();
}

IBonusTimePromotionProviderItem* FindBonusTimePromotion() {
  IPromotionsHelperService* hub = nullptr;
  if (!TndQueryPokerService(kPromotionsHelperServiceGuid, &hub) || hub == nullptr) return nullptr;
  void* found = nullptr;
  if (!hub->QueryItemInterface(kBonusTimeItemInterfaceId, false, &found)) return nullptr;
  return static_cast<IBonusTimePromotionProviderItem*>(found);
}

}  // namespace

CBonusTimePromotionGame::CBonusTimePromotionGame(IBonusTimePromotionProviderItem* promotion)
    : m_promotion(promotion), m_engine(TickSeed()) {
  SetPromoGameId(kGameId);
  SetDefinitionPath(kDefinitionPath);
}

CBonusTimePromotionGame::~CBonusTimePromotionGame() = default;

bool CBonusTimePromotionGame::Initialize(libvint::IStage* stage, void* params) {
  if (m_promotion == nullptr) return false;
  return CTndPokerPromotionGameBase::Initialize(stage, params);
}

bool CBonusTimePromotionGame::CreateDataLogicProvider() {
  SetDataLogicProvider(std::make_unique<CBonusTimePromoGameDataLogicProviderPromoXmpp>());
  return true;
}

bool CBonusTimePromotionGame::CreateDataStorage() {
  auto storage = std::make_unique<CBonusTimePromoGameDataStorage>();
  m_storage = storage.get();
  SetDataStorage(std::move(storage));
  return true;
}

TTndString<char> CBonusTimePromotionGame::RoundNameOf(const CTndVariant& params) {
  const CTndVariant& data = TndRecord::Member(params, "promoGameData");
  if (const CTndVariant* token = TndRecord::MemberPointer(data, "token")) return TndRecord::TextOf(token);
  return TndRecord::TextMember(data, "instance");
}

bool CBonusTimePromotionGame::ApplyGameLaunchParams(const CTndVariant& params) {
  m_loginToken = RoundNameOf(params);
  return true;
}

void CBonusTimePromotionGame::UpdateLaunchParams(const CTndVariant& params) {
  const TTndString<char> token = RoundNameOf(params);
  ITndPokerPromotionGameDataLogicProvider* sender = GetDataLogicProvider();
  if (token.empty() || sender == nullptr) return;
  CTndVariant input;
  input.SetKey("promogameId", GetGameId());
  input.SetKey("token", token);
  sender->Login(input);
}

void CBonusTimePromotionGame::AddLoginParams(CTndVariant& input) {
  if (m_loginToken.empty()) return;
  input.SetKey("token", m_loginToken);
  // One login per launch: a later relaunch names its own round.
  m_loginToken.clear();
}

void CBonusTimePromotionGame::LoadGameConfig() {
  if (!IsLoading()) return;
  CTndPokerPromotionGameBase::LoadGameConfig();
  const CTndVariant& variables = GetVariables();
  m_defaultDecisionSeconds = CBonusTimePickCountdown::ClampSeconds(
      TndRecord::Int32Member(variables, "defaultDecisionTimeSeconds", m_defaultDecisionSeconds));
  m_idleIntervalSeconds = TndRecord::Int32Member(variables, "pickCardIdleAnimationIntervalSeconds", 4);
  // Shows the logging-in text again while the login is pending; refused after it.
  SetState(kStateLoggingIn);
  PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_START);
}

void CBonusTimePromotionGame::CreateGameStageUI(libvint::IStage* stage) {
  if (m_pickTimer || stage == nullptr) return;
  m_pickTimer = std::make_shared<libvint::CDisplayObject>();
  m_pickTimer->SetName("bonusTimePickTimer");
  if (auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) root->AddChild(m_pickTimer);
}

int32_t CBonusTimePromotionGame::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard lock(GetModuleMutex());
  if (CTndPokerPromotionGameBase::OnMessage(sender, id, data) == 0) return 0;
  if (id != kWmTimer || sender == nullptr || sender != m_pickTimer.get()) return -1;
  if (GetState() == kStatePicking) OnPickTimerTick();
  return 0;
}

void CBonusTimePromotionGame::OnPickTimerTick() {
  const CBonusTimePickCountdown::STick tick = m_countdown.Tick(platform::clock::MonotonicNs());
  if (tick.expired) {
    AutoPickCard(m_tableCards);
    return;
  }
  if (tick.reportRestoreState) SendSetRestoreState(CBonusTimePickCountdown::RestoreStateText(tick.secondsLeft));
}

void CBonusTimePromotionGame::StopPickTimer() {
  m_countdown.Stop();
  if (m_pickTimer) m_pickTimer->SetTimer(0, false);
}

void CBonusTimePromotionGame::CreateMainContainer() {
  if (IsLoading()) SetState(kStateReady);
  CTndPokerPromotionGameBase::CreateMainContainer();
}

void CBonusTimePromotionGame::ShowGameTitle() {
  libvint::IWindow* window = GetWindow();
  const TTndString<char>& format = TndRecord::Text(TndRecord::Member(GetVariables(), "gameTitleLangId"));
  TTndString<char> titleId;
  // The theme's title, checked as a theme's file names are.
  if (window == nullptr || m_promotion == nullptr || !TndBonusTimeThemeFile(format, m_promotion->GetTheme(), titleId)) {
    return;
  }
  const TTndString<char> title = AppText(titleId.c_str());
  if (!title.empty()) window->SetTitle(title.c_str());
}

bool CBonusTimePromotionGame::RoundInput(const char* gameIdKey, CTndVariant& input) {
  TTndString<char> token;
  if (m_storage == nullptr || !m_storage->GetCurrentToken(token)) return false;
  input.SetKey(gameIdKey, GetGameId());
  input.SetKey("token", token);
  return true;
}

bool CBonusTimePromotionGame::SendPlay() {
  ITndPokerPromotionGameDataLogicProvider* sender = GetDataLogicProvider();
  if (sender == nullptr || m_target < 0) return false;
  CTndVariant input;
  if (!RoundInput("gameId", input)) return false;
  input.SetKey("target", CTndVariant(m_target));
  input.SetKey("restoreState", "play");
  SetState(kStatePlaySent);
  if (sender->Play(input)) return true;
  SetState(kStatePlayFailed);
  return false;
}

bool CBonusTimePromotionGame::SendSetRestoreState(const TTndString<char>& restoreState) {
  ITndPokerPromotionGameDataLogicProvider* sender = GetDataLogicProvider();
  CTndVariant input;
  if (sender == nullptr || !RoundInput("promogameId", input)) return false;
  if (!restoreState.empty()) input.SetKey("restoreState", restoreState);
  return sender->SetRestoreState(input);
}

bool CBonusTimePromotionGame::SendFinishGame(const CTndVariant&) {
  ITndPokerPromotionGameDataLogicProvider* sender = GetDataLogicProvider();
  CTndVariant input;
  if (sender == nullptr || !RoundInput("promogameId", input)) return false;
  if (!sender->FinishGame(input)) return false;
  PostRoundsLeft(m_storage->GetRoundCount() - 1);
  return true;
}

void CBonusTimePromotionGame::PostRoundsLeft(int32_t rounds) {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss != nullptr) boss->PostMessage(VRM_TNDPOKERLIB_BONUSTIME_BROKEN_GAME_UPDATE, CTndVariant(rounds));
}

bool CBonusTimePromotionGame::RestoreGameState() {
  SBonusTimePromoGameRound round;
  if (m_storage == nullptr || !m_storage->HasRestoreState() || !m_storage->GetCurrentRound(round)) return false;
  int32_t seconds = 0;
  switch (CBonusTimePickCountdown::ReadRestoreState(round.restoreState, seconds)) {
    case CBonusTimePickCountdown::ERestoreKind::PICK_CARD:
      m_storage->SetDecisionTime(seconds);
      break;
    case CBonusTimePickCountdown::ERestoreKind::PLAY:
      m_playRestored = true;
      break;
    case CBonusTimePickCountdown::ERestoreKind::NONE:
      return false;
  }
  m_storage->ClearRestoreState();
  SetState(kStateReady);
  return true;
}

bool CBonusTimePromotionGame::EnterLoginOk() {
  if (!CTndPokerPromotionGameBase::EnterLoginOk()) return false;
  PostRoundsLeft(m_storage != nullptr ? m_storage->GetRoundCount() : 0);
  return true;
}

bool CBonusTimePromotionGame::EnterReady() {
  const int32_t from = GetState();
  if (!CTndPokerPromotionGameBase::EnterReady()) return false;
  if (from != kStateLoginOk && !(from == kStateRoundEnded && m_roundCleared)) return false;
  if (m_firstReady && m_storage->HasRestoreState()) {
    CTndFullScreenMsgBox* box = GetMessageBox();
    if (box == nullptr) {
      RestoreGameState();
      return false;
    }
    box->ShowMessage(AppText("bonustime.promoGame.message.unfinishedRound"), 1, "",
                     [this](int32_t button, const CTndVariant&) {
                       if (button == 0) RestoreGameState();
                     });
    return false;
  }
  m_firstReady = false;
  return true;
}

bool CBonusTimePromotionGame::EnterGameState(int32_t state) {
  const int32_t from = GetState();
  switch (state) {
    case kStatePrizesShown:
      return from == kStateReady;
    case kStatePrizesRevealing:
      return from == kStatePrizesShown;
    case kStatePicking:
      return EnterPicking();
    case kStatePlaySent:
      if (from != kStatePicking) return false;
      ArmResponseTimer(true);
      return true;
    case kStatePlayOk:
      if (from != kStatePlaySent) return false;
      ArmResponseTimer(false);
      return true;
    case kStateAfterPlay:
      return from == kStatePlayOk || (from == kStatePicking && m_playRestored);
    case kStateCardTurning:
      return from == kStateAfterPlay;
    case kStateResultShown:
      return from == kStateCardTurning;
    case kStateFinishing:
      return from == kStateResultShown && EnterFinishing();
    case kStateRoundEnded:
      return from == kStateFinishing && EnterRoundEnded();
    default:
      return false;
  }
}

bool CBonusTimePromotionGame::EnterPicking() {
  SBonusTimePromoGameRound round;
  const bool hasRound = m_storage->GetCurrentRound(round);
  if (m_playRestored) {
    m_target = round.target;
    return true;
  }
  m_decisionSeconds =
      CBonusTimePickCountdown::DecisionSeconds(hasRound ? round.timeDecision : 0, m_defaultDecisionSeconds);
  m_countdown.Start(m_decisionSeconds, m_idleIntervalSeconds, platform::clock::MonotonicNs());
  if (m_pickTimer) m_pickTimer->SetTimer(kPickTimerMs, true);
  return true;
}

bool CBonusTimePromotionGame::EnterFinishing() {
  SendFinishGame({});
  return true;
}

bool CBonusTimePromotionGame::EnterRoundEnded() {
  m_roundCleared = false;
  return true;
}

bool CBonusTimePromotionGame::PickCard(int32_t index) {
  if (m_target >= 0 || index < 0 || GetState() != kStatePicking) return false;
  StopPickTimer();
  m_target = index;
  return SendPlay();
}

bool CBonusTimePromotionGame::AutoPickCard(int32_t cardsOnTable) {
  SBonusTimePromoGameRound round;
  if (!m_storage->GetCurrentRound(round)) return false;
  const int32_t card = CBonusTimePickCountdown::DrawCard(round.maxPlayerCards, cardsOnTable, m_engine);
  return card >= 0 && PickCard(card);
}

libvint::IGameModule* TndCreateBonusTimeGameModule() { return new CBonusTimePromotionGame(FindBonusTimePromotion()); }

}  // namespace tndpokerlib

#include "tndpokerlib/promogames/bonus_time_promotion_game.h"

#include <memory>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_objects_creator.h"
#include "platform/clock.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/promogames/bonus_time_message_ids.h"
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
constexpr uint32_t kWmLButtonUp = 514;
constexpr int32_t kPickTimerMs = 333;
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorHand = 3;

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

CBonusTimePromotionGame::CBonusTimePromotionGame(IBonusTimePromotionProviderItem* promotion) : m_promotion(promotion) {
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
  m_alertSeconds = TndRecord::Int32Member(variables, "pickCardAutoSelectionAlertTimeSeconds", 10);
  // Shows the logging-in text again while the login is pending; refused after it.
  SetState(kStateLoggingIn);
  PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_START);
}

void CBonusTimePromotionGame::CreateGameStageUI(libvint::IStage* stage) {
  if (m_pickTimer || stage == nullptr) return;
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  m_scene.ReadDefinition(GetDefinition(), GetDeviceOrientation());
  m_scene.BindGameStage(stage, boss != nullptr ? boss->GetDisplayObjectsCreator() : nullptr);
  m_pickTimer = std::make_shared<libvint::CDisplayObject>();
  m_pickTimer->SetName("bonusTimePickTimer");
  if (auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) root->AddChild(m_pickTimer);
}

void CBonusTimePromotionGame::CreateGameUI(libvint::IStage* layoutStage) {
  CTndPokerPromotionGameBase::CreateGameUI(layoutStage);
  const TTndString<char> theme = m_promotion != nullptr ? m_promotion->GetThemeKey() : TTndString<char>();
  TTndString<char> titleId;
  if (!TndBonusTimeThemeFile("promo.bonustime.title.%s", theme, titleId)) titleId = "promo.bonustime.title.default";
  m_scene.BindLayoutStage(layoutStage, titleId);
}

int32_t CBonusTimePromotionGame::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard lock(GetModuleMutex());
  if (CTndPokerPromotionGameBase::OnMessage(sender, id, data) == 0) return 0;
  if (sender == nullptr || IsLoading()) return -1;
  switch (id) {
    case kWmTimer:
      if (sender != m_pickTimer.get()) return -1;
      OnSceneTimer();
      return 0;
    case kWmLButtonUp:
      return OnClick(sender);
    case VRM_TNDPOKERLIB_CACHED_ASSETS_READY:
    case VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE:
    case VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED:
      if (sender != m_pickTimer.get()) return -1;
      return OnCardTexturesMessage(id, data);
    default:
      return OnSceneMessage(id);
  }
}

void CBonusTimePromotionGame::OnSceneTimer() {
  switch (GetState()) {
    case kStatePicking:
      OnPickTimerTick();
      break;
    case kStateResultShown:
      m_pickTimer->SetTimer(0, false);
      m_scene.PutBackPickedCard(m_target);
      break;
    case kStateFinishing:
      m_pickTimer->SetTimer(0, false);
      SetState(kStateRoundEnded);
      break;
    default:
      m_pickTimer->SetTimer(0, false);
      break;
  }
}

int32_t CBonusTimePromotionGame::OnClick(libvint::IDisplayObject* sender) {
  const int32_t card = m_scene.SelectionCardAt(sender);
  if (card < 0 || GetState() != kStatePicking) return -1;
  PickCard(card);
  return 0;
}

int32_t CBonusTimePromotionGame::OnSceneMessage(uint32_t id) {
  const int32_t state = GetState();
  switch (id) {
    case VRM_TNDPOKERLIB_BONUSTIME_TITLE_SHOWN:
      if (state == kStateReady || state == kStatePrizesShown) m_scene.DealSelectionCards();
      return 0;
    case VRM_TNDPOKERLIB_BONUSTIME_CARDS_DEALT:
      m_dealDone = true;
      if (state == kStatePrizesShown) SetState(kStatePrizesRevealing);
      return 0;
    case VRM_TNDPOKERLIB_BONUSTIME_IDLE_DONE:
      m_idleRunning = false;
      // The pick came while the wave ran, which kept the picked card's tweens.
      if (state != kStatePicking && m_target >= 0) m_scene.PickCardFirstStage(m_target);
      return 0;
    case VRM_TNDPOKERLIB_BONUSTIME_PRIZES_REVEALED:
      if (state != kStatePrizesRevealing) return 0;
      SetState(kStatePicking);
      if (m_playRestored) SetState(kStateAfterPlay);
      return 0;
    case VRM_TNDPOKERLIB_BONUSTIME_PICK_FIRST_STAGE_DONE:
      m_firstStageDone = true;
      if (state == kStateCardTurning) {
        m_scene.PickCardSecondStage(m_target);
        HighlightWonPrizeIfWon();
      }
      return 0;
    case VRM_TNDPOKERLIB_BONUSTIME_PICK_SECOND_STAGE_DONE:
      if (state == kStateCardTurning) SetState(kStateResultShown);
      return 0;
    case VRM_TNDPOKERLIB_BONUSTIME_CARD_PUT_BACK:
      m_putBackDone = true;
      if (state == kStateResultShown) m_scene.RevealAllSelectionCards(m_target);
      return 0;
    case VRM_TNDPOKERLIB_BONUSTIME_ALL_CARDS_REVEALED:
      if (state == kStateResultShown) SetState(kStateFinishing);
      return 0;
    case VRM_TNDPOKERLIB_BONUSTIME_ROUND_CLEARED:
      if (m_roundCleared) return 0;
      m_roundCleared = true;
      if (state == kStateRoundEnded) StartNextRound();
      return 0;
    default:
      return -1;
  }
}

void CBonusTimePromotionGame::OnPickTimerTick() {
  const CBonusTimePickCountdown::STick tick = m_countdown.Tick(platform::clock::MonotonicNs());
  m_scene.ShowTimeLeft(tick.secondsLeft);
  m_scene.UpdatePickInfoTexts(tick.secondsLeft, m_alertSeconds);
  if (tick.expired) {
    AutoPickCard(static_cast<int32_t>(m_scene.GetSelectionCardCount()));
    return;
  }
  if (tick.reportRestoreState) SendSetRestoreState(CBonusTimePickCountdown::RestoreStateText(tick.secondsLeft));
  if (tick.playIdle && !m_idleRunning) {
    m_idleRunning = true;
    m_scene.PlaySelectionCardsIdle();
  }
}

void CBonusTimePromotionGame::StopPickTimer() {
  m_countdown.Stop();
  if (m_pickTimer) m_pickTimer->SetTimer(0, false);
}

void CBonusTimePromotionGame::StartSceneTimer(int32_t delayMs) {
  if (m_pickTimer) m_pickTimer->SetTimer(delayMs, false);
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
  if (boss != nullptr) boss->PostMessage(VRM_TNDPOKERLIB_BONUSTIME_ROUNDS_LEFT, CTndVariant(rounds));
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
  if (from == kStateRoundEnded && !m_roundCleared) {
    // A relaunch's round after the last one: the table is cleared first.
    PrepareNextRound();
    return false;
  }
  if (from != kStateLoginOk && from != kStateRoundEnded) return false;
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
  m_scene.SetExitButtonVisible(false);
  if (m_firstReady) {
    m_scene.ShowTitle();
    m_firstReady = false;
  } else {
    m_dealDone = false;
    m_scene.DealSelectionCards();
  }
  LoadCardTextures(CollectPrizeTextureIds());
  return true;
}

bool CBonusTimePromotionGame::EnterGameState(int32_t state) {
  const int32_t from = GetState();
  switch (state) {
    case kStatePrizesShown:
      return from == kStateReady && EnterPrizesShown();
    case kStatePrizesRevealing:
      return from == kStatePrizesShown && EnterPrizesRevealing();
    case kStatePicking:
      return EnterPicking();
    case kStatePlaySent:
      return from == kStatePicking && EnterPlaySent();
    case kStatePlayOk:
      if (from != kStatePlaySent) return false;
      ArmResponseTimer(false);
      return true;
    case kStateAfterPlay:
      return (from == kStatePlayOk || (from == kStatePicking && m_playRestored)) && EnterResultLoading();
    case kStateCardTurning:
      return from == kStateAfterPlay && EnterCardTurning();
    case kStateResultShown:
      return from == kStateCardTurning && EnterResultShown();
    case kStateFinishing:
      return from == kStateResultShown && EnterFinishing();
    case kStateRoundEnded:
      return from == kStateFinishing && EnterRoundEnded();
    default:
      return false;
  }
}

bool CBonusTimePromotionGame::IsWin(const SBonusTimePromoGameRound& round) const { return round.result == "win"; }

void CBonusTimePromotionGame::HighlightWonPrizeIfWon() {
  SBonusTimePromoGameRound round;
  if (m_storage->GetCurrentRound(round) && IsWin(round)) m_scene.HighlightWonPrize(round.winPrizeIndex);
}

bool CBonusTimePromotionGame::EnterPrizesShown() {
  SBonusTimePromoGameRound round;
  if (m_storage->GetCurrentRound(round)) {
    m_scene.ShowPrizeCardFaces(round.prizes);
    m_scene.ShowPrizeCardTexts(round.prizes);
  }
  return true;
}

bool CBonusTimePromotionGame::EnterPrizesRevealing() {
  m_scene.RevealPrizeCards();
  return true;
}

bool CBonusTimePromotionGame::EnterPicking() {
  m_scene.ShowPrizeCardsText();
  SBonusTimePromoGameRound round;
  const bool hasRound = m_storage->GetCurrentRound(round);
  if (m_playRestored) {
    m_target = round.target;
    m_scene.PickCardFirstStage(m_target);
    return true;
  }
  m_decisionSeconds =
      CBonusTimePickCountdown::DecisionSeconds(hasRound ? round.timeDecision : 0, m_defaultDecisionSeconds);
  if (hasRound) {
    m_scene.ShowTimeLeft(m_decisionSeconds);
    m_scene.UpdatePickInfoTexts(m_decisionSeconds, m_alertSeconds);
  }
  m_scene.SetSelectionCardsCursor(kCursorHand);
  m_scene.ShowInfoPanel(CBonusTimeScene::EPanel::PICK);
  m_countdown.Start(m_decisionSeconds, m_idleIntervalSeconds, platform::clock::MonotonicNs());
  if (m_pickTimer) m_pickTimer->SetTimer(kPickTimerMs, true);
  return true;
}

bool CBonusTimePromotionGame::EnterPlaySent() {
  ArmResponseTimer(true);
  m_scene.SetSelectionCardsCursor(kCursorArrow);
  // A running wave holds the cards' tweens; its end starts the turn.
  if (!m_idleRunning) m_scene.PickCardFirstStage(m_target);
  return true;
}

bool CBonusTimePromotionGame::EnterResultLoading() {
  LoadCardTextures(CollectRevealTextureIds());
  return true;
}

bool CBonusTimePromotionGame::EnterCardTurning() {
  SBonusTimePromoGameRound round;
  if (m_storage->GetCurrentRound(round)) m_scene.ShowSelectionCardFaces(round.revealCards);
  if (m_firstStageDone) {
    m_scene.PickCardSecondStage(m_target);
    HighlightWonPrizeIfWon();
  }
  return true;
}

bool CBonusTimePromotionGame::EnterResultShown() {
  SBonusTimePromoGameRound round;
  const bool win = m_storage->GetCurrentRound(round) && IsWin(round);
  if (win) {
    const bool named = round.winPrizeIndex >= 0 && static_cast<size_t>(round.winPrizeIndex) < round.prizes.size();
    if (named) {
      const int32_t prizeId = round.prizes[static_cast<size_t>(round.winPrizeIndex)].first;
      const TTndString<char> prize = AppText(TndBonusTimeNumberedId(m_scene.GetPrizeTextIdFormat(), prizeId).c_str());
      // The prize's text fills the placeholder; it is never a format.
      TTndString<char> text = AppText("bonustime.promoGame.winDescription");
      const size_t at = text.find("{0}");
      if (at != TTndString<char>::npos) text.replace(at, 3, prize);
      m_scene.ShowWinDescription(text);
    }
  }
  m_scene.ShowInfoPanel(win ? CBonusTimeScene::EPanel::WIN : CBonusTimeScene::EPanel::LOSE);
  StartSceneTimer(kPutBackDelayMs);
  return true;
}

bool CBonusTimePromotionGame::EnterFinishing() {
  SendFinishGame({});
  StartSceneTimer(kRoundEndDelayMs);
  return true;
}

bool CBonusTimePromotionGame::EnterRoundEnded() {
  if (m_storage->GetRoundCount() <= 1) {
    m_scene.SetExitButtonVisible(true);
  } else {
    PrepareNextRound();
  }
  m_roundCleared = false;
  return true;
}

void CBonusTimePromotionGame::PrepareNextRound() {
  m_scene.HideCardFronts();
  m_scene.HideInfoPanel();
  m_scene.HidePrizeCardsText();
}

void CBonusTimePromotionGame::StartNextRound() {
  m_storage->ResetRound();
  m_scene.RaisePickedCard(-1);
  DestroyTextureLoader();
  m_dealDone = false;
  m_idleRunning = false;
  m_firstStageDone = false;
  m_putBackDone = false;
  m_target = -1;
  m_playRestored = false;
  m_decisionSeconds = 0;
  SetState(kStateReady);
}

bool CBonusTimePromotionGame::PickCard(int32_t index) {
  if (m_target >= 0 || index < 0 || GetState() != kStatePicking) return false;
  StopPickTimer();
  m_scene.HideInfoPanel();
  m_target = index;
  return SendPlay();
}

bool CBonusTimePromotionGame::AutoPickCard(int32_t cardsOnTable) {
  SBonusTimePromoGameRound round;
  if (!m_storage->GetCurrentRound(round)) return false;
  const int32_t card = CBonusTimePickCountdown::DrawCard(round.maxPlayerCards, cardsOnTable, GetRandomEngine());
  return card >= 0 && PickCard(card);
}

std::vector<int32_t> CBonusTimePromotionGame::CollectPrizeTextureIds() {
  std::vector<int32_t> ids;
  SBonusTimePromoGameRound round;
  if (m_storage == nullptr || !m_storage->GetCurrentRound(round)) return ids;
  for (const auto& prize : round.prizes) {
    if (m_loadedTextureIds.count(prize.second) == 0) ids.push_back(prize.second);
  }
  return ids;
}

std::vector<int32_t> CBonusTimePromotionGame::CollectRevealTextureIds() {
  std::vector<int32_t> ids;
  SBonusTimePromoGameRound round;
  if (m_storage == nullptr || !m_storage->GetCurrentRound(round)) return ids;
  for (int32_t card : round.revealCards) {
    if (m_loadedTextureIds.count(card) == 0) ids.push_back(card);
  }
  return ids;
}

CTndVariant CBonusTimePromotionGame::BuildCardTextureRequests(const std::vector<int32_t>& ids) {
  CTndVariant requests;
  requests.SetType(CTndVariant::TYPE_VECTOR, true);
  const CTndVariant& variables = GetVariables();
  const TTndString<char> fileFormat = TndRecord::TextMember(variables, "themeCardTextureFileFormat");
  const TTndString<char> idFormat = TndRecord::TextMember(variables, "cardFormatTextureId");
  const TTndString<char> theme = m_promotion != nullptr ? m_promotion->GetTheme() : TTndString<char>();
  for (int32_t id : ids) {
    TTndString<char> file;
    const TTndString<char> textureId = TndBonusTimeNumberedId(idFormat, id);
    if (textureId.empty() || !TndBonusTimeCardTextureFile(fileFormat, theme, id, file)) continue;
    CTndVariant record;
    record.SetKey("id", textureId);
    record.SetKey("file", file);
    record.SetKey("smoothing", CTndVariant(true));
    record.SetKey("mipmaps", CTndVariant(true));
    requests.PushBack(record);
  }
  return requests;
}

void CBonusTimePromotionGame::AddThemeTextures(CTndVariant& requests) {
  const CTndVariant& variables = GetVariables();
  const TTndString<char> theme = m_promotion != nullptr ? m_promotion->GetTheme() : TTndString<char>();
  std::vector<const CTndVariant*> records{TndRecord::MemberPointer(variables, "themeCardBackTexture")};
  for (const TndVariantPtr& background : TndRecord::Elements(TndRecord::Member(variables, "themeBackgrounds"))) {
    records.push_back(background.get());
  }
  for (const CTndVariant* record : records) {
    TTndString<char> file;
    if (record == nullptr || !TndRecord::IsMap(*record) ||
        !TndBonusTimeThemeFile(TndRecord::TextMember(*record, "file"), theme, file)) {
      continue;
    }
    CTndVariant copy;
    copy.DeepCopyFrom(*record);
    copy.SetKey("file", file);
    requests.PushBack(copy);
  }
}

void CBonusTimePromotionGame::LoadCardTextures(const std::vector<int32_t>& ids) {
  DestroyTextureLoader();
  CTndVariant requests = BuildCardTextureRequests(ids);
  if (!m_themeRequested) {
    m_themeRequested = true;
    AddThemeTextures(requests);
  }
  m_pendingTextureIds = ids;
  m_textureLoader = std::make_unique<CCachedAssetsLoadingHelper>();
  m_textureLoader->SetOwner(m_pickTimer.get());
  m_textureLoader->SetNotifyOwner(1);
  m_textureLoader->SetTextures(requests);
  if (!m_textureLoader->Start()) m_textureLoader.reset();
}

void CBonusTimePromotionGame::DestroyTextureLoader() {
  m_textureLoader.reset();
  m_pendingTextureIds.clear();
}

int32_t CBonusTimePromotionGame::OnCardTexturesMessage(uint32_t id, const CTndVariant& data) {
  if (!m_textureLoader || data.GetOpaque() != reinterpret_cast<uintptr_t>(m_textureLoader.get())) return -1;
  const int32_t state = GetState();
  if (state != kStateReady && state != kStateAfterPlay) return -1;
  OnCardTexturesLoaded(id != VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED);
  return 0;
}

void CBonusTimePromotionGame::OnCardTexturesLoaded(bool ok) {
  const std::vector<int32_t> loaded = m_pendingTextureIds;
  DestroyTextureLoader();
  // A cancelled load leaves the faces as they are; the game waits.
  if (!ok) return;
  m_loadedTextureIds.insert(loaded.begin(), loaded.end());
  if (GetState() == kStateReady) {
    SetState(kStatePrizesShown);
    if (m_dealDone) SetState(kStatePrizesRevealing);
  } else if (GetState() == kStateAfterPlay) {
    SetState(kStateCardTurning);
  }
}

libvint::IGameModule* TndCreateBonusTimeGameModule() { return new CBonusTimePromotionGame(FindBonusTimePromotion()); }

}  // namespace tndpokerlib

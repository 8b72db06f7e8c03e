#include "minigames/ragstoriches/rags_to_riches_promotion_game.h"

#include <algorithm>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/iimage.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "minigames/minigames_message_ids.h"
#include "minigames/ragstoriches/rags_to_riches_game_round_result_view.h"
#include "minigames/ragstoriches/rags_to_riches_prize_ladder_ctrl.h"
#include "minigames/ragstoriches/rags_to_riches_promo_game_data_storage.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/promogames/promo_game_infobar_ctrl.h"
#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"
#include "tndpokerlib/promogames/rags_to_riches_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promotions/views/promo_game_info_popup.h"
#include "tndpokerlib/query_poker_service.h"

namespace tandu_ragstoriches {

namespace {

using tndpokerlib::CTndStageLock;

constexpr uint32_t kWmMouseMove = 512;
constexpr uint32_t kWmLButtonUp = 514;
constexpr uint32_t kWmTimer = 275;

libvint::CDisplayObject* Find(libvint::IStage* stage, const TTndString<char>& name) {
  return stage ? dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name)) : nullptr;
}

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

void Replay(libvint::IAnimation* animation) {
  if (!animation) return;
  animation->SetCurrentFrame(0);
  animation->SetPlaying(true);
}

void Rewind(libvint::IAnimation* animation) {
  if (!animation) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(0);
}

void ToEnd(libvint::IAnimation* animation) {
  if (!animation) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(std::max(0, animation->GetFrameCount() - 1));
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object) object->SetVisible(visible);
}

tndpokerlib::ITndCommonDBUserSettingsTable* UserSettingsTable() {
  const auto services = tndpokerlib::TndGetPokerServiceContainer();
  return services ? tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
                        services->GetDataStore(), tndpokerlib::kUserSettingsTableGuid)
                  : nullptr;
}

}  // namespace

CTndRagsToRichesPromotionGame::CTndRagsToRichesPromotionGame() {
  SetPromoGameId(kGameId);
  SetBrandCode("morvikfr");
  SetDefinitionPath(kDefinitionPath);
  SetSoundsMutedSettingKey("ragstorichesSoundsMuted");
}

CTndRagsToRichesPromotionGame::~CTndRagsToRichesPromotionGame() = default;

int32_t CTndRagsToRichesPromotionGame::DelayMs(const CTndVariant* seconds, int32_t fallbackMs) {
  if (!seconds) return fallbackMs;
  // Clamped before the multiplication, which a server-side value could overflow.
  return std::clamp(seconds->ToInt32(), 0, kMaxDelaySeconds) * 1000;
}

int32_t CTndRagsToRichesPromotionGame::GetLevelCount() const {
  return m_levels ? static_cast<int32_t>(m_levels->levels.size()) : 0;
}

bool CTndRagsToRichesPromotionGame::ApplyGameLaunchParams(const CTndVariant& params) {
  const CTndVariant* tier = TndRecord::MemberPointerAt(params, {"promoGameData", "tier"});
  m_launchTier = tier ? tier->ToInt32() : -1;
  return true;
}

bool CTndRagsToRichesPromotionGame::CreateDataLogicProvider() {
  SetDataLogicProvider(std::make_unique<CTndRagsToRichesDataLogicProviderPromoXmpp>());
  return true;
}

bool CTndRagsToRichesPromotionGame::CreateDataStorage() {
  auto storage = std::make_unique<CTndRagsToRichesPromoGameDataStorage>();
  m_storage = storage.get();
  SetDataStorage(std::move(storage));
  return true;
}

void CTndRagsToRichesPromotionGame::LoadGameConfig() {
  if (!IsLoading()) return;
  CTndPokerPromotionGameBase::LoadGameConfig();
  const CTndVariant& definition = GetDefinition();
#ifndef NDEBUG
  // Forced outcomes are a developer's tool: a release build never asks the
  // server for one, whatever a definition in the user's cache says.
  const CTndVariant& debug = TndRecord::Member(definition, "game_debug_options");
  for (const TndVariantPtr& outcome : TndRecord::Elements(TndRecord::Member(debug, "forceOutcome"))) {
    if (outcome) m_forcedOutcomes.push_back(*outcome);
  }
#endif
  m_idleRepeatMs = DelayMs(TndRecord::MemberPointer(definition, "idleAnimationRepeatTime"), m_idleRepeatMs);
  m_resultDelayMs = DelayMs(TndRecord::MemberPointer(definition, "onLooseResultDialogDelay"), m_resultDelayMs);
  PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_START);
}

void CTndRagsToRichesPromotionGame::CreateMainContainer() {
  if (IsLoading()) {
    for (libvint::IStage* stage : {GetGameStage(), GetLayoutStage(), GetAuxStage()}) {
      if (!stage) continue;
      CTndStageLock lock(stage);
      ShowOwnTexts(dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()));
    }
    SetState(kStateReady);
  }
  CTndPokerPromotionGameBase::CreateMainContainer();
}

void CTndRagsToRichesPromotionGame::ShowOwnTexts(libvint::CDisplayObject* object) {
  if (!object) return;
  // The definition's text ids name the game's own texts, which the client's
  // localizer that text fields resolve with does not hold.
  if (auto* field = dynamic_cast<libvint::CTextField*>(object)) {
    const TTndString<char> id = field->GetLangIdText();
    if (id.rfind(TTndString<char>(kGameId) + ".", 0) == 0) {
      const TTndString<char> text = GetText(id);
      if (!text.empty()) field->SetText(text);
    }
  }
  for (int32_t i = 0; i < object->GetNumChildren(); ++i) {
    ShowOwnTexts(dynamic_cast<libvint::CDisplayObject*>(object->GetChildObjectAt(i)));
  }
}

void CTndRagsToRichesPromotionGame::CreateGameStageUI(libvint::IStage* stage) {
  BindLevels(stage);
  if (m_moduleTimer || !stage) return;
  m_moduleTimer = std::make_shared<libvint::CDisplayObject>();
  m_moduleTimer->SetName("ragstorichesModuleTimer");
  if (auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) root->AddChild(m_moduleTimer);
}

void CTndRagsToRichesPromotionGame::BindLevels(libvint::IStage* stage) {
  if (!stage) return;
  SLevelSet& set = m_levelSets[stage];
  m_levels = &set;
  if (set.mainContainer) return;
  set.mainContainer = Find(stage, kMainContainerName);
  if (!set.mainContainer) return;
  for (int32_t n = 0;; ++n) {
    SLevel level;
    level.container = Find(stage, TTndString<char>::Format("gameLevel%d", n));
    if (!level.container) break;
    level.containerAnimation = AnimationOf(level.container);
    level.idle = Find(stage, TTndString<char>::Format("gameIdleAnimationLevel%d", n));
    level.idleAnimation = AnimationOf(level.idle);
    for (int32_t m = 0;; ++m) {
      libvint::CDisplayObject* button = Find(stage, TTndString<char>::Format("gameLevel%dItemButton%d", n, m));
      if (!button) break;
      level.buttons.push_back(button);
      level.highlights.push_back(Find(stage, TTndString<char>::Format("gameLevel%dItemHighlight%d", n, m)));
      libvint::CDisplayObject* result = Find(stage, TTndString<char>::Format("gameLevel%dItemResult%d", n, m));
      level.results.push_back(result);
      level.resultAnimations.push_back(AnimationOf(result));
      libvint::CDisplayObject* indicator =
          Find(stage, TTndString<char>::Format("gameLevel%dItemResultIndicator%d", n, m));
      level.indicators.push_back(
          indicator ? static_cast<libvint::IImage*>(indicator->QueryKind(libvint::kQueryKindImage)) : nullptr);
    }
    set.levels.push_back(std::move(level));
  }
}

void CTndRagsToRichesPromotionGame::CreateGameUI(libvint::IStage* layoutStage) {
  CTndPokerPromotionGameBase::CreateGameUI(layoutStage);
  if (!layoutStage) return;
  auto ladder = std::make_shared<CTndRagsToRichesPrizeLadderCtrl>();
  ladder->SetDataStorage(m_storage);
  if (ladder->Create(layoutStage->FindObjectByNameShared("levelProgressLadder"), GetDefinition())) {
    m_ladder = ladder;
    AddModuleComponent(ladder);
    AddMessageCallback(ladder);
  }
  auto view = std::make_shared<CTndRagsToRichesGameRoundResultView>(this);
  if (view->Create(layoutStage->FindObjectByNameShared("gameRoundResultView"), GetDefinition())) {
    m_resultView = view;
    AddModuleComponent(view);
    AddMessageCallback(view);
  }
}

CTndRagsToRichesPromotionGame::SLevel* CTndRagsToRichesPromotionGame::Level(int32_t level) {
  if (!m_levels || level < 0 || level >= GetLevelCount()) return nullptr;
  return &m_levels->levels[static_cast<size_t>(level)];
}

bool CTndRagsToRichesPromotionGame::EnterStarted() {
  if (!CTndPokerPromotionGameBase::EnterStarted()) return false;
  m_pick = -1;
  return true;
}

bool CTndRagsToRichesPromotionGame::EnterReady() {
  const int32_t from = GetState();
  if (!CTndPokerPromotionGameBase::EnterReady()) return false;
  if (m_storage->HasRestoreState()) {
    HideInfoText();
    tndpokerlib::CTndFullScreenMsgBox* box = GetMessageBox();
    if (box) {
      CTndStageLock lock(GetAuxStage());
      box->ShowMessage(GetText("ragstoriches.message.unfinishedRound"), 1, "",
                       [this](int32_t answer, const CTndVariant&) {
                         if (answer == 0) RestoreGameState();
                       });
    }
    return false;
  }
  tndpokerlib::CTndPromoGameTierSelectorCtrl* selector = GetTierSelector();
  {
    CTndStageLock lock(GetLayoutStage());
    if (selector) {
      selector->UpdateTiers(*m_storage);
      selector->SetEnabled(true);
      selector->Show(true);
    }
    if (m_ladder) {
      m_ladder->ResetLevels();
      if (selector && selector->GetSelectedTier() >= 0) m_ladder->SetPrizeTexts(selector->GetSelectedTier());
      m_ladder->Show(true);
    }
  }
  bool anyTokens = false;
  for (int32_t tier = 0; tier < m_storage->GetTierCount() && !anyTokens; ++tier) {
    anyTokens = m_storage->GetTokens(tier) >= 1;
  }
  if (!anyTokens) {
    if (selector) selector->SetEnabled(false);
    ShowInfo("Appear", "ragstoriches.message.noMoreTokens");
    return true;
  }
  if (m_launchTier < 0 || m_storage->GetTokens(m_launchTier) < 1) {
    ShowInfo("Appear", "ragstoriches.message.noTierTokens");
    return true;
  }
  if (from == kStateLoginOk && !HideInfoPopupSetting()) {
    ShowInfoPopup(true);
    return true;
  }
  PostToSelf(VRM_TNDPOKERLIB_RAGSTORICHES_SEND_PLAY);
  m_launchTier = -1;
  return true;
}

bool CTndRagsToRichesPromotionGame::EnterGameState(int32_t state) {
  switch (state) {
    case kStatePlaySent:
      return EnterPlaySent();
    case kStatePlayOk:
      return EnterPlayOk();
    case kStateAfterPlay:
      return EnterItemResult();
    case kStatePicking:
      return EnterPicking();
    case kStateLevelUp:
      return EnterLevelUp();
    case kStateRoundResult:
      return EnterRoundResult();
    default:
      return false;
  }
}

bool CTndRagsToRichesPromotionGame::FromUnfinishedRound() const { return m_storage->HasRestoreState(); }

bool CTndRagsToRichesPromotionGame::SendPlay() {
  if (!GetDataLogicProvider() || !GetTierSelector()) return false;
  if (GetState() != kStateReady && GetState() != kStatePicking) return false;
  CTndVariant input;
  input.SetKey("gameId", GetGameId());
  input.SetKey("tier", CTndVariant(GetCurrentTier()));
  if (m_pick >= 0) {
    input.SetKey("target", CTndVariant(m_pick));
    input.SetKey("restoreState", "play");
  } else {
    input.SetKey("restoreState", "pick");
  }
  SetState(kStatePlaySent);
  if (GetState() != kStatePlaySent) return false;
  if (GetDataLogicProvider()->Play(input)) return true;
  SetState(kStatePlayFailed);
  return false;
}

bool CTndRagsToRichesPromotionGame::EnterPlaySent() {
  if (GetState() != kStateReady && GetState() != kStatePicking) return false;
  {
    CTndStageLock lock(GetLayoutStage());
    if (GetTierSelector()) GetTierSelector()->SetEnabled(false);
  }
  ShowInfo("TextDisappear", "");
  StopIdle();
  if (SLevel* level = Level(m_currentLevel)) {
    CTndStageLock lock(GetGameStage());
    if (m_pick >= 0 && static_cast<size_t>(m_pick) < level->highlights.size()) {
      SetVisible(level->highlights[static_cast<size_t>(m_pick)], true);
    }
    if (m_pick >= 0) SetItemButtonsVisible(m_currentLevel, false);
  }
  ArmResponseTimer(true);
  return true;
}

void CTndRagsToRichesPromotionGame::OnPlayReplyOk() { SetState(kStatePlayOk); }

bool CTndRagsToRichesPromotionGame::EnterPlayOk() {
  const int32_t from = GetState();
  if (from != kStatePlaySent && !(from == kStateLoginOk && FromUnfinishedRound())) return false;
  ArmResponseTimer(false);
  ArmModuleTimer(0);
  if (GetTierSelector()) {
    CTndStageLock lock(GetLayoutStage());
    GetTierSelector()->UpdateTiers(*m_storage);
  }
  PostToSelf(VRM_TNDPOKERLIB_RAGSTORICHES_PLAY_ACCEPTED);
  PublishTokensAvailable();
  return true;
}

bool CTndRagsToRichesPromotionGame::EnterItemResult() {
  if (GetState() != kStatePlayOk) return false;
  if (m_storage->GetTarget() < 0) {
    PostToSelf(VRM_TNDPOKERLIB_RAGSTORICHES_START_PICKING);
    return true;
  }
  const int32_t next = m_currentLevel + 1;
  if (m_storage->GetNewPosition() > 0 && m_storage->GetReachedPosition() >= next) ResetLevel(next);
  PostToSelf(VRM_TNDPOKERLIB_RAGSTORICHES_SHOW_PICK);
  return true;
}

bool CTndRagsToRichesPromotionGame::ShowItemResult(int32_t item, bool win, bool animate) {
  SLevel* level = Level(m_currentLevel);
  if (!level || item < 0 || static_cast<size_t>(item) >= level->results.size()) return false;
  const auto index = static_cast<size_t>(item);
  if (level->indicators[index]) level->indicators[index]->SetTextureByName(win ? kWinIndicator : kLossIndicator);
  SetVisible(level->results[index], true);
  libvint::IAnimation* animation = level->resultAnimations[index];
  if (!animate || !animation) {
    ToEnd(animation);
    return false;
  }
  Replay(animation);
  return true;
}

void CTndRagsToRichesPromotionGame::ShowPickedItemResult(bool animate) {
  bool waits = false;
  {
    CTndStageLock lock(GetGameStage());
    waits = ShowItemResult(m_pick, m_storage->GetNewPosition() >= 1, animate);
  }
  SLevel* level = Level(m_currentLevel);
  m_pendingPicked = waits ? level->results[static_cast<size_t>(m_pick)] : nullptr;
  // A result with nothing to play is finished at once: a layout slip never stalls the round.
  if (animate && !waits) OnPickedResultShown();
}

void CTndRagsToRichesPromotionGame::OnPickedResultShown() {
  m_pendingPicked = nullptr;
  {
    CTndStageLock lock(GetLayoutStage());
    if (m_storage->GetNewPosition() > 0) {
      ShowInfo("TextAppear", "ragstoriches.message.levelWin");
      if (m_ladder) m_ladder->MarkPassedUpTo(m_currentLevel);
    } else {
      ShowInfo("Disappear", "");
    }
  }
  RevealWinningItems(true);
}

void CTndRagsToRichesPromotionGame::RevealWinningItems(bool animate) {
  SLevel* level = Level(m_currentLevel);
  const std::vector<bool>& wins = m_storage->GetWins();
  const int32_t shown = level ? m_storage->GetShownWinCount(static_cast<int32_t>(level->results.size())) : 0;
  m_pendingWinner = nullptr;
  {
    CTndStageLock lock(GetGameStage());
    for (int32_t item = 0; item < shown; ++item) {
      if (!wins[static_cast<size_t>(item)] || item == m_pick) continue;
      if (ShowItemResult(item, true, animate)) m_pendingWinner = level->results[static_cast<size_t>(item)];
    }
  }
  if (animate && !m_pendingWinner) RevealLosingItems();
}

void CTndRagsToRichesPromotionGame::RevealLosingItems() {
  m_pendingWinner = nullptr;
  SLevel* level = Level(m_currentLevel);
  const std::vector<bool>& wins = m_storage->GetWins();
  const int32_t shown = level ? m_storage->GetShownWinCount(static_cast<int32_t>(level->results.size())) : 0;
  m_pendingLoser = nullptr;
  {
    CTndStageLock lock(GetGameStage());
    for (int32_t item = 0; item < shown; ++item) {
      if (wins[static_cast<size_t>(item)] || item == m_pick) continue;
      if (ShowItemResult(item, false, true)) m_pendingLoser = level->results[static_cast<size_t>(item)];
    }
  }
  if (!m_pendingLoser) EndReveal();
}

void CTndRagsToRichesPromotionGame::EndReveal() {
  m_pendingLoser = nullptr;
  m_pick = -1;
  if (m_storage->IsGameEnded()) {
    if (m_storage->IsMainPrizeWon() || m_resultDelayMs < 1) {
      SetState(kStateRoundResult);
    } else {
      ArmModuleTimer(m_resultDelayMs);
    }
    return;
  }
  // A position naming no level cannot be climbed to: the round ends there.
  const int32_t reached = m_storage->GetReachedPosition();
  SetState(Level(reached) ? kStateLevelUp : kStateRoundResult);
}

bool CTndRagsToRichesPromotionGame::EnterLevelUp() {
  if (GetState() != kStateAfterPlay) return false;
  const int32_t reached = m_storage->GetReachedPosition();
  SLevel* level = Level(reached);
  if (!level) return false;
  ResetLevel(reached);
  {
    CTndStageLock lock(GetGameStage());
    SetVisible(level->container, true);
    Replay(level->containerAnimation);
  }
  if (m_ladder) m_ladder->SetActiveLevel(reached, true);
  ShowInfo("Disappear", "");
  // Without an entrance to wait for the level is reached at once.
  if (!level->containerAnimation) PostToSelf(VRM_TNDPOKERLIB_RAGSTORICHES_SHOW_PICK, CTndVariant(reached));
  return true;
}

bool CTndRagsToRichesPromotionGame::EnterPicking() {
  const int32_t from = GetState();
  if (from != kStateAfterPlay && from != kStateLevelUp && !(from == kStateLoginOk && FromUnfinishedRound())) {
    return false;
  }
  m_pendingPicked = m_pendingWinner = m_pendingLoser = nullptr;
  if (SLevel* level = Level(m_currentLevel)) {
    CTndStageLock lock(GetGameStage());
    SetVisible(level->container, true);
    // A level not entered by the climb (the first, a restored one) shows at once.
    if (level->containerAnimation && !level->containerAnimation->IsPlaying()) ToEnd(level->containerAnimation);
    Replay(level->idleAnimation);
    SetItemButtonsVisible(m_currentLevel, true);
  }
  {
    CTndStageLock lock(GetLayoutStage());
    if (GetTierSelector()) GetTierSelector()->SetEnabled(false);
  }
  ShowInfo("Appear", "ragstoriches.message.selectItem");
  if (m_ladder) m_ladder->SetActiveLevel(m_currentLevel, false);
  SendSetRestoreState("pick");
  return true;
}

bool CTndRagsToRichesPromotionGame::EnterRoundResult() {
  const int32_t from = GetState();
  if (from != kStateAfterPlay && !(from == kStateLoginOk && FromUnfinishedRound())) return false;
  StopIdle();
  if (m_resultView) {
    CTndStageLock lock(GetLayoutStage());
    m_resultView->ShowResult(m_storage);
  }
  ShowInfo("Disappear", "");
  SendSetRestoreState("result");
  return true;
}

void CTndRagsToRichesPromotionGame::ResetLevel(int32_t index) {
  SLevel* level = Level(index);
  if (!level) return;
  CTndStageLock lock(GetGameStage());
  for (libvint::CDisplayObject* highlight : level->highlights) SetVisible(highlight, false);
  for (libvint::CDisplayObject* result : level->results) SetVisible(result, false);
  for (libvint::IAnimation* animation : level->resultAnimations) Rewind(animation);
  SetItemButtonsVisible(index, false);
  SetVisible(level->container, false);
  Rewind(level->containerAnimation);
  Rewind(level->idleAnimation);
}

void CTndRagsToRichesPromotionGame::SetItemButtonsVisible(int32_t index, bool visible) {
  SLevel* level = Level(index);
  if (!level) return;
  for (libvint::CDisplayObject* button : level->buttons) SetVisible(button, visible);
}

void CTndRagsToRichesPromotionGame::ShowLevelResultIndicators() {
  SLevel* level = Level(m_currentLevel);
  if (level) {
    const std::vector<bool>& wins = m_storage->GetWins();
    const int32_t shown = m_storage->GetShownWinCount(static_cast<int32_t>(level->results.size()));
    CTndStageLock lock(GetGameStage());
    for (int32_t item = 0; item < shown; ++item) ShowItemResult(item, wins[static_cast<size_t>(item)], false);
  }
  m_pick = -1;
}

bool CTndRagsToRichesPromotionGame::RestoreGameState() {
  if (!m_storage->HasRestoreState()) return false;
  const int32_t tier = m_storage->GetRestoreTier();
  const TTndString<char> restoreState = m_storage->GetRestoreStateText();
  m_storage->SetSelectedTier(tier);
  m_pick = m_storage->GetTarget();
  m_launchTier = -1;
  const int32_t reached = m_storage->GetReachedPosition();
  int32_t level = reached;
  if (reached == m_storage->GetNewPosition() && !restoreState.empty() && restoreState != "pick") level = reached - 1;
  // A stored level beyond the layout's is its top one.
  level = std::clamp(level, 0, std::max(0, GetLevelCount() - 1));
  m_currentLevel = level;
  if (SLevel* shown = Level(level); shown && level > 0) {
    ResetLevel(0);
    CTndStageLock lock(GetGameStage());
    ToEnd(shown->containerAnimation);
    SetVisible(shown->container, true);
  }
  {
    CTndStageLock lock(GetLayoutStage());
    if (tndpokerlib::CTndPromoGameTierSelectorCtrl* selector = GetTierSelector()) {
      selector->SelectTier(tier, false, false);
      selector->UpdateTiers(*m_storage);
      selector->SetEnabled(false);
      selector->Show(true);
    }
    if (m_ladder) {
      m_ladder->ResetLevels();
      m_ladder->Show(true);
      m_ladder->SetActiveLevel(level, false);
      if (m_storage->GetNewPosition() > 0 && m_storage->GetNewPosition() != level) m_ladder->MarkPassedUpTo(level);
    }
  }
  if (restoreState == "play") {
    SetState(kStatePlayOk);
  } else if (restoreState == "result") {
    ShowLevelResultIndicators();
    SetState(kStateRoundResult);
  } else {
    m_pick = -1;
    SetState(kStatePicking);
  }
  m_storage->ClearRestoreState();
  return true;
}

void CTndRagsToRichesPromotionGame::ShowInfo(const char* tweenKey, const TTndString<char>& languageId) {
  tndpokerlib::CTndPromoGameInfobarCtrl* bar = GetInfobar();
  if (!bar) return;
  CTndStageLock lock(GetLayoutStage());
  if (languageId.empty()) {
    bar->HideText();
    return;
  }
  bar->PlayInfoTweens(tweenKey, GetText(languageId));
}

void CTndRagsToRichesPromotionGame::ShowInfoPopup(bool offerHide) {
  libvint::IStage* layout = GetLayoutStage();
  if (!m_infoPopup && layout) {
    auto popup = std::make_shared<tndpokerlib::CTndPromoGameInfoPopup>();
    CTndStageLock lock(layout);
    if (popup->Create(layout->FindObjectByNameShared("ragstorichesGameInfoPopup"), GetDefinition())) {
      m_infoPopup = popup;
      AddMessageCallback(popup);
    }
  }
  if (!m_infoPopup) return;
  CTndStageLock lock(layout);
  m_infoPopup->SetCheckBoxOffered(offerHide);
  m_infoPopup->Show(true);
}

void CTndRagsToRichesPromotionGame::OnInfoPopupHidden() {
  if (m_infoPopup && m_infoPopup->IsCheckBoxOffered()) {
    if (tndpokerlib::ITndCommonDBUserSettingsTable* settings = UserSettingsTable()) {
      settings->SetValue(kHideInfoPopupSetting, CTndVariant(m_infoPopup->IsCheckBoxChecked()));
    }
  }
  if (GetState() == kStateReady) SetState(kStateReady);
}

bool CTndRagsToRichesPromotionGame::HideInfoPopupSetting() {
  tndpokerlib::ITndCommonDBUserSettingsTable* settings = UserSettingsTable();
  CTndVariant value;
  return settings && settings->GetValue(kHideInfoPopupSetting, value) && value.ToBool();
}

void CTndRagsToRichesPromotionGame::ArmIdleTimer() {
  SLevel* level = Level(m_currentLevel);
  if (!level || !level->idle) return;
  // The timer takes 16 ms or more: a shorter pause replays at once.
  if (m_idleRepeatMs <= 15) {
    Replay(level->idleAnimation);
    return;
  }
  level->idle->SetTimer(m_idleRepeatMs, false);
}

void CTndRagsToRichesPromotionGame::StopIdle() {
  SLevel* level = Level(m_currentLevel);
  if (!level) return;
  CTndStageLock lock(GetGameStage());
  if (level->idle) level->idle->SetTimer(0, false);
  Rewind(level->idleAnimation);
}

void CTndRagsToRichesPromotionGame::ArmModuleTimer(int32_t delayMs) {
  if (m_moduleTimer) m_moduleTimer->SetTimer(delayMs, false);
}

void CTndRagsToRichesPromotionGame::StartNewRound(const CTndVariant& data) {
  if (SLevel* first = Level(0)) {
    CTndStageLock lock(GetGameStage());
    SetVisible(first->container, true);
  }
  if (m_currentLevel > 0) ResetLevel(m_currentLevel);
  m_currentLevel = 0;
  if (const CTndVariant* tier = TndRecord::MemberPointer(data, "tier")) {
    CTndStageLock lock(GetLayoutStage());
    if (GetTierSelector()) GetTierSelector()->SelectTier(tier->ToInt32(), false, false);
    m_launchTier = tier->ToInt32();
    m_storage->SetSelectedTier(m_launchTier);
  }
  // Hidden first: the ready state's tier choice is ignored while it shows.
  if (m_resultView) {
    CTndStageLock lock(GetLayoutStage());
    m_resultView->Show(false);
  }
  SetState(kStateReady);
}

void CTndRagsToRichesPromotionGame::OnTokensRefreshed(const CTndVariant& games) {
  if (!TndRecord::ArrayHoldsText(games, kGameId)) return;
  if (!m_storage->RefreshTokensFromTable() || m_storage->HasRestoreState()) return;
  if (GetState() == kStateReady) {
    SetState(kStateReady);
  } else if (GetState() == kStateRoundResult && m_resultView) {
    CTndStageLock lock(GetLayoutStage());
    m_resultView->UpdateTokens(m_storage);
  }
}

void CTndRagsToRichesPromotionGame::OnTierChosen(int32_t tier, bool clicked) {
  if (m_resultView && m_resultView->IsShown()) return;
  m_storage->SetSelectedTier(tier);
  if (m_ladder && GetTierSelector()) m_ladder->SetPrizeTexts(GetTierSelector()->GetSelectedTier());
  // Only the player's click spends a token: the selector also chooses a
  // tier itself when the one chosen has none left.
  if (clicked && GetState() == kStateReady) SendPlay();
}

int32_t CTndRagsToRichesPromotionGame::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  const std::lock_guard lock(GetModuleMutex());
  if (CTndPokerPromotionGameBase::OnMessage(sender, id, data) == 0) return 0;
  if (IsLoading()) return -1;
  if (id >= kWmMouseMove && id <= kWmLButtonUp && GetState() == kStatePicking && m_pick < 0) ArmIdleTimer();
  switch (id) {
    case kWmLButtonUp:
      return OnClick(sender);
    case kWmTimer:
      return OnTimer(sender);
    case libvint::VRM_LIBVINT_ANIMATION_COMPLETE:
      return OnAnimationComplete(sender);
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED:
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_STEP:
      OnTierChosen(data.ToInt32(), false);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_CLICK:
      OnTierChosen(data.ToInt32(), true);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_STEP_112200:
      ShowInfoPopup(false);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN:
      OnInfoPopupHidden();
      return 0;
    case VRM_TNDPOKERLIB_RAGSTORICHES_PLAY_ACCEPTED:
      SetState(kStateAfterPlay);
      return 0;
    case VRM_TNDPOKERLIB_RAGSTORICHES_SEND_PLAY:
      SendPlay();
      return 0;
    case VRM_TNDPOKERLIB_RAGSTORICHES_START_PICKING:
      SetState(kStatePicking);
      return 0;
    case VRM_TNDPOKERLIB_RAGSTORICHES_SHOW_PICK:
      if (GetState() == kStateAfterPlay && m_pick >= 0) ShowPickedItemResult(true);
      if (GetState() == kStateLevelUp) OnLevelEntered(data.ToInt32());
      return 0;
    case VRM_TNDPOKERLIB_RAGSTORICHES_FINISH_ROUND:
      SendFinishGame(CTndVariant());
      ResetLevel(0);
      return 0;
    case VRM_TNDPOKERLIB_RAGSTORICHES_NEW_ROUND:
      StartNewRound(data);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED:
      OnTokensRefreshed(data);
      return 0;
    default:
      return -1;
  }
}

int32_t CTndRagsToRichesPromotionGame::OnClick(libvint::IDisplayObject* sender) {
  SLevel* level = Level(m_currentLevel);
  if (!sender || !level) return -1;
  for (size_t item = 0; item < level->buttons.size(); ++item) {
    if (level->buttons[item] != sender) continue;
    if (GetState() != kStatePicking || m_pick >= 0 || !sender->IsVisible()) return 0;
    PlaySound("click", false);
    m_pick = static_cast<int32_t>(item);
    SendPlay();
    return 0;
  }
  return -1;
}

int32_t CTndRagsToRichesPromotionGame::OnTimer(libvint::IDisplayObject* sender) {
  if (!sender) return -1;
  if (sender == m_moduleTimer.get()) {
    m_moduleTimer->SetTimer(0, false);
    if (GetState() == kStateAfterPlay) SetState(kStateRoundResult);
    return 0;
  }
  SLevel* level = Level(m_currentLevel);
  if (!level || sender != level->idle) return -1;
  level->idle->SetTimer(0, false);
  if (GetState() == kStatePicking) {
    CTndStageLock lock(GetGameStage());
    Replay(level->idleAnimation);
  }
  return 0;
}

int32_t CTndRagsToRichesPromotionGame::OnAnimationComplete(libvint::IDisplayObject* sender) {
  if (!sender) return -1;
  if (sender == m_pendingPicked) {
    OnPickedResultShown();
    return 0;
  }
  if (sender == m_pendingWinner) {
    RevealLosingItems();
    return 0;
  }
  if (sender == m_pendingLoser) {
    EndReveal();
    return 0;
  }
  SLevel* current = Level(m_currentLevel);
  if (current && sender == current->idle) {
    if (GetState() == kStatePicking && m_pick < 0) ArmIdleTimer();
    return 0;
  }
  for (int32_t index = 0; index < GetLevelCount(); ++index) {
    if (sender != m_levels->levels[static_cast<size_t>(index)].container) continue;
    if (GetState() == kStateLevelUp) OnLevelEntered(index);
    return 0;
  }
  return -1;
}

void CTndRagsToRichesPromotionGame::OnLevelEntered(int32_t index) {
  if (index <= 0) return;
  ResetLevel(index - 1);
  m_currentLevel = index;
  SetState(kStatePicking);
}

libvint::IGameModule* TndCreateRagsToRichesGameModule() { return new CTndRagsToRichesPromotionGame(); }

}  // namespace tandu_ragstoriches

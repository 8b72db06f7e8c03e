#include "minigames/penalty/penalty_promotion_game.h"

#include <cmath>
#include <functional>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/sounds_manager.h"
#include "libvint/core/window.h"
#include "libvint/display/3d_scene_display_object.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/query_kind.h"
#include "minigames/minigames_message_ids.h"
#include "minigames/penalty/penalty_game_info_popup.h"
#include "minigames/penalty/penalty_goalie_draw.h"
#include "minigames/penalty/penalty_prize_ladder_ctrl.h"
#include "minigames/penalty/penalty_promo_game_data_storage.h"
#include "minigames/penalty/penalty_stage_layout.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/promogames/penalty_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"
#include "tndpokerlib/query_poker_service.h"

namespace tandu_penalty {

namespace {

using tndpokerlib::CTndStageLock;

constexpr uint32_t kWmTimer = 275;
constexpr uint32_t kWmLButtonUp = 514;
constexpr int32_t kLandscape = tndpokerlib::CTndAppGameModuleBase::kOrientationLandscape;
constexpr const char* kSoundsMutedSetting = "penaltySoundsMuted";

libvint::CDisplayObject* Find(libvint::IStage* stage, const TTndString<char>& name) {
  return stage ? dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name)) : nullptr;
}

libvint::IAnimation* AnimationOf(libvint::CDisplayObject* object) {
  return object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

void Restart(libvint::CDisplayObject* object) {
  libvint::IAnimation* animation = AnimationOf(object);
  if (!animation) return;
  animation->SetCurrentFrame(0);
  animation->SetPlaying(true);
  object->SetVisible(true);
}

void Rewind(libvint::CDisplayObject* object) {
  libvint::IAnimation* animation = AnimationOf(object);
  if (!animation) return;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(0);
}

// A Spine object keeps the animation it plays: the idle loop is stopped
// before a dive, and a dive still running before the idle.
void PlayGoalie(tndpokerlib::CSpineAnimation& goalie, const TTndString<char>& name, bool loop) {
  goalie.SetPlaying(false);
  goalie.PlayAnimation(name, loop);
}

bool IsOneOf(const libvint::IDisplayObject* sender, const libvint::CDisplayObject* object) {
  return object && sender == object;
}

// The definition's array of two values by orientation, [portrait, landscape].
const CTndVariant& ForOrientation(const CTndVariant& pair) { return TndRecord::Element(pair, 1); }

// The definition's pair [portrait, landscape] of numbers; false (nothing
// read) unless the pair has exactly two elements.
bool ReadPair(const CTndVariant& definition, const char* key, const CTndVariant*& portrait,
              const CTndVariant*& landscape) {
  const CTndVariant& pair = TndRecord::Member(definition, key);
  if (!TndRecord::IsArray(pair) || TndRecord::Elements(pair).size() != 2) return false;
  portrait = &TndRecord::Element(pair, 0);
  landscape = &TndRecord::Element(pair, 1);
  return TndRecord::IsNumberOrBool(*portrait) && TndRecord::IsNumberOrBool(*landscape);
}

void ReadFloatPair(const CTndVariant& definition, const char* key, float (&out)[2]) {
  const CTndVariant* portrait = nullptr;
  const CTndVariant* landscape = nullptr;
  if (!ReadPair(definition, key, portrait, landscape)) return;
  out[0] = portrait->ToFloat();
  out[1] = landscape->ToFloat();
}

void ReadInt32Pair(const CTndVariant& definition, const char* key, int32_t (&out)[2]) {
  const CTndVariant* portrait = nullptr;
  const CTndVariant* landscape = nullptr;
  if (!ReadPair(definition, key, portrait, landscape)) return;
  out[0] = portrait->ToInt32();
  out[1] = landscape->ToInt32();
}

// Moves a child of a frame layout by its margins and sizes it by its layout
// size, so that later layout passes keep it there.
void PlaceInLayout(libvint::CDisplayObject& object, int32_t x, int32_t y) {
  libvint::CLayoutParams& params = *object.GetLayoutParams();
  if (params.m_leftMargin == x && params.m_topMargin == y) return;
  params.SetPixelMargins(x, y, 0, 0);
  params.m_changed = true;
  object.RequestLayout();
}

void SizeInLayout(libvint::CDisplayObject& object, int32_t width, int32_t height) {
  libvint::CLayoutParams& params = *object.GetLayoutParams();
  if (params.m_layoutWidth == width && params.m_layoutHeight == height) return;
  params.m_layoutWidth = width;
  params.m_layoutHeight = height;
  params.m_changed = true;
  object.RequestLayout();
}

// Where the object's layout puts its bottom edge in its parent; 0 unknown.
int32_t LaidOutBottom(const libvint::CDisplayObject* object) {
  const libvint::CLayoutParams* params = object ? object->GetLayoutParams() : nullptr;
  return params && params->m_layoutHeight > 0 ? params->m_topMargin + params->m_layoutHeight : 0;
}

// A net laid out, or to be laid out, with an area.
bool HasArea(libvint::CDisplayObject* net) {
  if (!net) return false;
  if (net->GetWidth() > 0 && net->GetHeight() > 0) return true;
  const libvint::CLayoutParams* params = net->GetLayoutParams();
  return params && params->m_layoutWidth > 0 && params->m_layoutHeight > 0;
}

}  // namespace

CTndPenaltyPromotionGame::CTndPenaltyPromotionGame() {
  SetPromoGameId(kGameId);
  SetBrandCode("morvikfr");
  SetDefinitionPath(kDefinitionPath);
  SetSoundsMutedSettingKey(kSoundsMutedSetting);
}

CTndPenaltyPromotionGame::~CTndPenaltyPromotionGame() { StopAmbientSound(); }

bool CTndPenaltyPromotionGame::CreateDataLogicProvider() {
  SetDataLogicProvider(std::make_unique<CTndPenaltyDataLogicProviderPromoXmpp>());
  return true;
}

bool CTndPenaltyPromotionGame::CreateDataStorage() {
  auto storage = std::make_unique<CTndPenaltyPromoGameDataStorage>();
  m_storage = storage.get();
  SetDataStorage(std::move(storage));
  return true;
}

void CTndPenaltyPromotionGame::LoadGameConfig() {
  if (!IsLoading()) return;
  CTndPokerPromotionGameBase::LoadGameConfig();
  const CTndVariant& definition = GetDefinition();
  m_idleAnimations.DeepCopyFrom(TndRecord::Member(definition, "goalie_idle_animations"));
  m_actionAnimations.DeepCopyFrom(TndRecord::Member(definition, "goalie_action_animations"));
  m_exclusions.DeepCopyFrom(TndRecord::Member(definition, "goalie_animations_exclusion"));
  m_missTweens.DeepCopyFrom(TndRecord::Member(definition, "ball_animation_loose_tweens"));
  m_goalTweens.DeepCopyFrom(TndRecord::Member(definition, "ball_animation_win_tweens"));
  m_whistleLengthMs = TndRecord::Int32Member(definition, "tandu_penalty_whistle_sound_length", 500);
  ReadFloatPair(definition, "designed_stage_min_fov", m_minFov);
  ReadFloatPair(definition, "designed_stage_max_fov", m_maxFov);
  ReadInt32Pair(definition, "desgned_stage_resize_background_yoffset", m_groupYOffset);
#ifndef NDEBUG
  // Forced outcomes are a developer's tool: a release build never asks the
  // server for one, whatever a definition in the user's cache says.
  const CTndVariant& debug = TndRecord::Member(definition, "game_debug_options");
  for (const TndVariantPtr& outcome : TndRecord::Elements(TndRecord::Member(debug, "forceOutcome"))) {
    if (outcome) m_forcedOutcomes.push_back(*outcome);
  }
#endif
  PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_START);
}

void CTndPenaltyPromotionGame::CreateMainContainer() {
  if (IsLoading()) SetState(kStateReady);
  CTndPokerPromotionGameBase::CreateMainContainer();
}

void CTndPenaltyPromotionGame::CreateGameStageUI(libvint::IStage* stage) {
  BindSceneObjects(stage);
  if (m_shotTimer || !stage) return;
  m_shotTimer = std::make_shared<libvint::CDisplayObject>();
  m_shotTimer->SetName("penaltyShotTimer");
  if (auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) root->AddChild(m_shotTimer);
}

void CTndPenaltyPromotionGame::CreateGameUI(libvint::IStage* layoutStage) {
  CTndPokerPromotionGameBase::CreateGameUI(layoutStage);
  m_startButton = Find(layoutStage, "penaltyButtonStart");
  auto ladder = std::make_shared<CTndPenaltyPrizeLadderCtrl>();
  ladder->SetDataStorage(m_storage);
  if (layoutStage && ladder->Create(layoutStage->FindObjectByNameShared("penaltyPrizeLadderView"), GetDefinition())) {
    m_ladder = ladder;
  }
}

void CTndPenaltyPromotionGame::CreateMessageBox(libvint::IStage* stage) {
  CTndPokerPromotionGameBase::CreateMessageBox(stage);
  BindWinShowObjects(stage);
}

void CTndPenaltyPromotionGame::BindSceneObjects(libvint::IStage* stage) {
  if (!stage) return;
  SScene& scene = m_scenes[stage];
  m_scene = &scene;
  if (scene.group) return;
  scene.group = Find(stage, "penaltyGameGroup");
  libvint::CDisplayObject* goalie = Find(stage, "goalie");
  if (dynamic_cast<tndpokerlib::CSpineAnimation*>(goalie)) scene.goalie = goalie;
  libvint::CDisplayObject* ball = Find(stage, "ball_animation");
  if (ball && ball->QueryKind(libvint::kQueryKindAnimation)) scene.ball = ball;
  scene.ballImage = Find(stage, "penaltyBall");
  scene.scene = dynamic_cast<libvint::C3DSceneDisplayObject*>(Find(stage, "3dscene"));
  scene.net = Find(stage, "image_net");
  for (const char* name : {"image_net", "goalie", "penaltyGoalZones"}) {
    if (libvint::CDisplayObject* part = Find(stage, name)) scene.goalParts.push_back(part);
  }
  for (int32_t n = 0;; ++n) {
    libvint::CDisplayObject* zone = Find(stage, TTndString<char>::Format("button_kick_zone%d", n));
    libvint::CDisplayObject* marker = Find(stage, TTndString<char>::Format("selected_kick_zone%d", n));
    if (zone) scene.zones.push_back(zone);
    if (marker) scene.markers.push_back(marker);
    if (!zone || !marker) break;
  }
}

void CTndPenaltyPromotionGame::BindWinShowObjects(libvint::IStage* stage) {
  if (!stage) return;
  SWinShow& show = m_winShows[stage];
  m_winShow = &show;
  if (show.container) return;
  show.container = Find(stage, "winshowContainer");
  show.fade = Find(stage, "ani_winshow_fade");
  show.rays = Find(stage, "ani_winshow_rays");
  show.goal = Find(stage, "ani_winshow_goal");
}

bool CTndPenaltyPromotionGame::EnterStarted() {
  if (!CTndPokerPromotionGameBase::EnterStarted()) return false;
  m_target = -1;
  return true;
}

bool CTndPenaltyPromotionGame::EnterReady() {
  const int32_t from = GetState();
  if (!CTndPokerPromotionGameBase::EnterReady()) return false;
  tndpokerlib::CTndPromoGameTierSelectorCtrl* selector = GetTierSelector();
  {
    CTndStageLock lock(GetLayoutStage());
    if (selector) selector->UpdateTiers(*m_storage);
  }
  const bool restorePending = m_storage->HasRestoreState();
  if (selector && selector->GetSelectedTier() < 0 && !restorePending) {
    ShowMessage(GetText("message.noAvailableTokens"),
                [this] { PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST); });
    return false;
  }
  if (restorePending) {
    HideInfoText();
    ShowMessage(GetText("message.unfinishedRound"), [this] { RestoreGameState(); });
    return false;
  }
  {
    CTndStageLock lock(GetLayoutStage());
    if (selector) {
      selector->SetEnabled(m_storage->GetNewPosition() == 0);
      selector->Show(true);
    }
    if (m_startButton) m_startButton->SetVisible(m_target >= 0);
    if (m_ladder) {
      if (!m_storage->CanContinue()) m_ladder->ClearMarks();
      m_ladder->Show(true);
    }
  }
  ShowInfoLangIdText(m_target >= 0 ? "penalty.message.status_startgameround" : "penalty.message.kickinfo", 0, false);
  if (from == kStateLoginOk && !HideInfoPopupSetting()) ShowInfoPopup(true);
  ShowReadyScene();
  PlayAmbientSound(m_storage->GetNewPosition(), false);
  if (m_storage->CanContinue()) SendSetRestoreState("idle");
  return true;
}

void CTndPenaltyPromotionGame::ShowReadyScene() {
  if (!m_scene) return;
  CTndStageLock lock(GetGameStage());
  if (auto* goalie = dynamic_cast<tndpokerlib::CSpineAnimation*>(m_scene->goalie)) {
    if (m_target < 0) {
      const TTndString<char> idle = TndDrawGoalieIdle(m_idleAnimations, GetRandomEngine());
      if (!idle.empty()) PlayGoalie(*goalie, idle, true);
    }
    goalie->SetVisible(true);
  }
  for (libvint::CDisplayObject* zone : m_scene->zones) zone->SetVisible(true);
  for (size_t n = 0; n < m_scene->markers.size(); ++n) {
    m_scene->markers[n]->SetVisible(static_cast<int32_t>(n) == m_target);
  }
  Rewind(m_scene->ball);
  if (m_scene->scene) m_scene->scene->SetVisible(true);
}

bool CTndPenaltyPromotionGame::EnterGameState(int32_t state) {
  switch (state) {
    case kStatePlaySent:
      return EnterWaitingForPlay();
    case kStatePlayOk:
      return EnterWhistle();
    case kStateAfterPlay:
      return EnterShot();
    case kStateWinShow:
      return EnterWinShow();
    default:
      return false;
  }
}

bool CTndPenaltyPromotionGame::EnterWaitingForPlay() {
  if (GetState() != kStateReady) return false;
  ShowInfoLangIdText("penalty.message.waitingPlayResponse", 0, true);
  if (m_scene) {
    CTndStageLock lock(GetGameStage());
    for (libvint::CDisplayObject* zone : m_scene->zones) zone->SetVisible(false);
  }
  {
    CTndStageLock lock(GetLayoutStage());
    if (m_startButton) m_startButton->SetVisible(false);
    if (GetTierSelector()) GetTierSelector()->SetEnabled(false);
  }
  ArmResponseTimer(true);
  return true;
}

bool CTndPenaltyPromotionGame::SendPlay() {
  if (!GetDataLogicProvider() || !GetTierSelector() || m_target < 0) return false;
  CTndVariant input;
  input.SetKey("gameId", GetGameId());
  input.SetKey("tier", CTndVariant(GetCurrentTier()));
  input.SetKey("target", CTndVariant(m_target));
  input.SetKey("restoreState", "play");
  SetState(kStatePlaySent);
  if (GetState() != kStatePlaySent) return false;
  if (GetDataLogicProvider()->Play(input)) return true;
  SetState(kStatePlayFailed);
  return false;
}

void CTndPenaltyPromotionGame::OnPlayReplyOk() { SetState(kStatePlayOk); }

bool CTndPenaltyPromotionGame::EnterWhistle() {
  const int32_t from = GetState();
  if (from != kStatePlaySent && !(from == kStateLoginOk && m_storage->HasRestoreState())) return false;
  ArmResponseTimer(false);
  HideInfoText();
  if (GetTierSelector()) {
    CTndStageLock lock(GetLayoutStage());
    GetTierSelector()->UpdateTiers(*m_storage);
  }
  PlaySound("tandu_penalty_whistle", false);
  ArmShotTimer(m_whistleLengthMs);
  PublishTokensAvailable();
  return true;
}

bool CTndPenaltyPromotionGame::EnterShot() {
  if (GetState() != kStatePlayOk) return false;
  if (m_scene) {
    CTndStageLock lock(GetGameStage());
    if (m_target >= 0 && static_cast<size_t>(m_target) < m_scene->markers.size()) {
      m_scene->markers[m_target]->SetVisible(false);
    }
    StartShotAnimations();
  }
  m_lastTarget = m_target;
  m_target = -1;
  return true;
}

void CTndPenaltyPromotionGame::StartShotAnimations() {
  const bool goal = m_storage->GetNewPosition() > 0;
  m_goalieZone = TndDrawGoalieZone(m_target, goal, m_exclusions, GetRandomEngine());
  m_goalieAction = TndRecord::Text(TndRecord::Element(m_actionAnimations, static_cast<size_t>(m_goalieZone)));
  const CTndVariant& tweens =
      ForOrientation(TndRecord::Element(goal ? m_goalTweens : m_missTweens, static_cast<size_t>(m_target)));
  libvint::IAnimation* ball = AnimationOf(m_scene->ball);
  auto* tweenBall = m_scene->ball ? dynamic_cast<libvint::ITweenAnimation*>(m_scene->ball) : nullptr;
  if (ball && tweenBall && TndRecord::IsArray(tweens)) {
    tweenBall->SetTweensVariant(m_scene->goalScale == 1.0f ? tweens : AimedAtGoal(tweens));
    ball->SetCurrentFrame(0);
    ball->SetPlaying(true);
  } else if (ball) {
    ball->SetCurrentFrame(0);
    ball->SetPlaying(true);
  }
  if (auto* goalie = dynamic_cast<tndpokerlib::CSpineAnimation*>(m_scene->goalie)) {
    PlayGoalie(*goalie, m_goalieAction, false);
  }
  m_showWinDelayArmed = false;
  const char* delayKey = goal ? "goal_showwin_animation_delay_target%d" : "tandu_penalty_miss_sound_delay_target%d";
  const CTndVariant* delay =
      TndRecord::MemberPointer(GetDefinition(), TTndString<char>::Format(delayKey, m_target).c_str());
  if (!delay) return;
  m_showWinDelayArmed = goal;
  ArmShotTimer(delay->ToInt32());
}

bool CTndPenaltyPromotionGame::EnterWinShow() {
  if (GetState() != kStateAfterPlay) return false;
  if (m_winShow) {
    CTndStageLock lock(GetAuxStage());
    Restart(m_winShow->rays);
    Restart(m_winShow->goal);
    Restart(m_winShow->fade);
    if (m_winShow->container) m_winShow->container->SetVisible(true);
  }
  if (m_ladder) m_ladder->MarkLevel(m_storage->GetNewPosition(), true);
  return true;
}

void CTndPenaltyPromotionGame::ShowPrizeMessage(bool won) {
  const TTndString<char>& first = m_storage->GetAvailablePrizeFirstLine();
  const TTndString<char>& second = m_storage->GetAvailablePrizeSecondLine();
  if (!won && first.empty() && second.empty()) {
    SetState(kStateReady);
    return;
  }
  const TTndString<char> prize =
      second.empty() ? first : TTndString<char>::Format("%s %s", first.c_str(), second.c_str());
  TTndString<char> text;
  if (won) {
    text = TTndString<char>::Format("%s\n%s", GetText("penalty.message.youWin").c_str(), prize.c_str());
  } else {
    // The prize is the server's text: it fills the placeholder, never a format.
    text = GetText("penalty.message.consolidationPrize");
    const size_t at = text.find("{0}");
    if (at != TTndString<char>::npos) text.replace(at, 3, prize);
  }
  ShowMessage(text, [this] { SetState(kStateReady); });
}

bool CTndPenaltyPromotionGame::RestoreGameState() {
  if (!m_storage->HasRestoreState()) return false;
  const TTndString<char> restoreState = m_storage->GetRestoreStateText();
  const int32_t tier = m_storage->GetRestoreTier();
  m_storage->SetSelectedTier(tier);
  m_target = m_storage->GetTarget();
  int32_t marked = m_storage->GetNewPosition();
  if (m_storage->IsWin() && restoreState != "idle" && marked > 0) --marked;
  {
    CTndStageLock lock(GetLayoutStage());
    if (GetTierSelector()) GetTierSelector()->SelectTier(tier, false, true);
    if (m_ladder) {
      m_ladder->ClearMarks();
      m_ladder->Show(true);
      m_ladder->MarkLevelsUpTo(marked);
    }
  }
  if (restoreState == "play") {
    RestorePlayScene();
    SetState(kStatePlayOk);
  } else {
    m_target = -1;
    m_storage->ClearRestoreState();
    SetState(kStateReady);
  }
  m_storage->ClearRestoreState();
  PlayAmbientSound(m_storage->GetNewPosition(), false);
  return true;
}

void CTndPenaltyPromotionGame::RestorePlayScene() {
  if (m_target < 0 || m_target >= kPenaltyZoneCount) m_target = 0;
  if (!m_scene) return;
  CTndStageLock lock(GetGameStage());
  for (libvint::CDisplayObject* zone : m_scene->zones) zone->SetVisible(false);
  for (size_t n = 0; n < m_scene->markers.size(); ++n) {
    m_scene->markers[n]->SetVisible(static_cast<int32_t>(n) == m_target);
  }
  Rewind(m_scene->ball);
  if (m_scene->scene) m_scene->scene->SetVisible(true);
}

int32_t CTndPenaltyPromotionGame::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard lock(GetModuleMutex());
  if (CTndPokerPromotionGameBase::OnMessage(sender, id, data) == 0) return 0;
  if (IsLoading() && id != tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED) return -1;
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      // Every module sees the settings' change: the game answers unhandled.
      if (!sender) OnSettingsChanged(data);
      return -1;
    case kWmLButtonUp:
      return OnClick(sender);
    case kWmTimer:
      if (!sender || sender != m_shotTimer.get()) return -1;
      OnShotTimer();
      return 0;
    case libvint::VRM_LIBVINT_ANIMATION_COMPLETE:
      return OnAnimationComplete(sender);
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED:
      m_storage->SetSelectedTier(data.ToInt32());
      if (m_ladder) m_ladder->UpdatePrizeTexts();
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_STEP_112200:
      ShowInfoPopup(false);
      return 0;
    case VRM_TNDPOKERLIB_PENALTY_INFO_POPUP_HIDDEN:
      OnInfoPopupHidden();
      return 0;
    default:
      return -1;
  }
}

int32_t CTndPenaltyPromotionGame::OnClick(libvint::IDisplayObject* sender) {
  if (!sender) return -1;
  if (IsOneOf(sender, m_startButton)) {
    if (GetState() != kStateReady) return 0;
    PlaySound("click", false);
    SendPlay();
    return 0;
  }
  if (!m_scene || GetState() != kStateReady) return -1;
  for (size_t n = 0; n < m_scene->zones.size(); ++n) {
    if (!IsOneOf(sender, m_scene->zones[n])) continue;
    m_target = static_cast<int32_t>(n);
    SetState(kStateReady);
    return 0;
  }
  return -1;
}

void CTndPenaltyPromotionGame::OnShotTimer() {
  if (m_shotTimer) m_shotTimer->SetTimer(0, false);
  if (GetState() == kStatePlayOk) {
    SetState(kStateAfterPlay);
    return;
  }
  if (GetState() != kStateAfterPlay) return;
  if (m_storage->GetNewPosition() <= 0) {
    PlaySound("tandu_penalty_miss_delayed", false);
    return;
  }
  PlaySound("tandu_penalty_goal", false);
  SetState(kStateWinShow);
}

int32_t CTndPenaltyPromotionGame::OnAnimationComplete(libvint::IDisplayObject* sender) {
  if (m_scene && IsOneOf(sender, m_scene->ball) && GetState() == kStateAfterPlay) {
    if (m_storage->GetNewPosition() > 0) {
      if (m_showWinDelayArmed) return 0;
      PlaySound("tandu_penalty_goal", false);
      SetState(kStateWinShow);
      return 0;
    }
    PlaySound("tandu_penalty_miss", false);
    if (auto* goalie = dynamic_cast<tndpokerlib::CSpineAnimation*>(m_scene->goalie)) goalie->SetVisible(true);
    const bool kept = m_storage->GetReachedPosition() > 0;
    if (kept) ShowPrizeMessage(false);
    SendFinishGame(CTndVariant());
    if (!kept) SetState(kStateReady);
    return 0;
  }
  if (m_winShow && IsOneOf(sender, m_winShow->fade) && GetState() == kStateWinShow) {
    {
      CTndStageLock lock(GetAuxStage());
      m_winShow->fade->SetVisible(false);
      if (libvint::IAnimation* rays = AnimationOf(m_winShow->rays)) rays->SetPlaying(false);
      if (m_winShow->container) m_winShow->container->SetVisible(false);
    }
    if (m_storage->IsGameEnded()) {
      ShowPrizeMessage(true);
      SendFinishGame(CTndVariant());
    } else {
      SetState(kStateReady);
    }
    return 0;
  }
  return -1;
}

void CTndPenaltyPromotionGame::ShowInfoPopup(bool firstTime) {
  libvint::IStage* layout = GetLayoutStage();
  if (!m_infoPopup && layout) {
    auto popup = std::make_shared<CTndPenaltyGameInfoPopup>();
    CTndStageLock lock(layout);
    if (popup->Create(layout->FindObjectByNameShared("penaltyGameInfoPopup"), GetDefinition())) {
      m_infoPopup = popup;
      if (libvint::IWindow* window = GetWindow()) window->AddMessageCallback(m_infoPopup);
    }
  }
  if (!m_infoPopup) return;
  m_infoPopup->SetCheckBoxOffered(firstTime);
  m_infoPopup->Show(true);
}

void CTndPenaltyPromotionGame::OnInfoPopupHidden() {
  if (!m_infoPopup || !m_infoPopup->IsCheckBoxOffered()) return;
  const auto services = tndpokerlib::TndGetPokerServiceContainer();
  auto* settings = services ? tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
                                  services->GetDataStore(), tndpokerlib::kUserSettingsTableGuid)
                            : nullptr;
  if (settings) settings->SetValue(kHideInfoPopupSetting, CTndVariant(m_infoPopup->IsCheckBoxChecked()));
}

bool CTndPenaltyPromotionGame::HideInfoPopupSetting() {
  const auto services = tndpokerlib::TndGetPokerServiceContainer();
  auto* settings = services ? tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
                                  services->GetDataStore(), tndpokerlib::kUserSettingsTableGuid)
                            : nullptr;
  CTndVariant value;
  return settings && settings->GetValue(kHideInfoPopupSetting, value) && value.ToBool();
}

void CTndPenaltyPromotionGame::ArmShotTimer(int32_t delayMs) {
  if (m_shotTimer) m_shotTimer->SetTimer(delayMs > 0 ? delayMs : 1, false);
}

void CTndPenaltyPromotionGame::ShowMessage(const TTndString<char>& text, std::function<void()> onClosed) {
  tndpokerlib::CTndFullScreenMsgBox* box = GetMessageBox();
  if (!box) {
    onClosed();
    return;
  }
  CTndStageLock lock(GetAuxStage());
  box->ShowMessage(text, 1, "", [onClosed = std::move(onClosed)](int32_t, const CTndVariant&) { onClosed(); });
}

void CTndPenaltyPromotionGame::PlayAmbientSound(int32_t level, bool force) {
  if (AreSoundsMuted() || (level == m_ambientLevel && !force)) return;
  const int64_t handle = PlaySound(TTndString<char>::Format("tandu_penalty_ambient%d", level), true);
  if (handle > 0) {
    StopAmbientSound();
    m_ambientSound = handle;
  } else if (m_ambientSound <= 0) {
    m_ambientSound = PlaySound("tandu_penalty_ambient", true);
  }
  m_ambientLevel = level;
}

void CTndPenaltyPromotionGame::StopAmbientSound() {
  if (m_ambientSound <= 0) return;
  StopSound(m_ambientSound);
  m_ambientSound = -1;
}

void CTndPenaltyPromotionGame::OnSettingsChanged(const CTndVariant& changed) {
  const CTndVariant* muted = TndRecord::MemberPointer(changed, kSoundsMutedSetting);
  if (!muted) return;
  if (muted->ToBool()) {
    StopAmbientSound();
    return;
  }
  PlayAmbientSound(m_storage->GetNewPosition(), true);
}

void CTndPenaltyPromotionGame::SetActive(bool active) {
  CTndPokerPromotionGameBase::SetActive(active);
  const std::lock_guard lock(GetModuleMutex());
  libvint::ISoundsManager* mixer = libvint::CBoss::GetInstance()->GetSoundsManager();
  if (m_ambientSound <= 0 || !mixer) return;
  if (!active) {
    mixer->Pause(m_ambientSound);
    return;
  }
  mixer->Resume(m_ambientSound);
  // A loop started while the game was hidden plays silent.
  tndpokerlib::CTndPokerSoundsManager* sounds = nullptr;
  if (tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerSoundsManagerGuid, &sounds)) {
    sounds->SetSoundVolume(m_ambientSound, 1.0f);
  }
}

tndpokerlib::CTndPromoGameStageFit::SFit CTndPenaltyPromotionGame::LayoutGameStage(const libvint::SRect& viewport) {
  const tndpokerlib::CTndPromoGameStageFit::SFit fit = CTndPokerPromotionGameBase::LayoutGameStage(viewport);
  if (fit.laidOut) LayoutScene();
  return fit;
}

void CTndPenaltyPromotionGame::LayoutScene() {
  const int32_t orientation = GetDeviceOrientation();
  const bool landscape = orientation == kLandscape || !GetPortraitStage();
  libvint::IStage* stage = landscape ? GetLandscapeStage() : GetPortraitStage();
  const auto found = m_scenes.find(stage);
  if (!stage || found == m_scenes.end()) return;
  SScene& scene = found->second;
  const size_t side = landscape ? 1 : 0;
  const SDesignedViewport designed = GetDesignedViewport(landscape ? kLandscape : orientation);
  SPenaltyStageLayoutInput input;
  // The layout stage's controls are read under its own lock first: the two
  // stages' locks are never held together here.
  input.coveredFromY = InfobarTopOnGameStage(stage);
  SideControlsReach(input.takenLeft, input.takenRight);
  // The render thread lays the game stage out under its lock.
  CTndStageLock lock(stage);
  const libvint::SSize size = stage->GetStageObjectSize();
  input.landscape = landscape;
  input.stageWidth = size.width;
  input.stageHeight = size.height;
  input.designedWidth = designed.width;
  input.designedHeight = designed.height;
  input.extendedHeight = designed.extendedHeight;
  input.extendedWidth = designed.extendedWidth;
  input.minFov = m_minFov[side];
  input.maxFov = m_maxFov[side];
  input.backgroundYOffset = static_cast<float>(m_groupYOffset[side]);
  input.hasNet = scene.scene && HasArea(scene.net);
  input.ballBottom = LaidOutBottom(scene.ballImage);
  const libvint::CLayoutParams* goal = scene.net ? scene.net->GetLayoutParams() : nullptr;
  input.goalTop = goal ? goal->m_topMargin : 0;
  const libvint::SRect viewport = stage->GetViewportRect();
  input.viewportWidth = viewport.right - viewport.left;
  input.goalLeft = goal ? goal->m_leftMargin : 0;
  input.goalWidth = goal ? goal->m_layoutWidth : 0;
  const SPenaltyStageLayout layout = TndLayoutPenaltyStage(input);
  if (scene.group) PlaceInLayout(*scene.group, layout.groupX, layout.groupY);
  scene.goalScale = layout.goalScale;
  for (libvint::CDisplayObject* part : scene.goalParts) part->SetScale(layout.goalScale);
  if (!layout.sizeScene) return;
  SizeInLayout(*scene.scene, layout.sceneWidth, layout.sceneHeight);
  scene.scene->SetFieldOfView(layout.fieldOfView);
}

int32_t CTndPenaltyPromotionGame::InfobarTopOnGameStage(libvint::IStage* gameStage) {
  libvint::IStage* layoutStage = GetLayoutStage();
  if (gameStage == nullptr || layoutStage == nullptr) return 0;
  int32_t covered = 0;
  {
    CTndStageLock lock(layoutStage);
    const libvint::CDisplayObject* bar = Find(layoutStage, "promogameInfobarCtrl");
    const libvint::CLayoutParams* params = bar ? bar->GetLayoutParams() : nullptr;
    if (params == nullptr || params->m_layoutHeight <= 0) return 0;
    covered = params->m_layoutHeight + params->m_bottomMargin;
  }
  // Both stages share the viewport; the layout stage is laid out in its
  // pixels, the game stage in its own units.
  const libvint::SRect viewport = gameStage->GetViewportRect();
  const int32_t viewportHeight = viewport.bottom - viewport.top;
  const int32_t stageHeight = gameStage->GetStageObjectSize().height;
  if (viewportHeight <= 0 || stageHeight <= 0) return 0;
  const int64_t top = viewportHeight - covered;
  if (top <= 0) return 0;
  return static_cast<int32_t>(top * stageHeight / viewportHeight);
}

void CTndPenaltyPromotionGame::SideControlsReach(int32_t& left, int32_t& right) {
  left = 0;
  right = 0;
  libvint::IStage* layoutStage = GetLayoutStage();
  if (layoutStage == nullptr) return;
  CTndStageLock lock(layoutStage);
  // The tier buttons keep to the left edge, the ladder to the right one.
  const auto reach = [&](const char* name, bool fromLeft) {
    const libvint::CDisplayObject* object = Find(layoutStage, name);
    const libvint::CLayoutParams* params = object ? object->GetLayoutParams() : nullptr;
    if (params == nullptr || params->m_layoutWidth <= 0) return 0;
    return params->m_layoutWidth + (fromLeft ? params->m_leftMargin : params->m_rightMargin);
  };
  left = reach("promogameTierSelector", true);
  right = reach("penaltyPrizeLadderView", false);
}

CTndVariant CTndPenaltyPromotionGame::AimedAtGoal(const CTndVariant& tweens) const {
  CTndVariant aimed;
  aimed.DeepCopyFrom(tweens);
  const libvint::CLayoutParams* goal = m_scene->net ? m_scene->net->GetLayoutParams() : nullptr;
  const libvint::CLayoutParams* ball = m_scene->ballImage ? m_scene->ballImage->GetLayoutParams() : nullptr;
  if (goal == nullptr || ball == nullptr) return aimed;
  // The goal's parts scale about its bottom middle, on the goal line; a key
  // names the ball's top-left corner, and the ball keeps its size.
  const float pivotX = static_cast<float>(goal->m_leftMargin) + static_cast<float>(goal->m_layoutWidth) / 2.0f;
  const float pivotY = static_cast<float>(goal->m_topMargin + goal->m_layoutHeight);
  const float halfX = static_cast<float>(ball->m_layoutWidth) / 2.0f;
  const float halfY = static_cast<float>(ball->m_layoutHeight) / 2.0f;
  const float scale = m_scene->goalScale;
  const auto toward = [scale](float at, float pivot, float half) {
    return static_cast<int32_t>(std::lround(pivot + scale * (at + half - pivot) - half));
  };
  const TndVariantVector& keys = TndRecord::Elements(aimed);
  // The first key is the spot, which stays.
  for (size_t n = 1; n < keys.size(); ++n) {
    if (!keys[n]) continue;
    CTndVariant& key = *keys[n];
    if (const CTndVariant* x = TndRecord::MemberPointer(key, "x")) key.SetKey("x", toward(x->ToFloat(), pivotX, halfX));
    if (const CTndVariant* y = TndRecord::MemberPointer(key, "y")) key.SetKey("y", toward(y->ToFloat(), pivotY, halfY));
  }
  return aimed;
}

libvint::IGameModule* TndCreatePenaltyGameModule() { return new CTndPenaltyPromotionGame(); }

}  // namespace tandu_penalty

#include "tndpokerlib/promogames/tridora21/tridora21_promotion_game.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/animation/tween.h"
#include "libvint/core/application.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/poker_service_container.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"
#include "tndpokerlib/promogames/tridora21/tridora21_promo_game_data_storage.h"
#include "tndpokerlib/promogames/tridora21/tridora21_wheel_view.h"
#include "tndpokerlib/promogames/tridora21_data_logic_provider_promo_xmpp.h"
#include "tndpokerlib/promotions/views/promo_game_info_popup.h"
#include "tndpokerlib/query_poker_service.h"

namespace tandu_tridora21 {

namespace {

using tndpokerlib::CTndStageLock;

constexpr uint32_t kWmTimer = 275;
constexpr uint32_t kWmLButtonUp = 514;

float FrameRate() {
  libvint::CApp* app = libvint::CApp::GetCurrent();
  return app != nullptr ? static_cast<float>(app->GetFrameRate()) : 0.0f;
}

// A colour as 0xRRGGBB, a number or a decimal string; -1 for anything else.
int64_t ReadColour(const CTndVariant* value) {
  int64_t colour = -1;
  if (!value || TndRecord::ReadNumber(value, colour) != TndRecord::ENumberRead::FOUND) return -1;
  return colour >= 0 && colour <= 0xFFFFFFFFll ? colour : -1;
}

void Rewind(const STridora21AnimatedObject& part) {
  if (!part.animation) return;
  part.animation->SetPlaying(false);
  part.animation->SetCurrentFrame(0);
}

void Play(const STridora21AnimatedObject& part) {
  if (!part.animation) return;
  part.animation->SetPlaying(false);
  part.animation->SetCurrentFrame(0);
  part.animation->SetPlaying(true);
}

void ToLastFrame(const STridora21AnimatedObject& part) {
  if (!part.animation) return;
  part.animation->SetPlaying(false);
  part.animation->SetCurrentFrame(std::max(part.animation->GetFrameCount(), 0));
}

void SetTweens(const STridora21AnimatedObject& part, const TndVariantVector& program) {
  if (part.tween) part.tween->SetTweens(program);
}

void SetTweens(const STridora21AnimatedObject& part, const CTndVariant* program) {
  if (part.tween && program && TndRecord::IsArray(*program)) part.tween->SetTweensVariant(*program);
}

void SetImageAlpha(const STridora21AnimatedObject& part, float alpha) {
  if (part.image) part.image->SetAlpha(alpha);
}

void SetImageTexture(const STridora21AnimatedObject& part, const TTndString<char>& texture) {
  if (part.image && !texture.empty()) part.image->SetTextureByName(texture);
}

void SetPrizeLine(const STridora21AnimatedObject& part, const TTndString<char>& text, int64_t colour) {
  if (!part.text) return;
  part.text->SetText(text);
  if (colour >= 0) part.text->SetTextColor(static_cast<uint32_t>(colour) | 0xFF000000u);
  part.text->SetAlpha(1.0f);
  part.text->SetVisible(true);
}

void SetPrizeColour(const STridora21AnimatedObject& part, int64_t colour) {
  if (part.text && colour >= 0) part.text->SetTextColor(static_cast<uint32_t>(colour) | 0xFF000000u);
}

// The running lights back to one forward pass, stopped.
void ResetRunningLights(STridora21Sector& sector) {
  for (STridora21AnimatedObject* light : {&sector.runningLight, &sector.secondRunningLight}) {
    Rewind(*light);
    if (light->animation) light->animation->SetRepeatCount(1);
    if (light->tween) light->tween->SetPlayingBackward(false);
  }
}

// Keeps where the animation is, and stops it there.
STridora21SavedAnimation SaveAndStop(const STridora21AnimatedObject& part) {
  STridora21SavedAnimation saved;
  if (!part.animation) return saved;
  saved.playing = part.animation->IsPlaying();
  saved.frame = part.animation->GetCurrentFrame();
  part.animation->SetPlaying(false);
  return saved;
}

void Resume(const STridora21AnimatedObject& part, const STridora21SavedAnimation& saved) {
  if (!part.animation) return;
  part.animation->SetPlaying(false);
  part.animation->SetCurrentFrame(saved.frame);
  part.animation->SetPlaying(saved.playing);
}

// What a spin and a level-up animate of a sector.
std::array<const STridora21AnimatedObject*, 8> AnimatedParts(const STridora21Sector& sector) {
  return {&sector.highlight,    &sector.bottomEdge,         &sector.leftEdge, &sector.rightEdge,
          &sector.runningLight, &sector.secondRunningLight, &sector.bigLine,  &sector.smallLine};
}

void SetVisible(libvint::CDisplayObject* object, bool visible) {
  if (object) object->SetVisible(visible);
}

// The prize's first line and the rest, split at the first line break.
void SplitPrize(const TTndString<char>& text, TTndString<char>& big, TTndString<char>& small) {
  CTridora21PromoGameDataStorage::SplitPrizeText(text, big, small);
}

}  // namespace

CTridora21PromotionGame::CTridora21PromotionGame() {
  SetPromoGameId(kGameId);
  SetBrandCode("morvikfr");
  SetDefinitionPath(kDefinitionPath);
  SetSoundsMutedSettingKey("tridora21SoundsMuted");
}

CTridora21PromotionGame::~CTridora21PromotionGame() { ReleaseWheelViews(); }

bool CTridora21PromotionGame::CreateDataLogicProvider() {
  SetDataLogicProvider(std::make_unique<CTridora21DataLogicProviderPromoXmpp>());
  return true;
}

bool CTridora21PromotionGame::CreateDataStorage() {
  auto storage = std::make_unique<CTridora21PromoGameDataStorage>();
  m_storage = storage.get();
  SetDataStorage(std::move(storage));
  return true;
}

void CTridora21PromotionGame::LoadGameConfig() {
  if (!IsLoading()) return;
  CTndPokerPromotionGameBase::LoadGameConfig();
  const CTndVariant& definition = GetDefinition();
  m_prizeRegularColours.DeepCopyFrom(TndRecord::Member(definition, "tierPrizeTextRegularColors"));
  m_prizeWinColours.DeepCopyFrom(TndRecord::Member(definition, "tierPrizeTextWinColors"));
  m_highlightTextures.DeepCopyFrom(TndRecord::Member(definition, "tierSectorHighlightTextures"));
  m_edgesTextures.DeepCopyFrom(TndRecord::Member(definition, "tierSectorEdgesHighlightTextures"));
  m_coverTextures.DeepCopyFrom(TndRecord::Member(definition, "tierSectorCenterCoverTextures"));
  m_spiralPrefixes.DeepCopyFrom(TndRecord::Member(definition, "tierSectorWinSpiralTextureSlicesPrefix"));
  int64_t noWin = m_noWinTimeMs;
  if (TndRecord::ReadNumberMember(definition, "timeShowNoWinSector", noWin) == TndRecord::ENumberRead::FOUND) {
    // A pause of a minute at most: a faulty definition never stalls the round.
    m_noWinTimeMs = std::clamp<int64_t>(noWin, 1, 60000);
  }
  double stagger = m_levelUpStaggerMs;
  if (TndRecord::ReadNumberMember(definition, "timeDiffLevelUpSectorAnimationStart", stagger) ==
      TndRecord::ENumberRead::FOUND) {
    m_levelUpStaggerMs = static_cast<float>(std::clamp(stagger, 0.0, 10000.0));
  }
  m_tuning = STridora21SpinTuning::Read(definition, FrameRate());
#ifndef NDEBUG
  // Forced outcomes are a developer's tool, never asked for by a release build.
  const CTndVariant& debug = TndRecord::Member(definition, "game_debug_options");
  if (const CTndVariant* forced = TndRecord::MemberPointer(debug, "forceOutcome")) {
    m_forcedOutcomes.clear();
    for (const TndVariantPtr& outcome : TndRecord::Elements(*forced)) {
      if (outcome) m_forcedOutcomes.push_back(*outcome);
    }
  }
#endif
  PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_START);
}

void CTridora21PromotionGame::CreateMainContainer() {
  if (IsLoading()) SetState(kStateReady);
  CTndPokerPromotionGameBase::CreateMainContainer();
}

void CTridora21PromotionGame::CreateGameStageUI(libvint::IStage* stage) {
  CreateWheelView(stage);
  if (m_gameTimer || !stage) return;
  m_gameTimer = std::make_shared<libvint::CDisplayObject>();
  m_gameTimer->SetName("tridora21GameTimer");
  if (auto* root = dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject())) root->AddChild(m_gameTimer);
}

void CTridora21PromotionGame::CreateGameUI(libvint::IStage* layoutStage) {
  CTndPokerPromotionGameBase::CreateGameUI(layoutStage);
  BindSpinButton(layoutStage);
}

void CTridora21PromotionGame::CreateWheelView(libvint::IStage* stage) {
  if (!stage) return;
  std::unique_ptr<CTridora21WheelView>& view = m_views[stage];
  if (!view) view = std::make_unique<CTridora21WheelView>();
  if (!view->IsBound()) view->Bind(stage, Program("defSectorWinSpiralAnimation"));
  m_view = view.get();
}

void CTridora21PromotionGame::BindSpinButton(libvint::IStage* stage) {
  if (!stage) return;
  auto found = m_spinButtons.find(stage);
  if (found == m_spinButtons.end()) {
    found = m_spinButtons
                .emplace(stage, dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("tridora21ButtonSpin")))
                .first;
  }
  m_spinButton = found->second;
}

void CTridora21PromotionGame::ReleaseWheelViews() {
  StopAmbientSound();
  StopSpinSounds();
  m_landingWatch = m_spiralWatch = m_levelUpWatch = nullptr;
  m_view = nullptr;
  m_views.clear();
  m_spinButton = nullptr;
  m_spinButtons.clear();
}

// The definition's entry; of a pair of arrays, the one of the orientation
// ([portrait, landscape]).
const CTndVariant* CTridora21PromotionGame::Program(const char* name) {
  const CTndVariant* entry = TndRecord::MemberPointer(GetDefinition(), name);
  if (!entry || !TndRecord::IsArray(*entry)) return entry;
  const TndVariantVector& pair = TndRecord::Elements(*entry);
  if (pair.size() != 2 || !pair[0] || !pair[1] || !TndRecord::IsArray(*pair[0]) || !TndRecord::IsArray(*pair[1])) {
    return entry;
  }
  return GetDeviceOrientation() == kOrientationPortrait ? pair[0].get() : pair[1].get();
}

TTndString<char> CTridora21PromotionGame::TierTexture(const CTndVariant& list, int32_t tier) const {
  if (tier < 0) return {};
  return TndRecord::Text(TndRecord::Element(list, static_cast<size_t>(tier)));
}

int64_t CTridora21PromotionGame::TierColour(const CTndVariant& list, int32_t tier) const {
  if (tier < 0 || !TndRecord::IsArray(list)) return -1;
  const TndVariantVector& colours = TndRecord::Elements(list);
  return static_cast<size_t>(tier) < colours.size() ? ReadColour(colours[static_cast<size_t>(tier)].get()) : -1;
}

bool CTridora21PromotionGame::EnterReady() {
  const int32_t from = GetState();
  if (!CTndPokerPromotionGameBase::EnterReady()) return false;
  ResetRoundVariables();
  if (m_storage->HasRoundToRestore()) {
    HideInfoText();
    ShowMessage(GetText("message.unfinishedRound"), [this] { RestoreGameState(); });
    return false;
  }
  tndpokerlib::CTndPromoGameTierSelectorCtrl* selector = GetTierSelector();
  {
    CTndStageLock lock(GetLayoutStage());
    if (selector) selector->UpdateTiers(*m_storage);
  }
  if (!selector || selector->GetSelectedTier() < 0) {
    ShowMessage(GetText("message.noAvailableTokens"),
                [this] { PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_GAME_EXIT_REQUEST); });
    return false;
  }
  {
    CTndStageLock lock(GetLayoutStage());
    selector->SetEnabled(true);
    selector->Show(true);
    if (m_spinButton) m_spinButton->SetVisible(true);
  }
  if (from == kStateLoginOk && !HideInfoPopupSetting()) ShowInfoPopup(true);
  SetTier(selector->GetSelectedTier(), true);
  StartAmbientSound();
  return true;
}

void CTridora21PromotionGame::ResetRoundVariables() {
  m_spinCounter = 0;
  m_draws = STridora21SpinDraws{};
  m_landingWatch = m_spiralWatch = m_levelUpWatch = nullptr;
}

bool CTridora21PromotionGame::EnterGameState(int32_t state) {
  switch (state) {
    case kStatePlaySent:
      return EnterPlaying();
    case kStatePlayOk:
      return EnterPlayAccepted();
    case kStateAfterPlay:
      return EnterSpinning();
    case kStateLanding:
      return EnterLanding();
    case kStatePrizeShow:
      return EnterPrizeShow();
    case kStateTicketShow:
      return EnterTicketShow();
    default:
      return false;
  }
}

bool CTridora21PromotionGame::SendPlay() {
  if (!GetDataLogicProvider() || !GetTierSelector()) return false;
  CTndVariant input;
  input.SetKey("gameId", GetGameId());
  input.SetKey("tier", CTndVariant(GetCurrentTier()));
  input.SetKey("restoreState", TTndString<char>::Format("spin%d", m_spinCounter));
  SetState(kStatePlaySent);
  if (GetState() != kStatePlaySent) return false;
  if (GetDataLogicProvider()->Play(input)) return true;
  SetState(kStatePlayFailed);
  return false;
}

bool CTridora21PromotionGame::EnterPlaying() {
  if (GetState() != kStateReady) return false;
  {
    CTndStageLock lock(GetLayoutStage());
    if (m_spinButton) m_spinButton->SetVisible(false);
    if (GetTierSelector()) GetTierSelector()->Show(false);
  }
  ArmResponseTimer(true);
  return true;
}

bool CTridora21PromotionGame::IsRoundPlayable(int32_t restoredSpins) {
  const int32_t queued = m_storage->GetQueuedResultCount();
  if (queued <= 0 || restoredSpins < 0 || restoredSpins >= queued) return false;
  for (int32_t n = 0; n < queued; ++n) {
    const int32_t sector = m_storage->GetQueuedResultAt(n);
    if (sector < 0 || sector >= kSectorCount) return false;
  }
  const int32_t tier = m_storage->GetRoundTier();
  return tier >= 0 && tier < m_storage->GetTierCount();
}

void CTridora21PromotionGame::OnPlayReplyOk() {
  if (!IsRoundPlayable(0)) {
    SetState(kStatePlayFailed);
    return;
  }
  SetState(kStatePlayOk);
  SetState(kStateAfterPlay);
}

bool CTridora21PromotionGame::EnterPlayFailed() {
  if (GetState() == kStatePlaySent) return CTndPokerPromotionGameBase::EnterPlayFailed();
  // A round to restore that the wheel cannot show is refused like a play.
  if (GetState() != kStateLoginOk || !m_storage->HasRoundToRestore()) return false;
  ShowMessage(GetText("message.error.technical"), [this] { OnErrorBoxClosed(0, CTndVariant()); });
  return true;
}

bool CTridora21PromotionGame::EnterPlayAccepted() {
  const int32_t from = GetState();
  if (from != kStatePlaySent && !(from == kStateLoginOk && m_storage->HasRoundToRestore())) return false;
  ArmResponseTimer(false);
  if (GetTierSelector()) {
    CTndStageLock lock(GetLayoutStage());
    GetTierSelector()->UpdateTiers(*m_storage);
  }
  PublishTokensAvailable();
  return true;
}

bool CTridora21PromotionGame::EnterSpinning() {
  const int32_t from = GetState();
  if (from != kStatePlayOk && from != kStatePrizeShow) return false;
  if (m_storage->PeekResult() < 0) return false;
  BuildSpin(true, false);
  if (m_spinCounter > 0) SendSetRestoreState(TTndString<char>::Format("spin%d", m_spinCounter));
  return true;
}

bool CTridora21PromotionGame::EnterLanding() {
  const int32_t from = GetState();
  if (from != kStateAfterPlay && !(from == kStateLoginOk && m_storage->HasRoundToRestore())) return false;
  CTndStageLock lock(GetGameStage());
  ShowLanding(true, false);
  return true;
}

bool CTridora21PromotionGame::EnterPrizeShow() {
  const int32_t from = GetState();
  if (from != kStateLanding && !(from == kStateLoginOk && m_storage->HasRoundToRestore())) return false;
  const int32_t landing = m_storage->PeekResult();
  if (landing < 0) return false;
  {
    CTndStageLock lock(GetGameStage());
    STridora21Sector* sector = m_view ? m_view->GetSector(landing) : nullptr;
    if (m_storage->GetQueuedResultCount() == 1) {
      if (!m_storage->GetPrizeFirstLine().empty() && sector && sector->ticket.object) {
        sector->ticket.object->SetVisible(true);
        Play(sector->ticket);
        PlaySound("tandu_tridora21_win_presentation_low", false);
      } else {
        // No prize, or no ticket to show it on: the pause, then the round ends.
        ArmGameTimer(m_noWinTimeMs);
      }
    } else {
      if (m_view && m_view->GetWinSpiral()) m_view->GetWinSpiral()->RemoveFromParent();
      LevelUp(m_currentTier + 1, true);
    }
  }
  SendSetRestoreState(TTndString<char>::Format("winshow%d", m_spinCounter));
  return true;
}

bool CTridora21PromotionGame::EnterTicketShow() {
  const int32_t from = GetState();
  if (from != kStatePrizeShow && !(from == kStateLoginOk && m_storage->HasRoundToRestore())) return false;
  CTndStageLock lock(GetGameStage());
  ShowTicket(true);
  return true;
}

void CTridora21PromotionGame::ShowTicket(bool animate) {
  if (!m_view) return;
  if (libvint::CTextField* big = m_view->GetTicketBig()) big->SetText(m_storage->GetPrizeFirstLine());
  if (libvint::CTextField* small = m_view->GetTicketSmall()) small->SetText(m_storage->GetPrizeRest());
  STridora21AnimatedObject& text = m_view->GetTicketText();
  if (!text.object) {
    // Nothing to watch: the round ends without the ticket's text.
    ArmGameTimer(1);
    return;
  }
  text.object->SetVisible(true);
  if (animate) {
    Play(text);
  } else {
    ToLastFrame(text);
  }
}

bool CTridora21PromotionGame::RestoreGameState() {
  if (!m_storage->HasRoundToRestore()) return false;
  const int32_t tier = m_storage->GetRestoreTier();
  m_storage->SetDefaultTier(tier);
  {
    CTndStageLock lock(GetLayoutStage());
    if (GetTierSelector()) GetTierSelector()->SelectTier(tier, true, false);
  }
  const TTndString<char> restoreState = m_storage->GetRestoreStateText();
  TTndString<char> word = "ticket";
  for (const char* prefix : {"spin", "highlight", "winshow"}) {
    if (restoreState.rfind(prefix, 0) == 0) word = prefix;
  }
  const int32_t count =
      word == "ticket" ? m_storage->GetQueuedResultCount() - 1 : std::atoi(restoreState.c_str() + word.size());
  if (!IsRoundPlayable(count)) {
    SetState(kStatePlayFailed);
  } else if (word == "spin") {
    RestoreSpins(count);
    SetState(kStatePlayOk);
    SetState(kStateAfterPlay);
  } else if (word == "highlight") {
    RestoreLanding(count);
    SetState(kStateLanding);
  } else if (word == "winshow") {
    RestorePrizeShow(count);
    SetState(kStatePrizeShow);
  } else {
    RestoreTicketShow();
    SetState(kStateTicketShow);
  }
  m_storage->ConsumeRestoreData();
  return true;
}

void CTridora21PromotionGame::RestoreSpins(int32_t count) {
  {
    CTndStageLock lock(GetLayoutStage());
    if (m_spinButton) m_spinButton->SetVisible(false);
    if (GetTierSelector()) GetTierSelector()->Show(false);
  }
  {
    CTndStageLock lock(GetGameStage());
    SetTier(m_storage->GetRoundTier() + count, true);
  }
  m_spinCounter = count;
  for (int32_t n = 0; n < count; ++n) m_draws.startSector = m_storage->PopResult();
}

void CTridora21PromotionGame::RestoreLanding(int32_t count) {
  RestoreSpins(count);
  BuildSpin(false, true);
}

void CTridora21PromotionGame::RestorePrizeShow(int32_t count) {
  RestoreLanding(count);
  CTndStageLock lock(GetGameStage());
  ShowLanding(false, true);
}

void CTridora21PromotionGame::RestoreTicketShow() {
  RestorePrizeShow(m_storage->GetQueuedResultCount() - 1);
  CTndStageLock lock(GetGameStage());
  STridora21Sector* sector = m_view ? m_view->GetSector(m_storage->PeekResult()) : nullptr;
  if (sector && sector->ticket.object) {
    sector->ticket.object->SetVisible(true);
    ToLastFrame(sector->ticket);
  }
}

void CTridora21PromotionGame::SetTier(int32_t tier, bool force) {
  if (tier == m_currentTier && !force) return;
  if (tier >= 0 && m_view) {
    CTndStageLock lock(GetActiveStage());
    SetImageTexture(m_view->GetCenterCover(), TierTexture(m_coverTextures, tier));
    const int64_t colour = TierColour(m_prizeRegularColours, tier);
    const int32_t prizes = m_storage->GetPrizeCount(tier);
    for (int32_t n = 0; n < m_view->GetSectorCount(); ++n) {
      STridora21Sector& sector = *m_view->GetSector(n);
      TTndString<char> big;
      TTndString<char> small;
      if (n < prizes) SplitPrize(m_storage->GetPrize(tier, n), big, small);
      SetPrizeLine(sector.bigLine, big, colour);
      SetPrizeLine(sector.smallLine, small, colour);
      if (sector.shadowText) sector.shadowText->SetVisible(false);
      for (const STridora21AnimatedObject* part :
           {&sector.highlight, &sector.bottomEdge, &sector.leftEdge, &sector.rightEdge, &sector.runningLight,
            &sector.secondRunningLight}) {
        SetImageAlpha(*part, 0.0f);
      }
      ResetRunningLights(sector);
    }
    if (m_view->GetWinSpiral()) m_view->GetWinSpiral()->RemoveFromParent();
  }
  m_currentTier = tier;
}

void CTridora21PromotionGame::BuildSpin(bool animate, bool settle) {
  const int32_t result = m_storage->PeekResult();
  if (result < 0) return;
  m_draws.DrawUnset(m_tuning, GetRandomEngine());
  STridora21SpinSources sources;
  sources.highlight = Program("defSectorHighlightTextureSpinAnimationTweens");
  sources.edges = Program("defSectorHighlightEdgesSpinAnimationTweens");
  sources.runningEdge = Program("defSectorRunningEdgeSpinAnimationTweens");
  sources.firstBattleAppear = Program("defSectorFirstBattleAppearAnimationTweens");
  sources.firstBattleEdgeAppear = Program("defSectorFirstBattleHighlightEdgeAppearAnimationTweens");
  sources.secondBattleAppear = Program("defSectorSecondBattleAppearAnimationTweens");
  sources.secondBattleEdgeAppear = Program("defSectorSecondBattleHighlightEdgeAppearAnimationTweens");
  sources.battleDisappear = Program("defSectorBattleDisappearAnimationTweens");
  sources.battleEdgeDisappear = Program("defSectorBattleHighlightEdgeDisappearAnimationTweens");
  sources.battlePass = Program("defSectorBattleRunningEdgeHighlightAnimation");
  for (auto [sound, id] : {std::pair{&sources.stopSectorSound, "tandu_tridora21_battle1"},
                           std::pair{&sources.opponentSound, "tandu_tridora21_battle2"}}) {
    *sound = CTndVariant(TndVariantMap{});
    sound->SetKey("__msgId", CTndVariant().SetInt64(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA21_PLAY_SOUND));
    sound->SetKey("soundId", id);
  }
  const libvint::CTween::TEasing& easing = libvint::CTween::GetTransitionSlot(m_tuning.slowdownEasing);
  CTridora21SpinBuilder builder(sources, m_tuning, easing);
  builder.Build(m_draws, result);
  if (!m_view) return;
  CTndStageLock lock(GetActiveStage());
  const TTndString<char> highlightTexture = TierTexture(m_highlightTextures, m_currentTier);
  const TTndString<char> edgesTexture = TierTexture(m_edgesTextures, m_currentTier);
  const auto& programs = builder.GetPrograms();
  for (int32_t n = 0; n < m_view->GetSectorCount() && n < kSectorCount; ++n) {
    STridora21Sector& sector = *m_view->GetSector(n);
    const STridora21SectorPrograms& program = programs[static_cast<size_t>(n)];
    SetTweens(sector.highlight, program.highlight);
    SetImageTexture(sector.highlight, highlightTexture);
    const std::pair<STridora21AnimatedObject*, const TndVariantVector*> parts[] = {
        {&sector.highlight, &program.highlight},      {&sector.bottomEdge, &program.edges},
        {&sector.leftEdge, &program.edges},           {&sector.rightEdge, &program.edges},
        {&sector.runningLight, &program.runningEdge}, {&sector.secondRunningLight, &program.secondRunningEdge}};
    for (const auto& [part, keys] : parts) {
      SetTweens(*part, *keys);
      if (part != &sector.highlight) SetImageTexture(*part, edgesTexture);
      if (!part->animation) continue;
      part->animation->SetRepeatCount(1);
      if (animate) {
        Play(*part);
      } else if (settle) {
        // A restored landing shows the wheel as the spin left it.
        ToLastFrame(*part);
      }
    }
  }
  STridora21Sector* landing = m_view->GetSector(result);
  m_landingWatch = landing ? landing->highlight.object : nullptr;
  if (animate) {
    StopHandle(m_spinSound);
    m_spinSound = PlaySound("tandu_tridora21_spin", false);
  }
}

void CTridora21PromotionGame::ShowLanding(bool animate, bool settle, bool rebuilt) {
  const int32_t landing = m_storage->PeekResult();
  if (landing < 0) return;
  STridora21Sector* sector = m_view ? m_view->GetSector(landing) : nullptr;
  if (sector) {
    SetImageTexture(sector->highlight, TierTexture(m_highlightTextures, m_currentTier));
    SetImageAlpha(sector->highlight, 1.0f);
    const int64_t colour = TierColour(m_prizeWinColours, m_currentTier);
    SetPrizeColour(sector->bigLine, colour);
    SetPrizeColour(sector->smallLine, colour);
  }
  const TTndString<char> prefix = TierTexture(m_spiralPrefixes, m_currentTier);
  const std::shared_ptr<libvint::CDisplayObject>& spiral = m_view ? m_view->GetWinSpiral() : nullptr;
  if (sector && spiral && !prefix.empty()) {
    std::vector<STridora21AnimatedObject>& slices = m_view->GetSpiralSlices();
    const CTndVariant* appear = Program("defSectorWinSpiralAppearAnimations");
    const TndVariantVector* tweens = appear && TndRecord::IsArray(*appear) ? &TndRecord::Elements(*appear) : nullptr;
    const bool tweensFit = tweens && tweens->size() == slices.size();
    if (sector->winContainer) {
      spiral->RemoveFromParent();
      sector->winContainer->AddChild(spiral);
      // Made outside the stage's layout pass: it takes its container's box.
      const int32_t width = sector->winContainer->GetWidth();
      const int32_t height = sector->winContainer->GetHeight();
      spiral->Measure(libvint::MeasureSpec::MakeMeasureSpec(width, libvint::MeasureSpec::EXACTLY),
                      libvint::MeasureSpec::MakeMeasureSpec(height, libvint::MeasureSpec::EXACTLY));
      spiral->Layout(0, 0, width, height);
    }
    for (size_t n = 0; n < slices.size(); ++n) {
      if (tweensFit) SetTweens(slices[n], (*tweens)[n].get());
      SetImageTexture(slices[n], TTndString<char>::Format("%s%d", prefix.c_str(), static_cast<int32_t>(n)));
      if (animate) {
        Play(slices[n]);
      } else if (settle) {
        ToLastFrame(slices[n]);
      }
    }
    m_spiralWatch = slices.empty() ? nullptr : slices.back().object;
    // Told again after a later step, the server would resume the round
    // before it.
    if (!rebuilt) SendSetRestoreState(TTndString<char>::Format("highlight%d", m_spinCounter));
    const TTndString<char> edges = TierTexture(m_edgesTextures, m_currentTier);
    SetImageTexture(sector->runningLight, edges);
    SetImageTexture(sector->secondRunningLight, edges);
    if (const CTndVariant* outer = Program("defSectorWinSpiralOuterEdgeHighlightAnimation")) {
      SetTweens(sector->runningLight, outer);
      SetTweens(sector->secondRunningLight, outer);
      Rewind(sector->runningLight);
      ToLastFrame(sector->secondRunningLight);
      for (STridora21AnimatedObject* light : {&sector->runningLight, &sector->secondRunningLight}) {
        if (!animate || !light->animation) continue;
        if (light->tween) light->tween->SetPlayingBackward(true);
        light->animation->SetRepeatCount(0);
        light->animation->SetPlaying(true);
      }
    }
    if (sector->shadowText) sector->shadowText->SetVisible(true);
  } else if (animate) {
    // Without a spiral nothing ends the landing: the game timer does.
    SendSetRestoreState(TTndString<char>::Format("highlight%d", m_spinCounter));
    ArmGameTimer(1);
  }
  if (rebuilt) return;
  StopHandle(m_anticipationSound);
  StopHandle(m_riserSound);
  StopHandle(m_spinEndSound);
  m_spinEndSound = PlaySound("tandu_tridora21_spin_end", false);
}

void CTridora21PromotionGame::LevelUp(int32_t tier, bool animate) {
  if (!m_view) return;
  CTridora21SpinBuilder keys({}, m_tuning, nullptr);
  const int64_t colour = TierColour(m_prizeRegularColours, tier);
  const TTndString<char> highlight = TierTexture(m_highlightTextures, tier);
  const TTndString<char> edges = TierTexture(m_edgesTextures, tier);
  const double stagger = m_levelUpStaggerMs;
  const CTndVariant* highlightProgram = Program("defSectorHighlightLevelUpAnimationTweens");
  const CTndVariant* bigProgram = Program("defSectorPrizeTextBigLineAnimationTweens");
  const CTndVariant* smallProgram = Program("defSectorPrizeTextSmallLineAnimationTweens");
  const CTndVariant* edgeProgram = Program("defSectorBottomEdgeHighlightLevelUpAnimationTweens");
  const int32_t prizes = m_storage->GetPrizeCount(tier);
  for (int32_t n = 0; n < m_view->GetSectorCount(); ++n) {
    STridora21Sector& sector = *m_view->GetSector(n);
    SetImageTexture(sector.highlight, highlight);
    const auto delayed = [&](const CTndVariant* program, const STridora21AnimatedObject& part) {
      TndVariantVector staggered;
      if (!keys.AppendDelayedKeyframes(program, stagger, n, staggered)) return false;
      SetTweens(part, staggered);
      if (animate) Play(part);
      return part.animation != nullptr;
    };
    m_levelUpWatch = delayed(highlightProgram, sector.highlight) ? sector.highlight.object : nullptr;
    TTndString<char> big;
    TTndString<char> small;
    if (n < prizes) SplitPrize(m_storage->GetPrize(tier, n), big, small);
    SetPrizeLine(sector.bigLine, big, colour);
    SetPrizeLine(sector.smallLine, small, colour);
    delayed(bigProgram, sector.bigLine);
    delayed(smallProgram, sector.smallLine);
    for (const STridora21AnimatedObject* edge : {&sector.bottomEdge, &sector.leftEdge, &sector.rightEdge}) {
      SetImageTexture(*edge, edges);
      delayed(edgeProgram, *edge);
    }
  }
  STridora21AnimatedObject& cover = m_view->GetCenterCover();
  if (cover.tween) cover.tween->SetPlayingBackward(false);
  m_coverReversing = false;
  if (animate) {
    Play(cover);
    PlaySound("tandu_tridora21_upgrade", false);
  }
  // Without a level-up to watch, the game timer starts the next spin.
  if (animate && (!highlightProgram || !m_levelUpWatch)) ArmGameTimer(1);
}

void CTridora21PromotionGame::SaveSectorAnimations() {
  m_saved.sectors.clear();
  for (int32_t n = 0; m_view && n < m_view->GetSectorCount(); ++n) {
    TSectorAnimations saved;
    const auto parts = AnimatedParts(*m_view->GetSector(n));
    for (size_t part = 0; part < parts.size(); ++part) saved[part] = SaveAndStop(*parts[part]);
    m_saved.sectors.push_back(saved);
  }
}

void CTridora21PromotionGame::RestoreSectorAnimations() {
  for (int32_t n = 0; m_view && n < m_view->GetSectorCount(); ++n) {
    if (static_cast<size_t>(n) >= m_saved.sectors.size()) return;
    const auto parts = AnimatedParts(*m_view->GetSector(n));
    const TSectorAnimations& saved = m_saved.sectors[static_cast<size_t>(n)];
    for (size_t part = 0; part < parts.size(); ++part) Resume(*parts[part], saved[part]);
  }
}

void CTridora21PromotionGame::OnGameStageLeave(int32_t, libvint::IStage*) {
  const std::lock_guard lock(GetModuleMutex());
  if (!m_view) return;
  m_rebuilding = true;
  STridora21Sector* landing = m_view->GetSector(m_storage->PeekResult());
  switch (GetState()) {
    case kStateAfterPlay:
      m_landingWatch = nullptr;
      SaveSectorAnimations();
      return;
    case kStateLanding:
      m_spiralWatch = nullptr;
      m_saved.slices.clear();
      for (const STridora21AnimatedObject& slice : m_view->GetSpiralSlices()) {
        m_saved.slices.push_back(SaveAndStop(slice));
      }
      if (m_view->GetWinSpiral()) m_view->GetWinSpiral()->RemoveFromParent();
      if (landing) {
        SetVisible(landing->shadowText, true);
        ResetRunningLights(*landing);
      }
      return;
    case kStatePrizeShow:
      if (m_gameTimer) m_gameTimer->SetTimer(0, false);
      if (m_storage->GetQueuedResultCount() == 1) {
        if (!landing) return;
        m_saved.ticket = SaveAndStop(landing->ticket);
        SetVisible(landing->ticket.object, false);
        return;
      }
      m_levelUpWatch = nullptr;
      SaveSectorAnimations();
      m_saved.cover = SaveAndStop(m_view->GetCenterCover());
      m_saved.coverReversing = m_coverReversing;
      Rewind(m_view->GetCenterCover());
      return;
    case kStateTicketShow:
      m_saved.ticketText = SaveAndStop(m_view->GetTicketText());
      SetVisible(m_view->GetTicketText().object, false);
      if (landing) SetVisible(landing->ticket.object, false);
      return;
    default:
      return;
  }
}

void CTridora21PromotionGame::OnGameStageEnter(int32_t, libvint::IStage* stage) {
  const std::lock_guard lock(GetModuleMutex());
  RebuildStage(stage);
  m_rebuilding = false;
  for (libvint::CDisplayObject* ended : std::exchange(m_heldEnds, {})) {
    const STridora21AnimatedObject part = TndResolveAnimatedObject(ended);
    if (!part.animation || !part.animation->IsPlaying()) {
      ended->PostMessage(libvint::VRM_LIBVINT_ANIMATION_COMPLETE, CTndVariant());
    }
  }
}

void CTridora21PromotionGame::RebuildStage(libvint::IStage* stage) {
  CreateWheelView(stage);
  if (!m_view) return;
  SetTier(m_currentTier, true);
  SetVisible(m_view->GetGroup(), true);
  const int32_t state = GetState();
  if (state != kStateAfterPlay && state != kStateLanding && state != kStatePrizeShow && state != kStateTicketShow) {
    return;
  }
  BuildSpin(false, false);
  STridora21Sector* landing = m_view->GetSector(m_storage->PeekResult());
  switch (state) {
    case kStateAfterPlay:
      RestoreSectorAnimations();
      return;
    case kStateLanding:
      RebuildLanding();
      return;
    case kStatePrizeShow:
      RebuildPrizeShow(landing);
      return;
    default:
      RebuildTicketShow(landing);
      return;
  }
}

void CTridora21PromotionGame::RebuildLanding() {
  ShowLanding(false, false, true);
  std::vector<STridora21AnimatedObject>& slices = m_view->GetSpiralSlices();
  for (size_t n = 0; n < slices.size() && n < m_saved.slices.size(); ++n) Resume(slices[n], m_saved.slices[n]);
  const STridora21AnimatedObject* last = slices.empty() ? nullptr : &slices.back();
  if (last && last->object && (!last->animation || !last->animation->IsPlaying())) {
    // The spiral ended before the stages were left: the landing goes on.
    last->object->PostMessage(libvint::VRM_LIBVINT_ANIMATION_COMPLETE, CTndVariant());
    return;
  }
  STridora21Sector* landing = m_view->GetSector(m_storage->PeekResult());
  if (!landing) return;
  for (STridora21AnimatedObject* light : {&landing->runningLight, &landing->secondRunningLight}) {
    if (!light->animation) continue;
    if (light->tween) light->tween->SetPlayingBackward(true);
    light->animation->SetRepeatCount(0);
    light->animation->SetPlaying(true);
  }
}

void CTridora21PromotionGame::RebuildPrizeShow(STridora21Sector* landing) {
  ShowLanding(false, true, true);
  if (m_storage->GetQueuedResultCount() == 1) {
    if (m_storage->GetPrizeFirstLine().empty() || !landing || !landing->ticket.object) {
      ArmGameTimer(m_noWinTimeMs);
      return;
    }
    landing->ticket.object->SetVisible(true);
    // Played on unless it had ended: its end is on its way.
    Resume(landing->ticket, m_saved.ticket);
    return;
  }
  // The level-up shows the next tier without the landing's spiral.
  if (m_view->GetWinSpiral()) m_view->GetWinSpiral()->RemoveFromParent();
  LevelUp(m_currentTier + 1, false);
  RestoreSectorAnimations();
  STridora21AnimatedObject& cover = m_view->GetCenterCover();
  if (m_saved.coverReversing) SetImageTexture(cover, TierTexture(m_coverTextures, m_currentTier + 1));
  if (cover.tween) cover.tween->SetPlayingBackward(m_saved.coverReversing);
  m_coverReversing = m_saved.coverReversing;
  Resume(cover, m_saved.cover);
}

void CTridora21PromotionGame::RebuildTicketShow(STridora21Sector* landing) {
  ShowLanding(false, true, true);
  if (landing && landing->ticket.object) {
    landing->ticket.object->SetVisible(true);
    ToLastFrame(landing->ticket);
  }
  if (libvint::CTextField* big = m_view->GetTicketBig()) big->SetText(m_storage->GetPrizeFirstLine());
  if (libvint::CTextField* small = m_view->GetTicketSmall()) small->SetText(m_storage->GetPrizeRest());
  STridora21AnimatedObject& text = m_view->GetTicketText();
  SetVisible(text.object, true);
  Resume(text, m_saved.ticketText);
}

void CTridora21PromotionGame::RebindStageObjects(int32_t orientation, libvint::IStage* layoutStage) {
  CTndPokerPromotionGameBase::RebindStageObjects(orientation, layoutStage);
  const std::lock_guard lock(GetModuleMutex());
  BindSpinButton(layoutStage);
  SetVisible(m_spinButton, GetState() == kStateReady);
}

int32_t CTridora21PromotionGame::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard lock(GetModuleMutex());
  if (CTndPokerPromotionGameBase::OnMessage(sender, id, data) == 0) return 0;
  if (IsLoading() && id != tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED) return -1;
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
      if (sender) return -1;
      OnMuteChanged();
      return -1;
    case kWmTimer:
      if (!sender || sender != m_gameTimer.get()) return -1;
      OnGameTimer();
      return 0;
    case kWmLButtonUp:
      return OnClick(sender);
    case libvint::VRM_LIBVINT_ANIMATION_COMPLETE:
      return OnAnimationComplete(sender);
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED:
      if (GetState() != kStateReady) return 0;
      m_storage->SetDefaultTier(data.ToInt32());
      SetTier(data.ToInt32(), false);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_TIER_CLICK:
      PlaySound("tandu_tridora21_ui_click", false);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_STEP_112200:
      ShowInfoPopup(false);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_PROMO_GAME_INFO_POPUP_HIDDEN:
      OnInfoPopupHidden();
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_TRIDORA21_ANTICIPATION_START:
      StopHandle(m_spinSound);
      StopHandle(m_anticipationSound);
      StopHandle(m_riserSound);
      m_anticipationSound = PlaySound("tandu_tridora21_anticipationLoop", true);
      m_riserSound = PlaySound("tandu_tridora21_spin_riser", false);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_TRIDORA21_PLAY_SOUND: {
      const TTndString<char> sound = TndRecord::TextMember(data, "soundId");
      // Only the game's own sounds: a definition never plays another's.
      if (sound.rfind("tandu_tridora21_", 0) == 0) PlaySound(sound, false);
      return 0;
    }
    default:
      return -1;
  }
}

int32_t CTridora21PromotionGame::OnClick(libvint::IDisplayObject* sender) {
  if (!sender || !m_spinButton || sender != m_spinButton) return -1;
  if (GetState() != kStateReady) return 0;
  PlaySound("tandu_tridora21_spin_click", false);
  SendPlay();
  return 0;
}

int32_t CTridora21PromotionGame::OnAnimationComplete(libvint::IDisplayObject* sender) {
  if (!sender || !m_view) return -1;
  if (m_rebuilding) {
    if (auto* ended = dynamic_cast<libvint::CDisplayObject*>(sender)) m_heldEnds.push_back(ended);
    return 0;
  }
  // A stop reports itself as the end too: the one of a rebuild's save comes
  // in once the animation plays on from where it was.
  const STridora21AnimatedObject part = TndResolveAnimatedObject(dynamic_cast<libvint::CDisplayObject*>(sender));
  if (part.animation && part.animation->IsPlaying()) return -1;
  if (sender == m_landingWatch && GetState() == kStateAfterPlay) {
    m_landingWatch = nullptr;
    SetState(kStateLanding);
    return 0;
  }
  if (sender == m_spiralWatch && GetState() == kStateLanding) {
    m_spiralWatch = nullptr;
    {
      CTndStageLock lock(GetGameStage());
      if (STridora21Sector* sector = m_view->GetSector(m_storage->PeekResult())) ResetRunningLights(*sector);
    }
    SetState(kStatePrizeShow);
    return 0;
  }
  if (sender == m_levelUpWatch && GetState() == kStatePrizeShow) {
    {
      CTndStageLock lock(GetGameStage());
      ++m_spinCounter;
      m_draws.startSector = m_storage->PopResult();
      SetTier(m_currentTier + 1, false);
      m_levelUpWatch = nullptr;
    }
    SetState(kStateAfterPlay);
    return 0;
  }
  STridora21AnimatedObject& cover = m_view->GetCenterCover();
  if (cover.object && sender == cover.object) {
    if (m_coverReversing) return 0;
    CTndStageLock lock(GetGameStage());
    m_coverReversing = true;
    SetImageTexture(cover, TierTexture(m_coverTextures, m_currentTier + 1));
    if (cover.tween) cover.tween->SetPlayingBackward(true);
    if (cover.animation) cover.animation->SetPlaying(true);
    return 0;
  }
  if (GetState() == kStatePrizeShow) {
    STridora21Sector* sector = m_view->GetSector(m_storage->PeekResult());
    if (sector && sector->ticket.object && sender == sector->ticket.object) {
      SetState(kStateTicketShow);
      return 0;
    }
  }
  if (m_view->GetTicketText().object && sender == m_view->GetTicketText().object) {
    if (GetState() == kStateTicketShow) EndRound();
    return 0;
  }
  return -1;
}

// The no-win pause, and the steps the wheel's definition gave nothing to
// watch for.
void CTridora21PromotionGame::OnGameTimer() {
  if (m_gameTimer) m_gameTimer->SetTimer(0, false);
  switch (GetState()) {
    case kStatePlayOk:
      SetState(kStateAfterPlay);
      return;
    case kStateLanding:
      SetState(kStatePrizeShow);
      return;
    case kStatePrizeShow:
      if (m_storage->GetQueuedResultCount() > 1) {
        ++m_spinCounter;
        m_draws.startSector = m_storage->PopResult();
        SetTier(m_currentTier + 1, false);
        SetState(kStateAfterPlay);
        return;
      }
      EndRound();
      return;
    case kStateTicketShow:
      EndRound();
      return;
    default:
      return;
  }
}

void CTridora21PromotionGame::EndRound() {
  SendFinishGame(CTndVariant());
  if (m_view) {
    CTndStageLock lock(GetGameStage());
    if (m_view->GetTicketText().object) m_view->GetTicketText().object->SetVisible(false);
    for (int32_t n = 0; n < m_view->GetSectorCount(); ++n) {
      if (libvint::CDisplayObject* ticket = m_view->GetSector(n)->ticket.object) ticket->SetVisible(false);
    }
  }
  SetState(kStateReady);
}

void CTridora21PromotionGame::ArmGameTimer(int64_t delayMs) {
  if (m_gameTimer) m_gameTimer->SetTimer(static_cast<int32_t>(std::max<int64_t>(delayMs, 1)), false);
}

void CTridora21PromotionGame::OnMuteChanged() {
  const bool muted = AreSoundsMuted();
  if (muted == m_mutedSeen) return;
  m_mutedSeen = muted;
  if (muted) {
    StopAmbientSound();
    StopSpinSounds();
  } else {
    StartAmbientSound();
  }
}

void CTridora21PromotionGame::SetActive(bool active) {
  CTndPokerPromotionGameBase::SetActive(active);
  const std::lock_guard lock(GetModuleMutex());
  if (IsLoading()) return;
  if (active) {
    // A loop started while the stages were hidden plays silent: it starts
    // again at its volume.
    StopAmbientSound();
    if (GetState() >= kStateReady) StartAmbientSound();
    return;
  }
  StopAmbientSound();
  StopSpinSounds();
}

bool CTridora21PromotionGame::AreSpinSoundsPlaying() const {
  return m_spinSound >= 0 || m_spinEndSound >= 0 || m_anticipationSound >= 0 || m_riserSound >= 0;
}

void CTridora21PromotionGame::StartAmbientSound() {
  if (m_ambientSound >= 0) return;
  m_ambientSound = PlaySound("tandu_tridora21_ambient0", true);
}

void CTridora21PromotionGame::StopAmbientSound() { StopHandle(m_ambientSound); }

void CTridora21PromotionGame::StopSpinSounds() {
  StopHandle(m_spinSound);
  StopHandle(m_spinEndSound);
  StopHandle(m_anticipationSound);
  StopHandle(m_riserSound);
}

void CTridora21PromotionGame::StopHandle(int64_t& handle) {
  if (handle >= 0) StopSound(handle);
  handle = -1;
}

void CTridora21PromotionGame::ShowInfoPopup(bool firstTime) {
  libvint::IStage* layout = GetLayoutStage();
  if (!m_infoPopup && layout) {
    auto popup = std::make_shared<tndpokerlib::CTndPromoGameInfoPopup>();
    CTndStageLock lock(layout);
    if (popup->Create(layout->FindObjectByNameShared("tridora21GameInfoPopup"), GetDefinition())) {
      m_infoPopup = popup;
      if (libvint::IWindow* window = GetWindow()) window->AddMessageCallback(m_infoPopup);
    }
  }
  if (!m_infoPopup) return;
  CTndStageLock lock(layout);
  m_infoPopup->SetCheckBoxOffered(firstTime);
  m_infoPopup->Show(true);
}

void CTridora21PromotionGame::OnInfoPopupHidden() {
  if (m_infoPopup && m_infoPopup->IsCheckBoxOffered()) {
    SetUserSetting(kHideInfoPopupSetting, m_infoPopup->IsCheckBoxChecked());
    m_infoPopup->SetCheckBoxOffered(false);
  }
  if (GetState() == kStateReady) SetState(kStateReady);
}

tndpokerlib::ITndCommonDBUserSettingsTable* CTridora21PromotionGame::Settings() {
  if (m_settings) return m_settings;
  const auto services = tndpokerlib::TndGetPokerServiceContainer();
  return services ? tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
                        services->GetDataStore(), tndpokerlib::kUserSettingsTableGuid)
                  : nullptr;
}

void CTridora21PromotionGame::SetUserSetting(const char* key, bool value) {
  if (auto* settings = Settings()) settings->SetValue(key, CTndVariant(value));
}

bool CTridora21PromotionGame::HideInfoPopupSetting() {
  CTndVariant value;
  auto* settings = Settings();
  return settings && settings->GetValue(kHideInfoPopupSetting, value) && value.ToBool();
}

void CTridora21PromotionGame::ShowMessage(const TTndString<char>& text, std::function<void()> onClosed) {
  tndpokerlib::CTndFullScreenMsgBox* box = GetMessageBox();
  if (!box) {
    onClosed();
    return;
  }
  CTndStageLock lock(GetAuxStage());
  box->ShowMessage(text, 1, "", [onClosed = std::move(onClosed)](int32_t, const CTndVariant&) { onClosed(); });
}

libvint::IGameModule* TndCreateTridora21GameModule() { return new CTridora21PromotionGame(); }

}  // namespace tandu_tridora21

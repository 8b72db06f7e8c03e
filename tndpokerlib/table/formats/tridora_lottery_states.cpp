#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/animation/tween.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/iimage.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/poker_avatar.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/formats/jackpot_sng_prize.h"
#include "tndpokerlib/table/formats/tridora_lottery.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kTimerMessage = 275;
constexpr uint32_t kAnimationComplete = 4096;
constexpr int32_t kShortestStepMs = 16;
constexpr int32_t kRaisedZOrder = 1000;

libvint::IAnimation* Anim(const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held ? static_cast<libvint::IAnimation*>(held->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

void Restart(const std::weak_ptr<libvint::CDisplayObject>& object) {
  if (libvint::IAnimation* animation = Anim(object)) {
    animation->SetPlaying(false);
    animation->SetCurrentFrame(0);
    animation->SetPlaying(true);
  }
}

void Rewind(const std::weak_ptr<libvint::CDisplayObject>& object) {
  if (libvint::IAnimation* animation = Anim(object)) {
    animation->SetPlaying(false);
    animation->SetCurrentFrame(0);
  }
}

void Halt(const std::weak_ptr<libvint::CDisplayObject>& object) {
  if (libvint::IAnimation* animation = Anim(object)) animation->SetPlaying(false);
}

void Apply(const std::weak_ptr<libvint::CDisplayObject>& object, const CTndVariant* record) {
  auto held = object.lock();
  if (held && record != nullptr && record->GetType() == CTndVariant::TYPE_MAP) TndViewApplyRecord(*held, *record);
}

bool Is(libvint::IDisplayObject* sender, const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held && sender == static_cast<libvint::IDisplayObject*>(held.get());
}

using TndRecord::MemberPointer;

bool IsList(const CTndVariant* value) { return value != nullptr && value->GetType() == CTndVariant::TYPE_VECTOR; }

}  // namespace

void CTridoraLottery::GoToState(int32_t state) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Each entry refuses from a state it is not entered from; it sets the
  // state before its work, so that what the work starts sees the new state.
  switch (state) {
    case 0:
      EnterWaitingScreen();
      break;
    case 2:
      EnterLevel0Intro();
      break;
    case 3:
      EnterLevel0();
      break;
    case 4:
      EnterLevel1Intro();
      break;
    case 5:
      EnterLevel1();
      break;
    case 6:
      EnterDuelWinner();
      break;
    case 7:
      EnterWinshowIntro();
      break;
    case 8:
      EnterWinshow();
      break;
    case 12:
      EnterTableTransition();
      break;
    default:
      break;
  }
}

bool CTridoraLottery::EnterWaitingScreen() {
  if (m_state != -1 && m_state != 0) return false;
  m_previousState = m_state;
  m_state = 0;
  if (m_layout != nullptr) {
    const CTndStageLock stageLock(m_stage);
    ResetVisuals();
    TndSetShown(m_layout->waitingScreen, true);
    TndSetShown(m_layout->waitingLayout, true);
    ApplyHeroAvatar();
    TndSetShown(m_layout->root, true);
  }
  if (m_ambient <= 0) PlayAmbient("tndpokerJPSNGLotteryWaitingScreenAmbient", false, false);
  Post(VRM_TNDPOKERLIB_TRIDORA_WAITING_SCREEN_ENTERED, CTndVariant(m_instanceId));
  return true;
}

bool CTridoraLottery::EnterLevel0Intro() {
  if (m_state != 0 && m_state != 1) return false;
  m_previousState = m_state;
  m_state = 2;
  PrepareLevel0();
  if (m_layout != nullptr) {
    const CTndStageLock stageLock(m_stage);
    TndSetShown(m_layout->level0, true);
    Restart(m_layout->level0Intro);
  }
  PlayAmbient("tndpokerJPSNGLotteryAmbient0", true, true);
  PlayOnce("jpsng_lottery_transitionLevel0");
  Post(VRM_TNDPOKERLIB_TRIDORA_DRAW_STARTED, CTndVariant(m_instanceId));
  return true;
}

bool CTridoraLottery::EnterLevel0() {
  if (m_state != 2) return false;
  m_previousState = m_state;
  m_state = 3;
  if (m_layout != nullptr) {
    const CTndStageLock stageLock(m_stage);
    for (const auto& logo : m_layout->idleLogos) {
      Halt(logo);
      TndSetShown(logo, false);
    }
    TndSetShown(m_layout->waitingScreen, false);
  }
  m_level0Start = platform::clock::MonotonicNs();
  Level0Step();
  return true;
}

bool CTridoraLottery::EnterLevel1Intro() {
  if (m_state != 3) return false;
  m_previousState = m_state;
  m_state = 4;
  PrepareLevel1();
  if (m_layout != nullptr) {
    const CTndStageLock stageLock(m_stage);
    TndSetShown(m_layout->level1, true);
    Restart(m_layout->level1Intro);
  }
  m_level1Start = platform::clock::MonotonicNs();
  PlayAmbient("tndpokerJPSNGLotteryAmbient1", true, false);
  Post(VRM_TNDPOKERLIB_TRIDORA_LEVEL1_INTRO_STARTED, CTndVariant(m_instanceId));
  return true;
}

bool CTridoraLottery::EnterLevel1() {
  if (m_state != 4) return false;
  m_previousState = m_state;
  m_state = 5;
  m_duelLit = Rand(2);
  m_duelMinimum = std::max(m_secondScreenTime - MsSince(m_level1Start), 1000);
  m_level1Start = platform::clock::MonotonicNs();
  Level1Step();
  return true;
}

bool CTridoraLottery::EnterDuelWinner() {
  if (m_state != 5) return false;
  m_previousState = m_state;
  m_state = 6;
  if (m_layout != nullptr) {
    const CTndStageLock stageLock(m_stage);
    ApplyTweens("win", m_duelWinnerSlot);
    for (size_t i = 0; i < m_layout->level1Items.size(); ++i) {
      SItem& item = m_layout->level1Items[i];
      if (static_cast<int32_t>(i) == m_duelWinnerSlot) {
        if (libvint::IAnimation* highlight = Anim(item.highlight)) {
          highlight->SetPlaying(false);
          highlight->SetSpeed(1.0f);
          highlight->SetStopFrame(static_cast<int32_t>(highlight->GetDuration() / 2) - 1);
        }
      }
      Restart(item.object);
    }
  }
  PlayOnce("jpsng_lottery_itemLevel1Winner");
  Post(VRM_TNDPOKERLIB_TRIDORA_DUEL_WINNER_REVEALED, CTndVariant(m_instanceId));
  return true;
}

bool CTridoraLottery::EnterWinshowIntro() {
  if (m_state != 6) return false;
  m_previousState = m_state;
  m_state = 7;
  if (m_thirdScreenTime <= 0) {
    if (m_finalTransitionLength < 0 && m_layout != nullptr) {
      const CTndStageLock stageLock(m_stage);
      libvint::IAnimation* transition = Anim(m_layout->tableTransition);
      m_finalTransitionLength = transition ? static_cast<int32_t>(transition->GetDuration()) : 0;
    }
    // The transition to the table ends about a second before the server's intro time.
    const int64_t left =
        static_cast<int64_t>(m_totalIntroTime) - MsSince(m_lotteryStart) - std::max(m_finalTransitionLength, 0) - 1000;
    ArmTimer(static_cast<int32_t>(std::clamp<int64_t>(left, 100, INT32_MAX)));
    return true;
  }
  SetupWinshow();
  if (m_layout != nullptr) {
    const CTndStageLock stageLock(m_stage);
    TndSetShown(m_layout->winshow, true);
    Restart(m_layout->winshowIntro);
  }
  return true;
}

bool CTridoraLottery::EnterWinshow() {
  if (m_state != 7) return false;
  m_previousState = m_state;
  m_state = 8;
  if (m_layout != nullptr) {
    const CTndStageLock stageLock(m_stage);
    TndSetShown(m_layout->level1, false);
    for (const auto& highlight : m_layout->bigWinHighlights) {
      TndSetShown(highlight, true);
      Restart(highlight);
    }
    Restart(m_layout->bigWinItem);
  }
  StopAmbients();
  PlayOnce("jpsng_lottery_BigWinCelebration");
  ArmTimer(m_thirdScreenTime);
  return true;
}

bool CTridoraLottery::EnterTableTransition() {
  const bool allowed = m_state == 0 || m_state == 5 || m_state == 7 || m_state == 8 || (m_state == 3 && !m_twoLevels);
  if (!allowed) return false;
  m_previousState = m_state;
  m_state = 12;
  ClearTimer();
  Post(VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED, CTndVariant(m_instanceId));
  if (m_layout != nullptr) {
    const CTndStageLock stageLock(m_stage);
    if (libvint::IAnimation* transition = Anim(m_layout->tableTransition)) {
      if (m_finalTransitionLength < 0) m_finalTransitionLength = static_cast<int32_t>(transition->GetDuration());
    }
    Restart(m_layout->tableTransition);
    Halt(m_layout->bigWinItem);
  }
  return true;
}

void CTridoraLottery::PrepareLevel0() {
  const int32_t modes = static_cast<int32_t>(m_modeList.Count());
  const int32_t k = std::max(modes - (m_twoLevels ? 2 : 1), 0);
  m_eliminationTimes.assign(static_cast<size_t>(k), -1);
  const CTndVariant* distribution = MemberPointer(&m_variables, "lottery_level0DisappearDistribution");
  const CTndVariant* noLevel1 = MemberPointer(&m_variables, "lottery_level0DisappearDistributionNoLevel1");
  if (!m_twoLevels && IsList(noLevel1) && noLevel1->Count() > 0) distribution = noLevel1;
  const size_t windows = IsList(distribution) ? distribution->Count() : 0;
  for (int32_t i = 0; i < k - 1 && static_cast<size_t>(i) < windows; ++i) {
    const CTndVariant* pair = distribution->GetVector()[static_cast<size_t>(i)].get();
    if (!IsList(pair) || pair->Count() < 2) continue;
    const int32_t low = static_cast<int32_t>(pair->GetVector()[0]->ToDouble() * m_firstScreenTime + 0.5);
    const int32_t high = static_cast<int32_t>(pair->GetVector()[1]->ToDouble() * m_firstScreenTime + 0.5);
    const int32_t r = Rand(100);
    m_eliminationTimes[static_cast<size_t>(i)] = low + static_cast<int32_t>((high - low) * r / 100.0 + 0.5);
  }
  if (k > 0) m_eliminationTimes[static_cast<size_t>(k - 1)] = m_firstScreenTime;
  if (!m_twoLevels && k >= 3 && m_eliminationTimes[static_cast<size_t>(k - 2)] < 0) {
    m_eliminationTimes[static_cast<size_t>(k - 2)] =
        (m_eliminationTimes[static_cast<size_t>(k - 1)] + m_eliminationTimes[static_cast<size_t>(k - 3)]) >> 1;
  }
  m_lastHighlighted = -1;
  m_eliminationsDone = 0;
  SetupLevel0Items();
}

void CTridoraLottery::Level0Step() {
  if (m_state != 2 && m_state != 3) return;
  const int32_t count = static_cast<int32_t>(m_eliminations.size());
  if (m_eliminationsDone >= count) {
    if (m_twoLevels) {
      GoToState(4);
    } else {
      OneLevelFinale();
    }
    return;
  }
  const CTndStageLock stageLock(m_stage);
  const int32_t e = MsSince(m_level0Start);
  const int32_t h = m_level0PickTime;
  const int32_t t = m_eliminationTimes[static_cast<size_t>(m_eliminationsDone)];
  const int32_t due = m_eliminations[static_cast<size_t>(m_eliminationsDone)];
  int32_t mode = -1;
  if (e + h >= t) {
    mode = due;
    ++m_eliminationsDone;
    m_eliminated.push_back(mode);
    m_eliminating = mode < static_cast<int32_t>(m_layout ? m_layout->level0Items.size() : 0);
  } else {
    // A random remaining mode, other than the one lit last and the imminent
    // elimination; when none is left the exclusions are dropped in turn.
    const int32_t imminent = e + 2 * h >= t ? due : -1;
    std::vector<int32_t> remaining = {m_winnerMode};
    if (m_twoLevels) remaining.push_back(m_runnerUpMode);
    for (int32_t i = m_eliminationsDone; i < count; ++i) remaining.push_back(m_eliminations[static_cast<size_t>(i)]);
    std::vector<int32_t> allowed;
    for (int32_t excluded : {2, 1, 0}) {
      allowed.clear();
      for (int32_t candidate : remaining) {
        if (excluded >= 1 && candidate == m_lastHighlighted) continue;
        if (excluded >= 2 && candidate == imminent) continue;
        allowed.push_back(candidate);
      }
      if (!allowed.empty()) break;
    }
    mode = allowed[static_cast<size_t>(Rand(static_cast<int32_t>(allowed.size())))];
    m_eliminating = false;
    if (mode == imminent) {
      // The pick is the imminent elimination: it is taken now and counted,
      // so that its item never disappears twice.
      ++m_eliminationsDone;
      m_eliminated.push_back(mode);
      m_eliminating = mode < static_cast<int32_t>(m_layout ? m_layout->level0Items.size() : 0);
    }
  }
  const int32_t slot = SlotOf(mode);
  if (m_layout != nullptr && slot >= 0 && slot < static_cast<int32_t>(m_layout->level0Items.size())) {
    Restart(m_layout->level0Items[static_cast<size_t>(slot)].highlight);
  }
  m_lastHighlighted = mode;
  if (!m_eliminating) PlayOnce(TTndString<char>::Format("jpsng_lottery_itemPick%d", slot));
}

void CTridoraLottery::OneLevelFinale() {
  if (m_layout == nullptr) return;
  const int32_t slot = SlotOf(m_winnerMode);
  if (slot >= 0 && slot < static_cast<int32_t>(m_layout->level0Items.size())) {
    const CTndStageLock stageLock(m_stage);
    if (auto item = m_layout->level0Items[static_cast<size_t>(slot)].object.lock()) {
      item->SetZOrder(kRaisedZOrder);
      m_winnerScaleTween = std::make_shared<libvint::CTween>(item, 500, "easeOut");
      m_winnerScaleTween->ScaleTo(m_winItemScale);
      std::weak_ptr<libvint::CTween> weakTween = m_winnerScaleTween;
      m_winnerScaleTween->SetOnComplete(
          [this, weakTween](const CTndVariant&) {
            const std::lock_guard<std::recursive_mutex> lock(m_mutex);
            if (m_winnerScaleTween == weakTween.lock()) m_winnerScaleTween.reset();
          },
          CTndVariant());
      if (libvint::IJuggler* juggler = TndViewJuggler(m_stage)) juggler->Add(m_winnerScaleTween);
    }
  }
  ArmTimer(m_thirdScreenTime > 0 ? m_thirdScreenTime : 1000);
}

void CTridoraLottery::PrepareLevel1() {
  // The duel's flash speed divides by the step: never 0.
  m_duelStep = std::max(m_level1PickTime, kShortestStepMs);
  m_stopOnArrival = Rand(2) == 1;
  m_duelWinnerSlot = ModeValue(m_winnerMode) >= ModeValue(m_runnerUpMode) ? 1 : 0;
  SetupLevel1Items();
}

void CTridoraLottery::Level1Step() {
  if (m_state != 4 && m_state != 5) return;
  const int32_t e = MsSince(m_level1Start);
  if (m_stopOnArrival && e >= m_duelMinimum && m_duelLit == m_duelWinnerSlot) {
    GoToState(6);
    return;
  }
  PlayOnce(TTndString<char>::Format("jpsng_lottery_itemPick%d", static_cast<int32_t>(m_eliminations.size()) + 1));
  {
    const CTndStageLock stageLock(m_stage);
    m_duelLit = 1 - m_duelLit;
    if (e >= m_duelMinimum / 3) m_duelStep += 25;
    if (m_layout != nullptr && m_duelLit < static_cast<int32_t>(m_layout->level1Items.size())) {
      const auto& highlight = m_layout->level1Items[static_cast<size_t>(m_duelLit)].highlight;
      if (libvint::IAnimation* animation = Anim(highlight)) {
        animation->SetPlaying(false);
        const float passes = animation->IsReverse() ? 2.0f : 1.0f;
        animation->SetSpeed(static_cast<float>(animation->GetDuration()) * passes / static_cast<float>(m_duelStep));
        animation->SetCurrentFrame(0);
        animation->SetPlaying(true);
      }
    }
  }
  if (e >= m_duelMinimum && m_duelLit == m_duelWinnerSlot) {
    GoToState(6);
    return;
  }
  ArmTimer(m_duelStep);
}

void CTridoraLottery::ShowIsOver() {
  if (m_extraAvailable) {
    Post(VRM_TNDPOKERLIB_TRIDORA_LOTTERY_FINISHED, m_detailsCopy);
    return;
  }
  GoToState(12);
}

void CTridoraLottery::OnTimerTick() {
  m_timerPending = false;
  switch (m_state) {
    case 0:
      if (m_resumeRemaining != 0) {
        m_resumeRemaining = 0;
        GoToState(12);
      } else {
        GoToState(2);
      }
      break;
    case 3:
      if (!m_twoLevels) ShowIsOver();
      break;
    case 5:
      Level1Step();
      break;
    case 7:
      // Without a win show ("thirdScreenTime" 0 or less) this tick ends the show.
      if (m_thirdScreenTime <= 0) ShowIsOver();
      break;
    case 8:
      ShowIsOver();
      break;
    default:
      break;
  }
}

void CTridoraLottery::OnAnimationComplete(libvint::IDisplayObject* sender) {
  if (m_layout == nullptr) return;
  if (Is(sender, m_layout->tableTransition)) {
    if (m_state == 12) {
      const CTndStageLock stageLock(m_stage);
      for (const auto& highlight : m_layout->bigWinHighlights) {
        Halt(highlight);
        TndSetShown(highlight, false);
      }
    }
    Post(VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER, CTndVariant(m_instanceId));
    Stop();
    return;
  }
  switch (m_state) {
    case 2:
      if (Is(sender, m_layout->level0Intro)) GoToState(3);
      return;
    case 3:
      for (SItem& item : m_layout->level0Items) {
        if (Is(sender, item.highlight)) {
          if (!m_eliminating) {
            Level0Step();
            return;
          }
          const CTndStageLock stageLock(m_stage);
          Restart(item.disappear);
          PlayOnce("jpsng_lottery_itemLostLevel0");
          m_eliminating = false;
          // An item without a disappear animation goes on at once.
          if (Anim(item.disappear) == nullptr) Level0Step();
          return;
        }
        if (Is(sender, item.disappear)) {
          Level0Step();
          return;
        }
      }
      return;
    case 4:
      if (Is(sender, m_layout->level1Intro)) {
        const CTndStageLock stageLock(m_stage);
        TndSetShown(m_layout->level0, false);
        ApplyTweens("enter", -1);
        for (SItem& item : m_layout->level1Items) {
          TndSetShown(item.object, true);
          Restart(item.object);
        }
        PlayOnce("jpsng_lottery_transitionLevel1");
        return;
      }
      if (!m_layout->level1Items.empty() && Is(sender, m_layout->level1Items.back().object)) GoToState(5);
      return;
    case 6:
      if (m_duelWinnerSlot >= 0 && static_cast<size_t>(m_duelWinnerSlot) < m_layout->level1Items.size() &&
          Is(sender, m_layout->level1Items[static_cast<size_t>(m_duelWinnerSlot)].object)) {
        GoToState(7);
      }
      return;
    case 7:
      if (Is(sender, m_layout->winshowIntro)) GoToState(8);
      return;
    default:
      return;
  }
}

int32_t CTridoraLottery::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_state == -1 || m_stage == nullptr || m_layout == nullptr) return -1;
  if (m_changingStage && (id == kTimerMessage || id == kAnimationComplete)) return -1;
  switch (id) {
    case kTimerMessage:
      if (!Is(sender, m_layout->timer)) return -1;
      OnTimerTick();
      return 0;
    case kAnimationComplete: {
      auto* object = dynamic_cast<libvint::CDisplayObject*>(sender);
      if (object == nullptr || object->GetStage() != m_stage) return -1;
      OnAnimationComplete(sender);
      return 0;
    }
    case VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_STEP:
      Stop();
      return -1;
    case VRM_TNDPOKERLIB_TRIDORA_LOTTERY_START_REQUEST:
      GoToState(12);
      return -1;
    case VRM_TNDPOKERLIB_TRIDORA_LOTTERY_BACKGROUND_LOADED:
      // From the root of the stage the request was made on, which a turn of
      // the device may have left since.
      for (const auto& [stage, layout] : m_layouts) {
        if (!Is(sender, layout.root)) continue;
        OnBackgroundLoaded();
        return 0;
      }
      return -1;
    case VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED:
    case VRM_TNDPOKERLIB_TRIDORA_SOUNDS_CHANGED: {
      StopAmbients();
      const bool audible = id == VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED ? !data.ToBool() : data.ToBool();
      if (!audible) return -1;
      if (m_state == 0) PlayAmbient("tndpokerJPSNGLotteryWaitingScreenAmbient", false, false);
      if (m_state >= 1 && m_state <= 4) PlayAmbient("tndpokerJPSNGLotteryAmbient0", true, false);
      if (m_state == 5 || m_state == 6) PlayAmbient("tndpokerJPSNGLotteryAmbient1", true, false);
      return -1;
    }
    case VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED: {
      const CTndStageLock stageLock(m_stage);
      ApplyHeroAvatar();
      return -1;
    }
    default:
      return -1;
  }
}

void CTridoraLottery::ApplyHeroAvatar() {
  auto* profile = FindTable<ITndPokerDBPlayerProfileTable>(TndGetPokerDataStore(), kPlayerProfileTableGuid);
  auto avatar = std::dynamic_pointer_cast<CTndPokerAvatar>(m_layout ? m_layout->heroAvatar.lock() : nullptr);
  if (profile != nullptr && avatar) avatar->SetAvatarId(static_cast<uint32_t>(profile->GetAvatarId()));
}

void CTridoraLottery::ResetVisuals() {
  if (m_layout == nullptr) return;
  const CTndStageLock stageLock(m_stage);
  TndSetShown(m_layout->waitingScreen, false);
  TndSetShown(m_layout->level0, false);
  TndSetShown(m_layout->level1, false);
  TndSetShown(m_layout->winshow, false);
  for (const auto& logo : m_layout->idleLogos) {
    TndSetShown(logo, true);
    Restart(logo);
  }
  const CTndVariant* normal = MemberPointer(&m_variables, "waitingScreenOpponentPlayerNormalTextureId");
  for (const auto& placeholder : m_layout->placeholders) {
    auto image = std::dynamic_pointer_cast<libvint::IImage>(placeholder.lock());
    if (image && normal) image->SetTextureByName(normal->ToString());
  }
  for (const auto& highlight : m_layout->bigWinHighlights) {
    Halt(highlight);
    TndSetShown(highlight, false);
  }
  Halt(m_layout->bigWinItem);
  Rewind(m_layout->tableTransition);
}

void CTridoraLottery::SetupItem(SItem& item, int32_t mode, const char* textKey) {
  SJackpotSngPrize prize;
  if (mode >= 0 && static_cast<size_t>(mode) < m_modeList.Count()) {
    TndParseJackpotSngPrizes(m_modeList.GetVector()[static_cast<size_t>(mode)].get(), prize);
  }
  const CTndVariant* set = ByOrientation(prize.isTicket && m_ticketProperties ? m_ticketProperties : m_moneyProperties);
  Apply(item.text, MemberPointer(set, textKey));
  TndSetObjectText(item.text, m_table.FormatAmount(prize.value, 2, 0));
  const bool ticket = prize.isTicket;
  if (ticket) Apply(item.ticket, MemberPointer(set, "ticketImage"));
  TndSetShown(item.ticket, ticket);
  TndSetShown(item.countIndicator, prize.mainPrizeCount >= 2);
  if (prize.mainPrizeCount >= 2) TndSetObjectText(item.countText, TTndString<char>::Format("%d", prize.mainPrizeCount));
  if (mode >= 0 && static_cast<size_t>(mode) < m_itemColors.size()) {
    if (auto colored = item.colored.lock()) colored->SetColor(m_itemColors[static_cast<size_t>(mode)]);
  }
}

void CTridoraLottery::SetupLevel0Items() {
  if (m_layout == nullptr) return;
  const CTndStageLock stageLock(m_stage);
  const int32_t modes = static_cast<int32_t>(m_modeList.Count());
  const int32_t items = static_cast<int32_t>(m_layout->level0Items.size());
  const CTndVariant* layouts = MemberPointer(&m_variables, "lotteryItemsLayouts");
  const CTndVariant* layout = MemberPointer(layouts, TTndString<char>::Format("%d", modes).c_str());
  if (layout == nullptr && modes != 7) layout = MemberPointer(layouts, "7");
  const CTndVariant* slotRecords = ByOrientation(MemberPointer(layout, "items"));
  for (int32_t i = 0; i < items; ++i) {
    const int32_t slot = i < modes ? SlotOf(i) : i;
    if (slot < 0 || slot >= items) continue;
    SItem& item = m_layout->level0Items[static_cast<size_t>(slot)];
    if (i < modes) {
      if (IsList(slotRecords) && static_cast<size_t>(slot) < slotRecords->Count()) {
        Apply(item.object, slotRecords->GetVector()[static_cast<size_t>(slot)].get());
      }
      SetupItem(item, i, "textLevel0");
      Rewind(item.highlight);
      Rewind(item.disappear);
    }
    if (auto object = item.object.lock()) {
      object->SetScale(1.0f);
      object->SetZOrder(i);
      object->SetVisible(i < modes);
    }
  }
  for (const TTndString<char>& name : m_level0ExtraObjects) {
    if (libvint::CDisplayObject* object = TndViewFindOnStage(m_stage, name)) object->SetVisible(true);
  }
}

void CTridoraLottery::SetupLevel1Items() {
  if (m_layout == nullptr) return;
  const CTndStageLock stageLock(m_stage);
  for (size_t i = 0; i < m_layout->level1Items.size(); ++i) {
    SItem& item = m_layout->level1Items[i];
    SetupItem(item, static_cast<int32_t>(i) == m_duelWinnerSlot ? m_winnerMode : m_runnerUpMode, "textLevel1");
    Rewind(item.object);
    Rewind(item.highlight);
    if (libvint::IAnimation* highlight = Anim(item.highlight)) highlight->SetSpeed(1.0f);
    TndSetShown(item.object, false);
  }
}

void CTridoraLottery::ApplyTweens(const char* kind, int32_t winnerSlot) {
  if (m_layout == nullptr) return;
  const char* orientation = IsLandscape() ? "" : "portrait_";
  for (size_t i = 0; i < m_layout->level1Items.size(); ++i) {
    const TTndString<char> key =
        winnerSlot < 0
            ? TTndString<char>::Format("lottery_%stweens_level1_%s_item%zu", orientation, kind, i)
            : TTndString<char>::Format("lottery_%stweens_level1_%s%d_item%zu", orientation, kind, winnerSlot, i);
    const CTndVariant* tweens = MemberPointer(&m_variables, key.c_str());
    auto object = m_layout->level1Items[i].object.lock();
    auto* animation =
        object ? static_cast<libvint::ITweenAnimation*>(object->QueryKind(libvint::kQueryKindTweenAnimation)) : nullptr;
    if (animation != nullptr && IsList(tweens)) {
      Halt(m_layout->level1Items[i].object);
      animation->SetTweensVariant(*tweens);
    }
  }
}

void CTridoraLottery::SetupWinshow() {
  if (m_layout == nullptr) return;
  const CTndStageLock stageLock(m_stage);
  const size_t winner = static_cast<size_t>(std::max(m_winnerMode, 0));
  if (winner < m_itemColors.size()) {
    if (auto item = m_layout->winshowItem.lock()) item->SetColor(m_itemColors[winner]);
  }
  if (winner < m_winshowColors.size()) {
    for (const auto& highlight : m_layout->bigWinHighlights) {
      auto object = highlight.lock();
      if (object && object->GetNumChildren() > 0) {
        if (auto child = TndViewObject(object->GetChildAt(0))) child->SetColor(m_winshowColors[winner]);
      }
    }
  }
  SItem show;
  show.text = m_layout->winshowValue;
  show.ticket = m_layout->winshowTicket;
  show.countIndicator = m_layout->winshowCount;
  show.countText = m_layout->winshowCountText;
  SetupItem(show, m_winnerMode, "textWinshow");
  Rewind(m_layout->bigWinItem);
}

CTridoraLottery::SSavedAnimation CTridoraLottery::Save(const std::weak_ptr<libvint::CDisplayObject>& object) {
  SSavedAnimation saved;
  if (libvint::IAnimation* animation = Anim(object)) {
    saved.playing = animation->IsPlaying();
    saved.position = std::max(animation->GetCurrentFrame(), 0);
    // The completion this stop reports comes from the stage being left,
    // which the lottery no longer follows.
    animation->SetPlaying(false);
  }
  return saved;
}

void CTridoraLottery::RestoreAnimation(const std::weak_ptr<libvint::CDisplayObject>& object,
                                       const SSavedAnimation& saved) {
  if (libvint::IAnimation* animation = Anim(object)) {
    animation->SetPlaying(false);
    animation->SetCurrentFrame(saved.position);
    if (saved.playing) animation->SetPlaying(true);
  }
}

// At its length minus one, so that it completes at once if it still plays.
void CTridoraLottery::ToEnd(const std::weak_ptr<libvint::CDisplayObject>& object) {
  if (libvint::IAnimation* animation = Anim(object)) {
    animation->SetPlaying(false);
    animation->SetCurrentFrame(std::max(static_cast<int32_t>(animation->GetDuration()) - 1, 0));
  }
}

void CTridoraLottery::RestartTimer() {
  if (!m_timerPending || m_layout == nullptr) return;
  const int32_t left = std::max(m_timerDuration - MsSince(m_timerStart), kShortestStepMs);
  if (auto timer = m_layout->timer.lock()) timer->SetTimer(left, false);
}

void CTridoraLottery::SetOrientation(int32_t, int32_t) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_state == -1 || m_layout == nullptr) return;
  m_changingStage = true;
  const CTndStageLock stageLock(m_stage);
  for (const auto& logo : m_layout->idleLogos) {
    Halt(logo);
    TndSetShown(logo, false);
  }
  if (auto avatar = std::dynamic_pointer_cast<CTndPokerAvatar>(m_layout->heroAvatar.lock())) avatar->ReleaseAvatar();
  if (m_state >= 1) {
    if (m_state <= 4 && m_winnerScaleTween) m_winnerScaleTween->Finish();
    // Saved under the slot each item's mode takes on the other stage.
    const size_t items = m_layout->level0Items.size();
    m_savedLevel0.assign(items, SSavedItem());
    for (size_t slot = 0; slot < items; ++slot) {
      size_t target = slot;
      if (IsLandscape()) {
        if (slot < m_slotOfMode.size()) target = static_cast<size_t>(m_slotOfMode[slot]);
      } else {
        const auto found = std::find(m_slotOfMode.begin(), m_slotOfMode.end(), static_cast<int32_t>(slot));
        if (found != m_slotOfMode.end()) target = static_cast<size_t>(found - m_slotOfMode.begin());
      }
      if (target >= items) continue;
      SItem& item = m_layout->level0Items[slot];
      SSavedItem& saved = m_savedLevel0[target];
      saved.disappear = Save(item.disappear);
      libvint::IAnimation* highlight = Anim(item.highlight);
      saved.highlightPlaying = highlight && highlight->IsPlaying();
      Save(item.highlight);
      if (auto object = item.object.lock()) {
        saved.scale = object->GetScaleX();
        object->SetScale(1.0f);
        object->SetZOrder(static_cast<int32_t>(slot));
      }
    }
    m_savedLevel1Intro = Save(m_layout->level1Intro);
    m_savedLevel1Items.clear();
    for (SItem& item : m_layout->level1Items) {
      m_savedLevel1Items.push_back(Save(item.object));
      Save(item.highlight);
    }
  }
  if (m_state >= 6) {
    m_savedWinshowIntro = Save(m_layout->winshowIntro);
    m_savedBigWinItem = Save(m_layout->bigWinItem);
    m_savedHighlights.clear();
    for (const auto& highlight : m_layout->bigWinHighlights) m_savedHighlights.push_back(Save(highlight));
    m_savedTableTransition = Save(m_layout->tableTransition);
  }
  TndSetShown(m_layout->root, false);
  // The timer stops; what it was due to do stays pending for the new stage.
  if (auto timer = m_layout->timer.lock()) timer->SetTimer(0, false);
  StopAmbients();
}

void CTridoraLottery::Resize(int32_t orientation, libvint::IStage* stage) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_stage = stage;
  m_changingStage = false;
  if (stage == nullptr || m_state == -1) return;
  const CTndStageLock stageLock(m_stage);
  m_orientation = orientation == 1 ? 1 : 2;
  BuildLayout(stage);
  CentreOnStage();
  ResetVisuals();
  const bool waiting = m_state < 3;
  for (const auto& logo : m_layout->idleLogos) {
    TndSetShown(logo, waiting);
    if (!waiting) Halt(logo);
  }
  TndSetShown(m_layout->waitingScreen, waiting);
  if (waiting) {
    SetMissingPlayers(m_missingPlayers);
    ApplySubVariants();
  }
  ApplyHeroAvatar();
  RestoreState();
  TndSetShown(m_layout->root, true);
  if (m_state == 0) {
    PlayAmbient("tndpokerJPSNGLotteryWaitingScreenAmbient", true, false);
  } else if (m_state != 8) {
    PlayAmbient("tndpokerJPSNGLotteryAmbient0", true, false);
  }
}

void CTridoraLottery::RestoreLevel0() {
  SetupLevel0Items();
  const size_t items = std::min(m_layout->level0Items.size(), m_savedLevel0.size());
  bool finale = false;
  for (size_t slot = 0; slot < items; ++slot) {
    SItem& item = m_layout->level0Items[slot];
    SSavedAnimation disappear = m_savedLevel0[slot].disappear;
    disappear.playing = false;
    RestoreAnimation(item.disappear, disappear);
    if (m_twoLevels) continue;
    auto object = item.object.lock();
    if (!object) continue;
    object->SetScale(m_savedLevel0[slot].scale);
    if (m_savedLevel0[slot].scale > 1.0f) {
      object->SetZOrder(1000);
      finale = true;
    }
  }
  if (finale) RestartTimer();
  TndSetShown(m_layout->level0, true);
  ToEnd(m_layout->level0Intro);
  if (m_state != 3) return;
  for (size_t slot = 0; slot < items; ++slot) {
    if (!m_savedLevel0[slot].disappear.playing) continue;
    RestoreAnimation(m_layout->level0Items[slot].disappear, m_savedLevel0[slot].disappear);
    return;
  }
  for (size_t slot = 0; slot < items; ++slot) {
    if (!m_savedLevel0[slot].highlightPlaying) continue;
    Restart(m_layout->level0Items[slot].highlight);
    return;
  }
  if (!finale) Level0Step();
}

void CTridoraLottery::RestoreLevel1Items(bool tweensOfEntry) {
  SetupLevel1Items();
  ApplyTweens(tweensOfEntry ? "enter" : "win", tweensOfEntry ? -1 : m_duelWinnerSlot);
  for (size_t i = 0; i < m_layout->level1Items.size(); ++i) {
    TndSetShown(m_layout->level1Items[i].object, true);
    if (i < m_savedLevel1Items.size()) RestoreAnimation(m_layout->level1Items[i].object, m_savedLevel1Items[i]);
  }
  TndSetShown(m_layout->level1, true);
  ToEnd(m_layout->level1Intro);
}

void CTridoraLottery::RestoreState() {
  switch (m_state) {
    case 0:
      RestartTimer();
      return;
    case 1:
    case 2:
      SetupLevel0Items();
      GoToState(3);
      TndSetShown(m_layout->level0, true);
      ToEnd(m_layout->level0Intro);
      return;
    case 3:
      RestoreLevel0();
      return;
    case 4:
      RestoreLevel0();
      if (m_savedLevel1Intro.playing) {
        SetupLevel1Items();
        TndSetShown(m_layout->level1, true);
        RestoreAnimation(m_layout->level1Intro, m_savedLevel1Intro);
        return;
      }
      RestoreLevel1Items(true);
      return;
    case 5:
      SetupLevel0Items();
      RestoreLevel1Items(true);
      Level1Step();
      return;
    case 6:
      SetupLevel0Items();
      RestoreLevel1Items(false);
      return;
    case 7:
    case 8:
      SetupLevel0Items();
      RestoreLevel1Items(false);
      for (const SItem& item : m_layout->level1Items) ToEnd(item.object);
      if (m_duelWinnerSlot >= 0 && static_cast<size_t>(m_duelWinnerSlot) < m_layout->level1Items.size()) {
        if (libvint::IAnimation* highlight =
                Anim(m_layout->level1Items[static_cast<size_t>(m_duelWinnerSlot)].highlight)) {
          highlight->SetCurrentFrame(std::max(static_cast<int32_t>(highlight->GetDuration() / 2) - 1, 0));
        }
      }
      if (m_state == 7 && m_thirdScreenTime <= 0) {
        RestartTimer();
        return;
      }
      SetupWinshow();
      TndSetShown(m_layout->winshow, true);
      if (m_state == 7) {
        RestoreAnimation(m_layout->winshowIntro, m_savedWinshowIntro);
        return;
      }
      TndSetShown(m_layout->level1, false);
      ToEnd(m_layout->winshowIntro);
      RestartTimer();
      for (size_t i = 0; i < m_layout->bigWinHighlights.size(); ++i) {
        TndSetShown(m_layout->bigWinHighlights[i], true);
        RestoreAnimation(m_layout->bigWinHighlights[i],
                         {true, i < m_savedHighlights.size() ? m_savedHighlights[i].position : 0});
      }
      RestoreAnimation(m_layout->bigWinItem, {true, m_savedBigWinItem.position});
      return;
    case 12:
      SetupLevel0Items();
      SetupLevel1Items();
      if (m_twoLevels) {
        TndSetShown(m_layout->level1, true);
        for (const SItem& item : m_layout->level1Items) TndSetShown(item.object, true);
      }
      if (m_savedTableTransition.playing) {
        RestoreAnimation(m_layout->tableTransition, m_savedTableTransition);
      } else {
        RestartTimer();
      }
      return;
    default:
      return;
  }
}

}  // namespace tndpokerlib

#include "tndpokerlib/table/promowidgets/tridora21_progress_bar_ctrl.h"

#include <algorithm>
#include <cmath>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

constexpr uint32_t kTimerMessage = 275;
constexpr int32_t kOrientationLandscape = 2;
// The engine's timers stop at 15 ms or less: shorter waits are taken as this.
constexpr int64_t kShortestTimerMs = 16;
constexpr int64_t kLongestTimerMs = 24 * 60 * 60 * 1000;
// A step whose fill never reports its end (no key frames, a stopped
// animation) ends this long after the fill's own length.
constexpr int64_t kWatchdogSlackMs = 1000;

void SetAlpha(libvint::CDisplayObject* object, float alpha) {
  if (object != nullptr) object->SetAlpha(alpha);
}

libvint::CDisplayObject* FirstChild(const STndAnimatedObjectParts& parts) {
  if (!parts.object || parts.object->GetNumChildren() < 1) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(parts.object->GetChildAt(0).get());
}

void SetClipRight(libvint::CDisplayObject* object, float inset) {
  if (object == nullptr) return;
  libvint::SRectF area = object->GetClipRectArea();
  area.right = std::clamp(inset, 0.0f, 1.0f);
  object->SetClipRectArea(area);
}

void SetRelativeX(libvint::CDisplayObject* object, float x) {
  if (object == nullptr) return;
  libvint::CLayoutParams* params = object->GetLayoutParams();
  params->m_relativeX = x;
  params->m_relativePosition = true;
  object->RequestLayout();
}

void LoadKeyFrames(const STndAnimatedObjectParts& parts, const CTndVariant* tweens, const char* key) {
  const CTndVariant* frames = MemberPointer(tweens, key);
  if (parts.tween != nullptr && frames != nullptr) parts.tween->SetTweensVariant(*frames);
}

void Stop(const STndAnimatedObjectParts& parts) {
  if (parts.animation != nullptr) parts.animation->SetPlaying(false);
}

void Restart(const STndAnimatedObjectParts& parts) {
  if (parts.animation == nullptr) return;
  parts.animation->SetPlaying(false);
  parts.animation->SetCurrentFrame(0);
  parts.animation->SetPlaying(true);
}

// A timer length in whole milliseconds: not a number gives `fallback`.
int64_t TimerMs(const CTndVariant* tweens, const char* key, int64_t fallback) {
  const CTndVariant* value = MemberPointer(tweens, key);
  if (value == nullptr) return fallback;
  double ms = 0.0;
  if (TndRecord::ReadNumber(value, ms) != TndRecord::ENumberRead::FOUND) return 0;
  return static_cast<int64_t>(std::clamp(ms, 0.0, static_cast<double>(kLongestTimerMs)));
}

CTndVariant FloatValue(float value) {
  CTndVariant variant;
  variant.SetFloat(value);
  return variant;
}

}  // namespace

CTridora21ProgressBarCtrl::CTridora21ProgressBarCtrl() { TndQueryPokerService(kPromotionsHelperServiceGuid, &m_hub); }

CTridora21ProgressBarCtrl::~CTridora21ProgressBarCtrl() = default;

bool CTridora21ProgressBarCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                       const CTndVariant& definitions) {
  auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(root);
  if (!object || m_stage != nullptr || !TndRecord::IsMap(definitions)) return false;
  libvint::IStage* stage = object->GetStage();
  if (stage == nullptr || object->GetName().empty()) return false;
  const TTndString<char>& configId = TndRecord::TextOf(MemberPointer(object->GetTag(), "configurationDefId"));
  const CTndVariant* configuration = configId.empty() ? nullptr : MemberPointer(definitions, configId.c_str());
  if (configuration == nullptr || !TndRecord::IsMap(*configuration)) return false;
  m_configuration = *configuration;
  m_name = object->GetName();
  if (const CTndVariant* threshold = MemberPointer(m_configuration, "hotModeMultiplierThreshold")) {
    int64_t whole = 0;
    // A threshold beyond the full scale would never be reached: the default.
    if (threshold->GetType() >= CTndVariant::TYPE_CHAR && threshold->GetType() <= CTndVariant::TYPE_UINT64 &&
        TndRecord::ReadNumber(threshold, whole) == TndRecord::ENumberRead::FOUND) {
      m_threshold = whole > 20 ? 1700 : static_cast<int32_t>(std::max<int64_t>(0, whole) * 100);
    } else {
      m_threshold = 0;
    }
  }
  if (const CTndVariant* limit = MemberPointer(m_configuration, "limitProgressBarFillRatio")) {
    double ratio = 1.0;
    const bool read = TndRecord::ReadNumber(limit, ratio) == TndRecord::ENumberRead::FOUND;
    m_fillRatioLimit = read && ratio >= 0.0 && ratio <= 1.0 ? static_cast<float>(ratio) : 1.0f;
  }
  const CTndStageLock lock(stage);
  object->SetVisible(false);
  m_shown = false;
  m_stage = stage;
  return true;
}

float CTridora21ProgressBarCtrl::Fraction(int32_t value) const {
  const double share = static_cast<double>(value) / kFullScale * m_fillRatioLimit;
  return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

const CTndVariant* CTridora21ProgressBarCtrl::Config(const char* key) const {
  return MemberPointer(m_configuration, key);
}

const CTndVariant* CTridora21ProgressBarCtrl::Tweens(const char* set) const {
  return MemberPointer(Config("tweensDef"), set);
}

std::shared_ptr<libvint::IDisplayObject> CTridora21ProgressBarCtrl::GetRootObject() {
  return Binding() ? Binding()->root : nullptr;
}

bool CTridora21ProgressBarCtrl::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    if (m_item == nullptr && m_hub != nullptr) {
      void* found = nullptr;
      if (m_hub->QueryItemInterface(kTridora21ItemInterfaceId, false, &found)) {
        m_item = static_cast<IPromotionProviderItemTridora21*>(found);
      }
    }
    if (m_item == nullptr) return false;
    BindToStage(m_stage);
    Refresh(false);
  } else {
    Reset();
  }
  if (Binding() && Binding()->root) Binding()->root->SetVisible(show);
  m_shown = show;
  return true;
}

void CTridora21ProgressBarCtrl::BindToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_bindings.Bind(stage, [&](SBinding& binding) {
    binding.root =
        std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameUnderShared(m_name, m_parent.get()));
    if (!binding.root) return false;
    const char* orientation = m_orientation == kOrientationLandscape ? "landscape" : "portrait";
    const CTndVariant* patterns = MemberPointer(Config("childrenPatterns"), orientation);
    const auto find = [&](const char* role) {
      const CTndVariant* path = MemberPointer(patterns, role);
      if (path == nullptr || path->GetType() != CTndVariant::TYPE_STRING)
        return std::shared_ptr<libvint::IDisplayObject>();
      return libvint::TndGetChildByIndexPath(binding.root.get(), path->GetStringRef());
    };
    binding.fill = TndResolveTextObjectParts(find("progressFill"));
    binding.barImage = std::dynamic_pointer_cast<libvint::CImage>(find("imgProgressBar"));
    binding.thumb = TndResolveTextObjectParts(find("imageThumb"));
    binding.thumbText = TndResolveTextObjectParts(find("textThumbMultiplierValue"));
    binding.bustFill = TndResolveTextObjectParts(find("bustProgressFill"));
    binding.bustThumb = TndResolveTextObjectParts(find("bustImageThumb"));
    binding.bustText = TndResolveTextObjectParts(find("bustTextMultiplierValue"));
    return true;
  });
}

void CTridora21ProgressBarCtrl::ApplyBarLook(bool hot) {
  SBinding* binding = Binding();
  const CTndVariant* look = MemberPointer(Config("propsProgressFill"), hot ? "hot" : "normal");
  if (binding == nullptr || !binding->barImage || look == nullptr || !TndRecord::IsMap(*look)) return;
  binding->barImage->LoadDefinition(*look);
  binding->barImage->RequestLayout();
}

void CTridora21ProgressBarCtrl::Refresh(bool force) {
  SBinding* binding = Binding();
  if (m_item == nullptr || binding == nullptr || (IsPlayingStep() && !force)) return;
  const int32_t value = m_item->GetCollectedMultiplier();
  const float share = Fraction(value);
  SetAlpha(binding->thumbText.text.get(), 1.0f);
  SetMultiplierText(binding->thumbText.text.get(), value, false);
  SetAlpha(binding->thumb.image.get(), 1.0f);
  SetRelativeX(binding->thumb.image.get(), share);
  ApplyBarLook(value >= m_threshold);
  libvint::CDisplayObject* fill = FirstChild(binding->fill);
  SetAlpha(fill, 1.0f);
  SetClipRight(fill, 1.0f - share);
  SetAlpha(FirstChild(binding->bustFill), 0.0f);
  SetAlpha(binding->bustThumb.image.get(), 0.0f);
  SetAlpha(binding->bustText.text.get(), 0.0f);
  if (binding->root) binding->root->RequestLayout();
}

void CTridora21ProgressBarCtrl::Reset() {
  m_item = nullptr;
  const std::lock_guard lock(m_queueMutex);
  m_currentKey = 0;
  m_step = STridora21ProgressUpdate();
  m_pending.clear();
}

void CTridora21ProgressBarCtrl::SetMultiplierText(libvint::CTextField* text, int32_t value, bool compact) {
  if (text == nullptr) return;
  const bool whole = value % 100 == 0;
  // Under a tenth no multiplier is meant: "0.0" would tell the player nothing.
  const bool underATenth = !whole && value > -10 && value < 10;
  if (underATenth || (compact && (!whole || value >= 10000))) {
    text->SetText(TTndString<char>());
    return;
  }
  text->SetText(whole ? TTndString<char>::Format("%d", value / 100)
                      : TTndString<char>::Format("%.1f", static_cast<double>(value) / 100.0));
}

bool CTridora21ProgressBarCtrl::ProcessNextStep() {
  const std::lock_guard lock(m_queueMutex);
  // A loop, not a recursion: a long queue of stale keys costs no stack.
  while (m_currentKey == 0 && !m_pending.empty()) {
    const uint64_t key = m_pending.front();
    m_pending.pop_front();
    STridora21ProgressUpdate step;
    if (m_item == nullptr || key == 0 || !m_item->GetProgressStep(key, step)) continue;
    m_currentKey = key;
    m_step = step;
    if (step.bust) {
      AnimateBust(true);
    } else {
      AnimateProgress(step.winToken >= 0, true);
    }
    return false;
  }
  return true;
}

void CTridora21ProgressBarCtrl::StartTimer(libvint::CDisplayObject* object, STimer& timer, int64_t ms) {
  timer.running = true;
  timer.remainingMs = ms;
  if (object != nullptr) object->SetTimer(static_cast<int32_t>(std::max(ms, kShortestTimerMs)), false);
}

void CTridora21ProgressBarCtrl::StartThumbTimer(const CTndVariant* tweens) {
  m_thumbTimer.running = false;
  SBinding* binding = Binding();
  if (!binding->thumb.image || binding->thumb.tween == nullptr || tweens == nullptr) return;
  const int64_t ms = TimerMs(tweens, "timerThumb", 0);
  if (ms > 0) StartTimer(binding->thumb.image.get(), m_thumbTimer, ms);
}

void CTridora21ProgressBarCtrl::AnimateProgress(bool tokenWon, bool animate) {
  SBinding* binding = Binding();
  if (binding == nullptr || m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  const CTndVariant* tweens = Tweens(tokenWon ? "tokenProgress" : "normalProgress");
  // Key frames and variables are refused while playing.
  StopAll();
  const float from = Fraction(m_step.startFrom);
  const float to = Fraction(m_step.collectedMultiplier);
  if (binding->fill.tween != nullptr && MemberPointer(tweens, "progressFill") != nullptr) {
    binding->fill.tween->ClearVariables();
    binding->fill.tween->SetVariable("clipRightStart", FloatValue(1.0f - from));
    binding->fill.tween->SetVariable("clipRightEnd", FloatValue(1.0f - to));
    LoadKeyFrames(binding->fill, tweens, "progressFill");
  }
  if (binding->thumb.tween != nullptr && MemberPointer(tweens, "thumb") != nullptr) {
    binding->thumb.tween->ClearVariables();
    binding->thumb.tween->SetVariable("marginLeftStart", FloatValue(from));
    binding->thumb.tween->SetVariable("marginLeftEnd", FloatValue(to));
    LoadKeyFrames(binding->thumb, tweens, "thumb");
  }
  if (animate) StartThumbTimer(tweens);
  if (binding->thumbText.text) {
    // The step starts where the bar stands: its text until the text timer.
    if (animate) SetMultiplierText(binding->thumbText.text.get(), m_step.startFrom, false);
    const int64_t textMs = TimerMs(tweens, "timerTextMultiplierValue", 0);
    ApplyThumbTextTweens(tweens, animate);
    if (!animate) return;
    StartTimer(binding->thumbText.text.get(), m_textTimer, textMs);
  } else if (animate) {
    m_textTimer.running = false;
  }
  if (!animate) return;
  Restart(binding->fill);
  Restart(binding->thumb);
  m_stepStartNs = platform::clock::MonotonicNs();
  ArmWatchdog();
}

void CTridora21ProgressBarCtrl::AnimateBust(bool animate) {
  SBinding* binding = Binding();
  if (binding == nullptr || m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  const CTndVariant* tweens = Tweens("bustProgress");
  StopAll();
  const float from = Fraction(m_step.startFrom);
  libvint::CDisplayObject* bustFill = FirstChild(binding->bustFill);
  SetAlpha(bustFill, 0.0f);
  SetClipRight(bustFill, 1.0f - from);
  LoadKeyFrames(binding->bustFill, tweens, "bustProgressFill");
  SetAlpha(binding->bustText.text.get(), 0.0f);
  SetMultiplierText(binding->bustText.text.get(), m_step.startFrom + m_step.multiplier, true);
  SetAlpha(binding->bustThumb.image.get(), 0.0f);
  SetRelativeX(binding->bustThumb.image.get(), from);
  LoadKeyFrames(binding->bustThumb, tweens, "bustThumb");
  LoadKeyFrames(binding->fill, tweens, "progressFill");
  LoadKeyFrames(binding->thumb, tweens, "thumb");
  if (animate) StartThumbTimer(tweens);
  if (binding->thumbText.text) {
    if (animate) SetMultiplierText(binding->thumbText.text.get(), m_step.startFrom, false);
    const int64_t textMs = TimerMs(tweens, "timerTextMultiplierValue", 500);
    ApplyThumbTextTweens(tweens, animate);
    if (!animate) return;
    StartTimer(binding->thumbText.text.get(), m_textTimer, textMs);
  } else {
    if (!animate) return;
    m_textTimer.running = false;
  }
  for (const STndAnimatedObjectParts* parts :
       {&binding->bustFill, &binding->bustText, &binding->bustThumb, &binding->fill, &binding->thumb}) {
    Restart(*parts);
  }
  m_stepStartNs = platform::clock::MonotonicNs();
  ArmWatchdog();
}

void CTridora21ProgressBarCtrl::StopAll() {
  SBinding* binding = Binding();
  CountFillStop();
  for (const STndAnimatedObjectParts* parts : {&binding->fill, &binding->thumb, &binding->thumbText, &binding->bustFill,
                                               &binding->bustThumb, &binding->bustText}) {
    Stop(*parts);
  }
}

void CTridora21ProgressBarCtrl::CountFillStop() {
  // Stopping a playing animation posts its end as well: that one ends no step.
  libvint::IAnimation* fill = Binding()->fill.animation;
  if (fill != nullptr && fill->IsPlaying()) ++m_strayFillEnds;
}

void CTridora21ProgressBarCtrl::ArmWatchdog() {
  SBinding* binding = Binding();
  if (!binding->root) return;
  const int64_t fillMs = binding->fill.animation != nullptr && binding->fill.animation->IsPlaying()
                             ? binding->fill.animation->GetDuration()
                             : 0;
  binding->root->SetTimer(
      static_cast<int32_t>(std::clamp<int64_t>(fillMs + kWatchdogSlackMs, kShortestTimerMs, kLongestTimerMs)), false);
}

void CTridora21ProgressBarCtrl::ApplyThumbTextTweens(const CTndVariant* tweens, bool play) {
  SBinding* binding = Binding();
  if (binding == nullptr || binding->thumbText.tween == nullptr) return;
  if (MemberPointer(tweens, "thumbText") == nullptr) return;
  LoadKeyFrames(binding->thumbText, tweens, "thumbText");
  if (play) Restart(binding->thumbText);
}

void CTridora21ProgressBarCtrl::OnTextTimer() {
  m_textTimer.running = false;
  SBinding* binding = Binding();
  if (binding == nullptr) return;
  const int32_t value = m_step.winToken < 0 ? m_step.collectedMultiplier : m_step.startFrom + m_step.multiplier;
  SetMultiplierText(binding->thumbText.text.get(), value, false);
}

void CTridora21ProgressBarCtrl::OnThumbTimer() {
  m_thumbTimer.running = false;
  SBinding* binding = Binding();
  if (binding == nullptr || !binding->thumb.image || m_instance.empty()) return;
  if (m_step.winToken >= 0 && m_instance == m_step.instance) {
    libvint::SRect bounds;
    binding->thumb.image->GetBounds(nullptr, bounds);
    CTndVariant place;
    place.SetKey("x", CTndVariant(bounds.left));
    place.SetKey("y", CTndVariant(bounds.top));
    place.SetKey("tier", CTndVariant(m_step.winToken));
    Post(VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED, place);
    return;
  }
  Post(VRM_TNDPOKERLIB_TOKEN_PROMO_PROGRESS_STEP, CTndVariant());
}

void CTridora21ProgressBarCtrl::Post(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}

void CTridora21ProgressBarCtrl::EndStep() {
  {
    const CTndStageLock lock(m_stage);
    if (Binding() && Binding()->root) Binding()->root->SetTimer(0, false);
    if (m_step.startFrom < m_threshold && m_threshold <= m_step.collectedMultiplier) ApplyBarLook(true);
  }
  const bool ours = !m_instance.empty() && m_instance == m_step.instance;
  // Another table's token step stays for that table's bar to show.
  if (m_item != nullptr && (m_step.winToken < 0 || ours)) m_item->ConsumeProgressStep(m_currentKey);
  {
    const std::lock_guard lock(m_queueMutex);
    m_currentKey = 0;
    m_step = STridora21ProgressUpdate();
  }
  ProcessNextStep();
}

int32_t CTridora21ProgressBarCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    Reset();
    return -1;
  }
  SBinding* binding = Binding();
  if (binding == nullptr) return -1;
  if (id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE && sender != nullptr && sender == binding->fill.object.get()) {
    // Counted also while hidden, so that no later end is taken for a stray one.
    if (m_strayFillEnds > 0) {
      --m_strayFillEnds;
    } else if (m_shown && IsPlayingStep()) {
      EndStep();
    }
    return -1;
  }
  if (!m_shown) return -1;
  if (sender == nullptr) {
    if (id == VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS_UPDATE_READY) {
      const std::lock_guard lock(m_queueMutex);
      m_pending.push_back(data.ToUInt64());
      ProcessNextStep();
    } else if (id == VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS) {
      const CTndStageLock lock(m_stage);
      Refresh(false);
    }
    return -1;
  }
  if (id == kTimerMessage) {
    if (sender == binding->root.get()) {
      if (IsPlayingStep()) EndStep();
      return 0;
    }
    if (sender == binding->thumbText.text.get()) {
      const CTndStageLock lock(m_stage);
      OnTextTimer();
      return 0;
    }
    if (sender == binding->thumb.image.get()) {
      const CTndStageLock lock(m_stage);
      OnThumbTimer();
      return 0;
    }
    if (sender == binding->fill.object.get() && TndRecord::IsMap(data) && binding->barImage) {
      const CTndStageLock lock(m_stage);
      binding->barImage->LoadDefinition(data);
      return 0;
    }
    return -1;
  }
  return -1;
}

std::array<libvint::IAnimation*, 6> CTridora21ProgressBarCtrl::Animations() const {
  SBinding* binding = Binding();
  return {binding->fill.animation,     binding->thumb.animation,     binding->thumbText.animation,
          binding->bustFill.animation, binding->bustThumb.animation, binding->bustText.animation};
}

bool CTridora21ProgressBarCtrl::UsedInStep(size_t index) const {
  // The bust parts play only in a bust step, the thumb text in the others.
  return index < 2 || (m_step.bust ? index >= 3 : index == 2);
}

void CTridora21ProgressBarCtrl::SetOrientation(int32_t, int32_t) {
  SBinding* binding = Binding();
  if (!m_shown || binding == nullptr) return;
  const CTndStageLock lock(m_stage);
  if (IsPlayingStep()) {
    const int64_t elapsedMs = (platform::clock::MonotonicNs() - m_stepStartNs) / 1000000;
    for (STimer* timer : {&m_thumbTimer, &m_textTimer}) {
      timer->remainingMs = timer->running ? std::max<int64_t>(0, timer->remainingMs - elapsedMs) : 0;
    }
    if (binding->thumb.image) binding->thumb.image->SetTimer(0, false);
    if (binding->thumbText.text) binding->thumbText.text->SetTimer(0, false);
    if (binding->root) binding->root->SetTimer(0, false);
    const std::array<libvint::IAnimation*, 6> animations = Animations();
    for (size_t i = 0; i < animations.size(); ++i) {
      if (animations[i] == nullptr || !UsedInStep(i)) continue;
      if (i == 0) CountFillStop();
      m_saved[i] = {animations[i]->IsPlaying(), animations[i]->GetCurrentFrame()};
      animations[i]->SetPlaying(false);
    }
  }
  if (binding->root) binding->root->SetVisible(false);
}

void CTridora21ProgressBarCtrl::ResumeTimer(STimer& timer, libvint::CDisplayObject* object,
                                            void (CTridora21ProgressBarCtrl::*fire)()) {
  if (!timer.running) return;
  if (timer.remainingMs < 1 || object == nullptr) {
    timer.running = false;
    (this->*fire)();
    return;
  }
  StartTimer(object, timer, timer.remainingMs);
}

void CTridora21ProgressBarCtrl::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  m_orientation = orientation;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindToStage(stage);
  SBinding* binding = Binding();
  if (binding == nullptr) return;
  Refresh(true);
  if (IsPlayingStep()) {
    if (m_step.bust) {
      AnimateBust(false);
    } else {
      AnimateProgress(m_step.winToken >= 0, false);
    }
    ResumeTimer(m_thumbTimer, binding->thumb.image.get(), &CTridora21ProgressBarCtrl::OnThumbTimer);
    ResumeTimer(m_textTimer, binding->thumbText.text.get(), &CTridora21ProgressBarCtrl::OnTextTimer);
    const std::array<libvint::IAnimation*, 6> animations = Animations();
    for (size_t i = 0; i < animations.size(); ++i) {
      if (animations[i] == nullptr || !UsedInStep(i)) continue;
      animations[i]->SetCurrentFrame(m_saved[i].position);
      animations[i]->SetPlaying(m_saved[i].playing);
    }
    m_stepStartNs = platform::clock::MonotonicNs();
    ArmWatchdog();
  }
  if (binding->root) binding->root->SetVisible(true);
}

}  // namespace tndpokerlib

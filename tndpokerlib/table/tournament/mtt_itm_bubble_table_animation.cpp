#include "tndpokerlib/table/tournament/mtt_itm_bubble_table_animation.h"

#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/mtt_itm_support.h"

namespace tndpokerlib {
namespace {

constexpr const char* kStopEvent = "animation_stop";

void Collect(const libvint::IDisplayObject& parent, const std::regex& pattern,
             std::vector<std::shared_ptr<libvint::IDisplayObject>>& found) {
  for (int32_t i = 0; i < parent.GetNumChildren(); ++i) {
    std::shared_ptr<libvint::IDisplayObject> child = parent.GetChildAt(i);
    if (!child) continue;
    const TTndString<char>& name = child->GetName();
    if (!name.empty() && std::regex_match(name.begin(), name.end(), pattern)) found.push_back(child);
    Collect(*child, pattern, found);
  }
}

void PostFromStage(libvint::IStage* stage, uint32_t id) {
  if (auto* object = stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr) {
    object->PostMessage(id, CTndVariant());
  }
}

}  // namespace

CTndMttItmBubbleTableAnimation::CTndMttItmBubbleTableAnimation()
    : m_alive(std::make_shared<CTndMttItmBubbleTableAnimation*>(this)) {}

CTndMttItmBubbleTableAnimation::~CTndMttItmBubbleTableAnimation() { m_alive.reset(); }

bool CTndMttItmBubbleTableAnimation::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                            const CTndVariant& context) {
  if (!root || context.GetType() == CTndVariant::TYPE_EMPTY || root->GetStage() == nullptr) return false;
  m_context = context;
  m_root = root;
  const CTndVariant config = itm::Configuration(context);
  m_assets = TndRecord::Member(config, "itmBubbleAndCoinRainAnimationAssets");
  m_objectProps = TndRecord::Member(config, "itmBubbleSpineAnimationObjectProps");
  m_burstSound = TndRecord::TextMember(config, "itmBubbleBurstSoundId");
  const CTndVariant names = TndRecord::Member(config, "itmBubbleSpineAnimationIds");
  if (names.GetType() == CTndVariant::TYPE_VECTOR) {
    for (const auto& name : names.GetVector()) {
      m_animationNames.push_back(name && name->GetType() == CTndVariant::TYPE_STRING ? name->GetStringRef() : "");
    }
  }
  const TTndString<char> pattern = TndRecord::TextMember(config, "animationObjectsRegExpression");
  if (!pattern.empty()) {
    try {
      m_pattern = std::make_unique<std::regex>(pattern.c_str(), std::regex::ECMAScript);
    } catch (const std::regex_error&) {
      // The pattern is the definition's: not repeated into the log.
      libvint::TndEngineLog(
          "[CTndMttItmBubbleTableAnimation::Create] \"animationObjectsRegExpression\" does not compile");
    }
  }
  TndQueryPokerService(kTndPokerSoundsManagerGuid, &m_sounds);
  m_settings = itm::UserSettings();
  m_stage = root->GetStage();
  AddStage(m_stage);
  return true;
}

void CTndMttItmBubbleTableAnimation::AddStage(libvint::IStage* stage) {
  if (stage != nullptr) m_stages.try_emplace(stage);
}

bool CTndMttItmBubbleTableAnimation::CollectAnimations(libvint::IStage* stage) {
  auto entry = m_stages.find(stage);
  if (entry == m_stages.end()) return false;
  if (entry->second.empty() && m_pattern) Collect(stage->GetStageObject(), *m_pattern, entry->second);
  return !entry->second.empty();
}

std::vector<CSpineAnimation*> CTndMttItmBubbleTableAnimation::GetAnimations(libvint::IStage* stage) const {
  std::vector<CSpineAnimation*> found;
  auto entry = m_stages.find(stage);
  if (entry == m_stages.end()) return found;
  for (const auto& object : entry->second) {
    if (auto* spine = dynamic_cast<CSpineAnimation*>(object.get())) found.push_back(spine);
  }
  return found;
}

bool CTndMttItmBubbleTableAnimation::PlayOn(libvint::IStage* stage, int32_t step, int32_t startMs) {
  const TTndString<char>& name = m_animationNames[static_cast<size_t>(step)];
  const CTndStageLock lock(stage);
  if (!CollectAnimations(stage)) return false;
  bool played = false;
  for (CSpineAnimation* spine : GetAnimations(stage)) {
    if (name.empty()) break;
    if (step == 0 && spine->IsPlaying()) continue;
    if (spine->IsPlaying() && m_step == 0) {
      // The idle bubbles end when the burst is asked for.
      spine->SetPlaying(false);
      continue;
    }
    if (!spine->HasAnimation(name) && m_objectProps.GetType() == CTndVariant::TYPE_MAP) {
      TndViewApplyRecord(*spine, m_objectProps);
    }
    if (!spine->SetAnimation(name)) continue;
    if (step == 1 && m_soundArmed) {
      itm::PlaySound(m_sounds, m_settings, m_burstSound);
      m_soundArmed = false;
      std::weak_ptr<CTndMttItmBubbleTableAnimation*> alive = m_alive;
      m_stopListener = libvint::CEventListener::Create(kStopEvent, [alive](libvint::IEvent* event) {
        if (auto view = alive.lock()) (*view)->OnAnimationStop(event);
      });
    }
    if (!spine->HasEventListener(kStopEvent) && m_stopListener) spine->AddEventListener(m_stopListener);
    spine->SetCurrentFrame(startMs < 0 ? 0 : startMs);
    spine->SetRepeatCount(step == 0 ? 0 : 1);
    spine->SetVisible(true);
    spine->SetPlaying(true);
    spine->RequestLayout();
    m_playing = true;
    played = true;
  }
  return played;
}

bool CTndMttItmBubbleTableAnimation::Play(int32_t step, int32_t startMs, libvint::IStage* stage) {
  if (!LoadAssets()) {
    m_step = step;
    m_stepSeen = step;
    return false;
  }
  // Levels of data never index past the two names.
  if (step < 0 || static_cast<size_t>(step) >= m_animationNames.size()) return false;
  bool played = false;
  if (stage != nullptr) {
    played = PlayOn(stage, step, startMs);
  } else {
    for (const auto& entry : m_stages) {
      if (entry.first->GetStageObject().IsVisible()) played = PlayOn(entry.first, step, startMs) || played;
    }
  }
  if (stage == nullptr && m_step == 0 && step == 1) {
    m_step = 1;
    m_stepSeen = 1;
    played = Play(1, startMs, nullptr) || played;
  }
  return played;
}

bool CTndMttItmBubbleTableAnimation::LoadAssets() {
  if (m_assets.GetType() != CTndVariant::TYPE_MAP || m_loader) return false;
  if (m_loadEnded) return true;
  itm::SMissingAssets missing = itm::CollectMissing(m_assets);
  if (missing.Empty()) return true;
  m_loaderStage = m_stage;
  m_loader = itm::StartLoading(missing, m_stage);
  return false;
}

void CTndMttItmBubbleTableAnimation::OnAssetsLoaded() {
  m_loader.reset();
  m_loadEnded = true;
  Play(m_step, 0, nullptr);
  m_loadEnded = false;
}

void CTndMttItmBubbleTableAnimation::OnAnimationStop(libvint::IEvent* event) {
  if (m_ignoreStops || event == nullptr || m_stepSeen != 1) return;
  // The stop is dispatched under the stopping object's stage lock: the
  // hiding, which locks every stage, runs from the message queue.
  PostFromStage(m_stage, VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED);
}

void CTndMttItmBubbleTableAnimation::OnBurstEnded() {
  if (!m_stopListener || m_step != 1) return;
  m_stopListener.reset();
  m_ignoreStops = true;
  for (const auto& entry : m_stages) {
    const CTndStageLock lock(entry.first);
    for (CSpineAnimation* spine : GetAnimations(entry.first)) {
      spine->SetCurrentFrame(0);
      spine->SetVisible(false);
      spine->SetPlaying(false);
    }
  }
  m_ignoreStops = false;
  PostFromStage(m_stage, VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_BURST_ENDED);
}

bool CTndMttItmBubbleTableAnimation::Show(bool show) {
  if (show || !m_playing) return false;
  // A hide is no burst end: its stops post nothing.
  m_ignoreStops = true;
  for (const auto& entry : m_stages) {
    const CTndStageLock lock(entry.first);
    for (CSpineAnimation* spine : GetAnimations(entry.first)) itm::StopAndUnload(*spine);
  }
  m_ignoreStops = m_orientationPause;
  m_playing = false;
  return true;
}

void CTndMttItmBubbleTableAnimation::SetOrientation(int32_t, int32_t) {
  if (!m_playing) return;
  m_ignoreStops = true;
  if (!m_orientationPause) {
    m_savedPosition = -1;
    m_wasPlaying = false;
    m_orientationPause = true;
  }
  for (const auto& entry : m_stages) {
    const CTndStageLock lock(entry.first);
    for (CSpineAnimation* spine : GetAnimations(entry.first)) {
      if (!m_wasPlaying) m_wasPlaying = spine->IsPlaying();
      if (m_wasPlaying) {
        if (m_savedPosition < 0) m_savedPosition = spine->GetCurrentFrame();
        spine->SetPlaying(false);
      }
      spine->SetVisible(false);
    }
  }
}

void CTndMttItmBubbleTableAnimation::Resize(int32_t, libvint::IStage* stage) {
  AddStage(stage);
  if (m_wasPlaying) Play(m_step, m_savedPosition, stage);
  m_orientationPause = false;
  m_ignoreStops = false;
}

std::shared_ptr<libvint::IDisplayObject> CTndMttItmBubbleTableAnimation::GetRootObject() { return m_root; }

int32_t CTndMttItmBubbleTableAnimation::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (m_stage == nullptr) return -1;
  if (m_loader && itm::IsLoaderEnd(m_loader.get(), m_loaderStage, sender, id, data)) {
    OnAssetsLoaded();
    return 0;
  }
  if (sender == nullptr) return -1;
  switch (id) {
    case VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_SHOW:
      Play(0, 0, nullptr);
      return 0;
    case VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_STEP:
      Play(1, 0, nullptr);
      return 0;
    case VRM_TNDPOKERLIB_MTT_ITM_BUBBLE_HIDE:
      Show(false);
      return 0;
    case VRM_TNDPOKERLIB_TOKEN_PROMO_TIER_REACHED:
      if (sender->GetStage() != m_stage) return -1;
      OnBurstEnded();
      return 0;
    default:
      return -1;
  }
}

}  // namespace tndpokerlib

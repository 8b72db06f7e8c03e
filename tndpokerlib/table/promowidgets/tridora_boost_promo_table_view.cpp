#include "tndpokerlib/table/promowidgets/tridora_boost_promo_table_view.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kTimerMessage = 275;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr const char* kSound = "tridoraBoostPromoTableAnimation";
constexpr const char* kHideKey = "boostHide";

libvint::IAnimation* AnimationOf(const std::shared_ptr<libvint::CDisplayObject>& object) {
  return object ? static_cast<libvint::IAnimation*>(object->QueryKind(libvint::kQueryKindAnimation)) : nullptr;
}

// Through the stage, so that the table takes it as its own stage's.
void PostToOwnWindow(libvint::IStage* stage, uint32_t id) {
  auto* object = stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
  if (object != nullptr) object->PostMessage(id, CTndVariant());
}

}  // namespace

CTridoraBoostPromoTableView::CTridoraBoostPromoTableView(CTndPokerSoundsManager* sounds) : m_sounds(sounds) {
  if (m_sounds == nullptr) TndQueryPokerService(kTndPokerSoundsManagerGuid, &m_sounds);
}

CTridoraBoostPromoTableView::~CTridoraBoostPromoTableView() = default;

bool CTridoraBoostPromoTableView::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                         const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  const TTndString<char> prefix = TndRecord::TextMember(object->GetTag(), "prefixChildrenObjsDef");
  const CTndVariant* landscape = TndRecord::MemberPointer(definitions, (prefix + "Landscape").c_str());
  if (prefix.empty() || landscape == nullptr) return false;
  m_definitions[1] = *landscape;
  if (const CTndVariant* portrait = TndRecord::MemberPointer(definitions, (prefix + "Portrait").c_str())) {
    m_definitions[0] = *portrait;
  }
  m_name = object->GetName();
  m_stage = object->GetStage();
  const CTndStageLock lock(m_stage);
  object->SetVisible(false);
  m_shown = false;
  BindToStage(m_stage, TndViewDeviceOrientation() - 1);
  return true;
}

void CTridoraBoostPromoTableView::BindToStage(libvint::IStage* stage, int32_t orientationIndex) {
  if (stage == nullptr) return;
  libvint::IStage* before = Binding() != nullptr ? m_boundStage : nullptr;
  const int32_t beforeIndex = m_boundIndex;
  const SBinding& binding =
      m_bindings.Bind(stage, [&](SBinding& record) { return FillBinding(stage, orientationIndex, record); });
  if (binding.root) {
    m_boundStage = stage;
    m_boundIndex = orientationIndex;
    return;
  }
  // A stage whose parts could not be built leaves the current binding.
  if (before == nullptr || before == stage) {
    m_bindings.ForgetCurrent();
    return;
  }
  m_bindings.Bind(before, [&](SBinding& record) { return FillBinding(before, beforeIndex, record); });
}

bool CTridoraBoostPromoTableView::FillBinding(libvint::IStage* stage, int32_t orientationIndex, SBinding& binding) {
  std::shared_ptr<libvint::CDisplayObject> root = TndViewFindOnStageShared(stage, m_name);
  if (!root || orientationIndex < 0 || orientationIndex > 1) return false;
  const CTndVariant& children = m_definitions[orientationIndex];
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
  if (children.GetType() == CTndVariant::TYPE_EMPTY || creator == nullptr ||
      !creator->CreateChildren(root.get(), children))
    return false;
  binding.root = root;
  binding.fadeObject = TndViewFindOnStageShared(stage, m_name + "AnimationFadeView");
  binding.fade = AnimationOf(binding.fadeObject);
  if (binding.fade == nullptr) binding.fadeObject.reset();
  for (int32_t index = 0;; ++index) {
    std::shared_ptr<libvint::CDisplayObject> theme =
        TndViewFindOnStageShared(stage, TTndString<char>::Format("%sAnimationTheme%d", m_name.c_str(), index));
    if (!theme) break;
    libvint::IAnimation* animation = AnimationOf(theme);
    if (animation == nullptr) continue;
    theme->SetVisible(false);
    binding.themeObjects.push_back(theme);
    binding.themes.push_back(animation);
  }
  for (int32_t index = 0;; ++index) {
    std::shared_ptr<libvint::CDisplayObject> text =
        TndViewFindOnStageShared(stage, TTndString<char>::Format("%sPrizeText%d", m_name.c_str(), index));
    if (!text) break;
    binding.prizeTexts.push_back(text);
  }
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTridoraBoostPromoTableView::GetRootObject() {
  return Binding() ? Binding()->root : nullptr;
}

bool CTridoraBoostPromoTableView::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return true;
  {
    const CTndStageLock lock(m_stage);
    m_shown = show;
    if (show) {
      BindToStage(m_stage, TndViewDeviceOrientation() - 1);
      if (Binding() != nullptr && Binding()->fade != nullptr) Binding()->fade->SetCurrentFrame(0);
      CenterOnStage();
    } else {
      StopSound();
      m_pendingHide.reset();
      ++m_hideGeneration;
      m_themeStarted.assign(m_themeStarted.size(), false);
      m_started = 0;
      m_fading = false;
    }
    UpdatePrizeTexts();
    if (SBinding* binding = Binding()) {
      if (!show) {
        for (size_t index = 0; index < binding->themes.size(); ++index) {
          binding->themes[index]->SetPlaying(false);
          binding->themeObjects[index]->SetVisible(false);
        }
        if (binding->fade != nullptr) binding->fade->SetPlaying(false);
      }
      binding->root->SetVisible(show);
    }
  }
  PostToOwnWindow(m_stage,
                  show ? VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_OPENED : VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_CLOSED);
  return true;
}

void CTridoraBoostPromoTableView::CenterOnStage() {
  SBinding* binding = Binding();
  if (binding == nullptr || m_stage == nullptr) return;
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
  if (stage == nullptr) return;
  TndViewMoveTo(*binding->root, (stage->GetWidth() - binding->root->GetWidth()) >> 1,
                (stage->GetHeight() - binding->root->GetHeight()) >> 1);
}

void CTridoraBoostPromoTableView::SetPrizeIndex(int32_t index) {
  if (index == m_prizeIndex) return;
  m_prizeIndex = index;
  if (m_shown) UpdatePrizeTexts();
}

void CTridoraBoostPromoTableView::UpdatePrizeTexts() {
  if (Binding() == nullptr || m_prizeIndex <= 0) return;
  const TTndString<char> id = TTndString<char>::Format("tridoraBoost.prize.desc.%d", m_prizeIndex);
  for (const std::shared_ptr<libvint::CDisplayObject>& object : Binding()->prizeTexts) {
    if (auto* text = dynamic_cast<libvint::ITextField*>(object.get())) text->SetLangIdText(id);
  }
}

void CTridoraBoostPromoTableView::StopSound() {
  if (m_soundHandle > 0 && m_sounds != nullptr) m_sounds->StopSound(m_soundHandle);
  m_soundHandle = -1;
}

void CTridoraBoostPromoTableView::Play(int64_t timeLimitMs) {
  SBinding* binding = Binding();
  if (!m_shown || binding == nullptr) return;
  const CTndStageLock lock(m_stage);
  m_themeStarted.resize(binding->themes.size(), false);
  for (size_t index = 0; index < binding->themes.size(); ++index) {
    libvint::IAnimation* theme = binding->themes[index];
    if (theme->IsPlaying()) continue;
    theme->SetCurrentFrame(0);
    const int64_t duration = theme->GetDuration();
    // Only a positive limit ends the view early; without one a theme of no
    // length would leave it up for ever, so it ends through the fade.
    if (timeLimitMs > 0 && (duration == 0 || timeLimitMs < duration)) ScheduleHide(timeLimitMs);
    binding->themeObjects[index]->SetVisible(true);
    theme->SetPlaying(true);
    m_themeStarted[index] = true;
    ++m_started;
  }
  if (m_started <= 0) return;
  StopSound();
  if (m_sounds != nullptr) m_soundHandle = m_sounds->PlayTriDoraSound(kSound, m_stage, false, -1, 1.0f, false);
}

void CTridoraBoostPromoTableView::ScheduleHide(int64_t delayMs) {
  libvint::IJuggler* juggler = TndViewJuggler(m_stage);
  SBinding* binding = Binding();
  if (juggler == nullptr || binding == nullptr) return;
  // The juggler runs on the render thread: the call only posts, from the
  // root held weakly, and the hide runs where the view's other calls do.
  const int32_t generation = ++m_hideGeneration;
  std::weak_ptr<libvint::CDisplayObject> root = binding->root;
  m_pendingHide = juggler->DelayCall(
      [root, generation](const CTndVariant&) {
        CTndVariant data;
        data.SetKey(kHideKey, CTndVariant(generation));
        if (const std::shared_ptr<libvint::CDisplayObject> object = root.lock())
          object->PostMessage(kTimerMessage, data);
      },
      std::min(delayMs, kMaxTimeLimitMs), CTndVariant());
}

bool CTridoraBoostPromoTableView::AnyStartedThemePlays() const {
  const SBinding* binding = Binding();
  for (size_t index = 0; index < binding->themes.size() && index < m_themeStarted.size(); ++index) {
    if (m_themeStarted[index] && binding->themes[index]->IsPlaying()) return true;
  }
  return false;
}

void CTridoraBoostPromoTableView::EndThemePhase() {
  m_themeStarted.assign(m_themeStarted.size(), false);
  m_started = 0;
  SBinding* binding = Binding();
  if (binding->fade == nullptr) {
    Show(false);
    return;
  }
  {
    const CTndStageLock lock(m_stage);
    binding->fade->SetCurrentFrame(0);
    binding->fade->SetPlaying(true);
    m_fading = true;
  }
  PostToOwnWindow(m_stage, VRM_TNDPOKERLIB_TRIDO_BOOST_TABLE_VIEW_HIDDEN);
}

int32_t CTridoraBoostPromoTableView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SBinding* binding = Binding();
  if (!m_shown || binding == nullptr) return -1;
  if (id == libvint::VRM_LIBVINT_ANIMATION_COMPLETE && sender != nullptr) {
    if (sender == binding->fadeObject.get()) {
      // Stopping the fade for an orientation change posts its end as well.
      if (m_fading && !m_suspended && !binding->fade->IsPlaying()) Show(false);
      return 0;
    }
    const auto theme = std::find_if(binding->themeObjects.begin(), binding->themeObjects.end(),
                                    [sender](const auto& object) { return object.get() == sender; });
    if (theme == binding->themeObjects.end()) return -1;
    if (!m_suspended && m_started > 0 && !AnyStartedThemePlays()) EndThemePhase();
    return 0;
  }
  if (id == kTimerMessage && sender != nullptr && sender == binding->root.get()) {
    if (TndRecord::MemberPointer(data, kHideKey) == nullptr) return -1;
    if (m_pendingHide && TndRecord::Int32Member(data, kHideKey, -1) == m_hideGeneration) Show(false);
    return 0;
  }
  if (id == kLanguageLoaded && sender == nullptr) {
    const CTndStageLock lock(m_stage);
    UpdatePrizeTexts();
  }
  return -1;
}

void CTridoraBoostPromoTableView::SetOrientation(int32_t, int32_t) {
  SBinding* binding = Binding();
  if (!m_shown || binding == nullptr) return;
  const CTndStageLock lock(m_stage);
  m_suspended = true;
  m_fadeWasPlaying = binding->fade != nullptr && binding->fade->IsPlaying();
  m_fadePosition = binding->fade != nullptr ? binding->fade->GetCurrentFrame() : -1;
  if (binding->fade != nullptr) binding->fade->SetPlaying(false);
  m_themeWasPlaying.assign(binding->themes.size(), false);
  m_themePositions.assign(binding->themes.size(), 0);
  for (size_t index = 0; index < binding->themes.size(); ++index) {
    m_themeWasPlaying[index] = binding->themes[index]->IsPlaying();
    m_themePositions[index] = binding->themes[index]->GetCurrentFrame();
    binding->themes[index]->SetPlaying(false);
    binding->themeObjects[index]->SetVisible(false);
  }
  binding->root->SetVisible(false);
}

void CTridoraBoostPromoTableView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  m_suspended = false;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindToStage(stage, orientation - 1);
  SBinding* binding = Binding();
  if (binding == nullptr) return;
  UpdatePrizeTexts();
  if (binding->fade != nullptr) {
    if (m_fadePosition >= 0) binding->fade->SetCurrentFrame(m_fadePosition);
    if (m_fadeWasPlaying) binding->fade->SetPlaying(true);
  }
  for (size_t index = 0; index < binding->themes.size() && index < m_themeWasPlaying.size(); ++index) {
    binding->themes[index]->SetCurrentFrame(m_themePositions[index]);
    if (!m_themeWasPlaying[index]) continue;
    binding->themeObjects[index]->SetVisible(true);
    binding->themes[index]->SetPlaying(true);
  }
  m_fadeWasPlaying = false;
  m_themeWasPlaying.clear();
  binding->root->SetVisible(true);
  CenterOnStage();
}

}  // namespace tndpokerlib

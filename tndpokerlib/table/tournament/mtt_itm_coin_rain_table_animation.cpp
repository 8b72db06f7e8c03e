#include "tndpokerlib/table/tournament/mtt_itm_coin_rain_table_animation.h"

#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/query_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/table/tournament/mtt_itm_support.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kClick = 514;

}  // namespace

CTndMttItmCoinRainTableAnimation::CTndMttItmCoinRainTableAnimation() = default;

CTndMttItmCoinRainTableAnimation::~CTndMttItmCoinRainTableAnimation() = default;

bool CTndMttItmCoinRainTableAnimation::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                              const CTndVariant& context) {
  if (!root || context.GetType() == CTndVariant::TYPE_EMPTY || root->GetStage() == nullptr || root->GetName().empty()) {
    return false;
  }
  m_context = context;
  m_prefix = root->GetName();
  const CTndVariant config = itm::Configuration(context);
  m_assets = TndRecord::Member(config, "itmBubbleAndCoinRainAnimationAssets");
  m_objectProps = TndRecord::Member(config, "itmCoinRainSpineAnimationObjectProps");
  m_animationName = TndRecord::TextMember(config, "itmCoinRainSpineAnimationId");
  m_soundName = TndRecord::TextMember(config, "itmCoinRainSoundId");
  TndQueryPokerService(kTndPokerSoundsManagerGuid, &m_sounds);
  m_settings = itm::UserSettings();
  m_stage = root->GetStage();
  const CTndStageLock lock(m_stage);
  BindLayout(m_stage);
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(false);
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetTouchable(true);
  return true;
}

void CTndMttItmCoinRainTableAnimation::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SCoinRainLayout>& record = m_layouts[stage];
  if (!record) record = std::make_unique<SCoinRainLayout>();
  if (!record->root) {
    record->root = TndViewFindOnStageShared(stage, m_prefix);
    if (record->root) {
      record->spine = std::dynamic_pointer_cast<CSpineAnimation>(
          stage->FindObjectByNameUnderShared(m_prefix + "SpineAnimation", record->root.get()));
      record->animation =
          record->spine ? static_cast<libvint::IAnimation*>(record->spine->QueryKind(libvint::kQueryKindAnimation))
                        : nullptr;
    }
  }
  m_layout = record.get();
}

CSpineAnimation* CTndMttItmCoinRainTableAnimation::GetSpine() const {
  return m_layout != nullptr ? m_layout->spine.get() : nullptr;
}

void CTndMttItmCoinRainTableAnimation::ApplyProps(CSpineAnimation& spine, bool landscape) {
  if (m_animationName.empty() || spine.HasAnimation(m_animationName)) return;
  const CTndVariant props = TndRecord::Member(m_objectProps, landscape ? "landscape" : "portrait");
  if (props.GetType() == CTndVariant::TYPE_MAP) TndViewApplyRecord(spine, props);
}

bool CTndMttItmCoinRainTableAnimation::Play() {
  if (m_stage == nullptr || m_playing || !LoadAssets()) return false;
  {
    const CTndStageLock lock(m_stage);
    BindLayout(m_stage);
    CSpineAnimation* spine = GetSpine();
    if (spine != nullptr && !spine->IsPlaying()) {
      if (!m_animationName.empty()) {
        ApplyProps(*spine, TndViewDeviceOrientation() == 2);
        spine->SetAnimation(m_animationName);
      }
      spine->SetCurrentFrame(0);
      spine->SetVisible(true);
      spine->SetRepeatCount(1);
      spine->SetPlaying(true);
      spine->RequestLayout();
      m_soundHandle = itm::PlaySound(m_sounds, m_settings, m_soundName);
    }
    if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(true);
  }
  m_playing = true;
  return true;
}

bool CTndMttItmCoinRainTableAnimation::LoadAssets() {
  if (m_assets.GetType() != CTndVariant::TYPE_MAP || m_loader) return false;
  if (m_loadEnded) return true;
  itm::SMissingAssets missing = itm::CollectMissing(m_assets);
  if (missing.Empty()) return true;
  m_loaderStage = m_stage;
  m_loader = itm::StartLoading(missing, m_stage);
  return false;
}

void CTndMttItmCoinRainTableAnimation::OnAssetsLoaded() {
  m_loader.reset();
  m_loadEnded = true;
  Play();
  m_loadEnded = false;
}

void CTndMttItmCoinRainTableAnimation::StopSound() {
  if (m_soundHandle > 0 && m_sounds != nullptr) m_sounds->StopSound(m_soundHandle);
  m_soundHandle = -1;
}

bool CTndMttItmCoinRainTableAnimation::Show(bool show) {
  if (show || !m_playing) return false;
  {
    const CTndStageLock lock(m_stage);
    if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(false);
    if (CSpineAnimation* spine = GetSpine()) itm::StopAndUnload(*spine);
  }
  m_playing = false;
  StopSound();
  return true;
}

void CTndMttItmCoinRainTableAnimation::SetOrientation(int32_t, int32_t) {
  if (!m_playing) return;
  const CTndStageLock lock(m_stage);
  CSpineAnimation* spine = GetSpine();
  m_wasPlaying = spine != nullptr && spine->IsPlaying();
  if (spine != nullptr) {
    if (m_wasPlaying) {
      m_savedPosition = spine->GetCurrentFrame();
      spine->SetPlaying(false);
    }
    spine->SetCurrentFrame(0);
    itm::StopAndUnload(*spine);
  }
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(false);
}

void CTndMttItmCoinRainTableAnimation::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_playing || stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  BindLayout(stage);
  CSpineAnimation* spine = GetSpine();
  if (spine != nullptr && m_wasPlaying) {
    ApplyProps(*spine, orientation == 2);
    spine->SetAnimation(m_animationName);
    spine->SetVisible(true);
    spine->SetCurrentFrame(m_savedPosition < 0 ? 0 : m_savedPosition);
    spine->SetRepeatCount(1);
    spine->SetPlaying(true);
  }
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndMttItmCoinRainTableAnimation::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

int32_t CTndMttItmCoinRainTableAnimation::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  if (m_stage == nullptr || m_layout == nullptr) return -1;
  if (m_loader && itm::IsLoaderEnd(m_loader.get(), m_loaderStage, sender, id, data)) {
    OnAssetsLoaded();
    return 0;
  }
  switch (id) {
    case VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_SHOW:
      Play();
      return 0;
    case VRM_TNDPOKERLIB_MTT_ITM_COIN_RAIN_HIDE:
      Show(false);
      return 0;
    case kClick:
      if (sender == nullptr || !m_layout->root || sender != m_layout->root.get()) return -1;
      Show(false);
      return 0;
    case libvint::VRM_LIBVINT_ANIMATION_COMPLETE:
      if (sender == nullptr || !m_layout->spine || sender != m_layout->spine.get()) return -1;
      Show(false);
      return 0;
    default:
      return -1;
  }
}

}  // namespace tndpokerlib

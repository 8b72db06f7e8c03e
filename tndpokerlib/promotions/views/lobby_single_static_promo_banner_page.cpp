#include "tndpokerlib/promotions/views/lobby_single_static_promo_banner_page.h"

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

std::vector<TndVariantPtr> ArrayOf(const CTndVariant* value) {
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR) return {};
  return value->GetVector();
}

}  // namespace

CLobbySingleStaticPromoBannerPage::CLobbySingleStaticPromoBannerPage(ITndAppGlobalThemeService* theme)
    : m_theme(theme) {
  if (m_theme == nullptr) TndQueryPokerService(kAppGlobalThemeServiceGuid, &m_theme);
}

CLobbySingleStaticPromoBannerPage::~CLobbySingleStaticPromoBannerPage() = default;

bool CLobbySingleStaticPromoBannerPage::ReadCreationData(const CTndVariant&) {
  const CTndVariant* configuration = MemberPointer(m_creationData, "configuration");
  return configuration != nullptr && ReadConfiguration(*configuration);
}

bool CLobbySingleStaticPromoBannerPage::ReadConfiguration(const CTndVariant& configuration) {
  if (configuration.GetType() != CTndVariant::TYPE_MAP) return false;
  if (const CTndVariant* textures = MemberPointer(configuration, "backgroundTexture")) m_textures = ArrayOf(textures);
  if (const CTndVariant* property = MemberPointer(configuration, "themePropertyName"))
    m_themeProperty = property->GetType() == CTndVariant::TYPE_STRING ? property->GetStringRef() : "";
  return true;
}

void CLobbySingleStaticPromoBannerPage::FindStageObjects(libvint::IStage* stage, SStaticBannerStageObjects& objects) {
  objects.image = FindPart<libvint::CImage>(stage, objects, "ImageBackground");
}

void CLobbySingleStaticPromoBannerPage::UpdateView() {
  if (m_current == nullptr || m_current->image == nullptr || m_textures.empty()) return;
  std::vector<TndVariantPtr> textures = m_textures;
  CTndVariant* themed = nullptr;
  if (m_theme != nullptr && m_theme->GetActiveThemeProperty(m_themeProperty, &themed) && themed != nullptr &&
      !ArrayOf(themed).empty())
    textures = ArrayOf(themed);
  size_t index = static_cast<size_t>(std::max(DeviceOrientation() - 1, 0));
  if (index >= textures.size()) index = 0;
  const CTndVariant& record = *textures[index];
  const CTndVariant* id = MemberPointer(record, "id");
  if (id == nullptr) return;
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (assets == nullptr) return;
  if (std::shared_ptr<libvint::ITexture> texture = assets->GetTexture(id->ToString())) {
    m_current->image->SetTexture(texture);
    m_loader.reset();
    m_requestPending = false;
    return;
  }
  // A server that keeps failing would otherwise be asked again for as long as the banner shows.
  if (m_requestPending || m_loads >= kMaxLoadsPerShowing) return;
  if (!m_loader) {
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetOwner(m_current->root.get(), m_stage);
    m_loader->SetNotifyOwner(1);
  }
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR, true);
  list.PushBack(record);
  m_loader->SetTextures(list);
  ++m_loads;
  m_requestPending = m_loader->Start();
}

bool CLobbySingleStaticPromoBannerPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  m_shown = show;
  if (show) {
    m_loads = 0;
    BindStageObjects(m_stage, DeviceOrientation());
    UpdateView();
  }
  if (m_current != nullptr) m_current->root->SetVisible(show);
  return true;
}

void CLobbySingleStaticPromoBannerPage::SetOrientation(int32_t, int32_t) {
  if (m_shown && m_current != nullptr) m_current->root->SetVisible(false);
}

void CLobbySingleStaticPromoBannerPage::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  BindStageObjects(m_stage, orientation);
  UpdateView();
  if (m_current != nullptr) m_current->root->SetVisible(true);
}

int32_t CLobbySingleStaticPromoBannerPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_current == nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED || id == VRM_TNDPOKERLIB_GLOBAL_THEME_ENDED ||
      id == VRM_TNDPOKERLIB_GLOBAL_THEME_ASSETS_LOADED) {
    if (sender == nullptr) UpdateView();
    return -1;
  }
  const bool loaderEnded = id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY ||
                           id == VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE ||
                           id == VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED;
  if (!loaderEnded || !m_loader || sender == nullptr || sender->GetStage() != m_stage) return -1;
  m_requestPending = false;
  UpdateView();
  return 0;
}

}  // namespace tndpokerlib

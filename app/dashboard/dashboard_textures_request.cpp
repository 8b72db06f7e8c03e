#include "app/dashboard/dashboard_textures_request.h"

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

constexpr uint32_t kAssetsLoaded = 4099;
constexpr uint32_t kAssetsCanceled = 4100;

}  // namespace

CDashboardTexturesRequest::CDashboardTexturesRequest() : m_assetsManager(libvint::TndFindAssetsManager()) {}

CDashboardTexturesRequest::~CDashboardTexturesRequest() = default;

bool CDashboardTexturesRequest::Load(const CTndVariant* textures, const TTndString<char>& group,
                                     libvint::IStage* stage) {
  if (stage == nullptr || textures == nullptr || textures->GetType() != CTndVariant::TYPE_VECTOR) return false;
  CTndVariant list;
  list.SetVector({});
  for (const TndVariantPtr& item : textures->GetVector()) {
    if (!item) continue;
    const CTndVariant& record = TndRecord::Resolved(*item);
    const CTndVariant* id = TndRecord::MemberPointer(&record, "id");
    if (id == nullptr) continue;
    const TTndString<char> name = id->ToString();
    if (m_assetsManager != nullptr && (m_assetsManager->GetTexture(name) || m_assetsManager->GetTextureAtlas(name)))
      continue;
    CTndVariant copy;
    copy.DeepCopyFrom(record);
    if (!group.empty()) copy.SetKey("group", CTndVariant(group));
    list.PushBack(std::move(copy));
  }
  if (list.GetVector().empty()) return false;
  if (!m_loader) {
    m_loader = std::make_unique<tndpokerlib::CCachedAssetsLoadingHelper>();
    m_loader->SetOwner(&stage->GetStageObject(), stage);
    m_loaderOwner = stage;
  }
  m_loader->SetTextures(list);
  // Without an assets manager nothing loads and no answer comes.
  if (!m_loader->Start() && !m_loader->IsBusy()) {
    m_loader.reset();
    m_loaderOwner = nullptr;
    return false;
  }
  return true;
}

bool CDashboardTexturesRequest::IsCompletion(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_loader) return false;
  bool ends = false;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY)
    ends = sender != nullptr && sender->GetStage() == m_loaderOwner &&
           TndRecord::Resolved(data).GetOpaque() == reinterpret_cast<std::uintptr_t>(m_loader.get());
  else if (id == kAssetsLoaded || id == kAssetsCanceled)
    ends = TndRecord::Resolved(data).ToInt64() == m_loader->GetRequestId();
  if (!ends) return false;
  m_loader.reset();
  m_loaderOwner = nullptr;
  return true;
}

void CDashboardTexturesRequest::Cancel() {
  if (m_loader) m_loader->Cancel();
  m_loader.reset();
  m_loaderOwner = nullptr;
}

void CDashboardTexturesRequest::UnloadGroup(const TTndString<char>& group) {
  if (m_assetsManager != nullptr && !group.empty()) m_assetsManager->RemoveGroupResourcesByName(group, false);
}

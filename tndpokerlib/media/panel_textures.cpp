#include "tndpokerlib/media/panel_textures.h"

#include <map>
#include <mutex>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

std::mutex g_holdsMutex;

std::map<TTndString<char>, int32_t>& Holds() {
  static std::map<TTndString<char>, int32_t> holds;
  return holds;
}

TTndString<char> IdOf(const CTndVariant& record) {
  const CTndVariant* id = TndRecord::MemberPointer(record, "id");
  return id == nullptr ? TTndString<char>() : id->ToString();
}

bool IsLoaded(const libvint::CAssetsManager& assets, const TTndString<char>& id) {
  return assets.GetTexture(id) != nullptr || assets.GetTextureAtlas(id) != nullptr;
}

}  // namespace

CTndPanelTextures::CTndPanelTextures(TTndString<char> group, const CTndVariant& records) : m_group(std::move(group)) {
  m_records.SetVector({});
  if (records.GetType() != CTndVariant::TYPE_VECTOR) return;
  for (const TndVariantPtr& item : records.GetVector()) {
    if (!item || IdOf(TndRecord::Resolved(*item)).empty()) continue;
    CTndVariant copy;
    copy.DeepCopyFrom(TndRecord::Resolved(*item));
    copy.SetKey("group", CTndVariant(m_group));
    m_records.PushBack(std::move(copy));
  }
}

CTndPanelTextures::~CTndPanelTextures() { Release(); }

bool CTndPanelTextures::AreLoaded() const {
  const libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (assets == nullptr) return false;
  for (const TndVariantPtr& record : m_records.GetVector()) {
    if (!IsLoaded(*assets, IdOf(*record))) return false;
  }
  return true;
}

bool CTndPanelTextures::Hold(libvint::IStage* stage) {
  if (m_loader) return false;
  {
    const std::lock_guard lock(g_holdsMutex);
    if (!m_held && ++Holds()[m_group] == 1) KeepPicturesOfTheLastClose();
    m_held = true;
    if (AreLoaded() || libvint::TndFindAssetsManager() == nullptr || stage == nullptr) return true;
  }
  // Only the missing records: one already loaded by another part of the
  // client keeps its own group and is never removed with this one.
  const libvint::CAssetsManager& assets = *libvint::TndFindAssetsManager();
  CTndVariant missing;
  missing.SetVector({});
  for (const TndVariantPtr& record : m_records.GetVector()) {
    if (!IsLoaded(assets, IdOf(*record))) missing.PushBack(*record);
  }
  m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
  m_loader->SetOwner(nullptr, stage);
  m_loader->SetNotifyOwner(1);
  m_loader->SetTextures(missing);
  if (m_loader->Start() || m_loader->IsBusy()) return false;
  m_loader.reset();
  return true;
}

// The last close while a load ran left the removal of the group's pictures
// waiting for that load's end: a panel open again by then keeps them.
void CTndPanelTextures::KeepPicturesOfTheLastClose() {
  if (libvint::CAssetsManager* assets = libvint::TndFindAssetsManager()) assets->KeepGroupResources(m_group);
}

bool CTndPanelTextures::IsLoadEnd(uint32_t id, const CTndVariant& data) {
  if (id != VRM_TNDPOKERLIB_CACHED_ASSETS_READY && id != VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE &&
      id != VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED) {
    return false;
  }
  const uintptr_t sender = TndRecord::Resolved(data).GetOpaque();
  std::erase_if(m_cancelled,
                [sender](const auto& loader) { return reinterpret_cast<uintptr_t>(loader.get()) == sender; });
  if (!m_loader || sender != reinterpret_cast<uintptr_t>(m_loader.get())) return false;
  m_loader.reset();
  return true;
}

void CTndPanelTextures::Release() {
  if (!m_held) return;
  m_held = false;
  if (m_loader) {
    m_loader->Cancel();
    m_cancelled.push_back(std::move(m_loader));
  }
  // Removed under the lock, so that a panel taking the first hold meanwhile
  // finds the pictures gone and loads them again.
  const std::lock_guard lock(g_holdsMutex);
  auto& holds = Holds();
  const auto found = holds.find(m_group);
  if (found == holds.end() || --found->second > 0) return;
  holds.erase(found);
  if (libvint::CAssetsManager* assets = libvint::TndFindAssetsManager()) {
    assets->RemoveGroupResourcesByName(m_group, false);
  }
}

int32_t CTndPanelTextures::CountHolds(const TTndString<char>& group) {
  const std::lock_guard lock(g_holdsMutex);
  const auto found = Holds().find(group);
  return found == Holds().end() ? 0 : found->second;
}

}  // namespace tndpokerlib

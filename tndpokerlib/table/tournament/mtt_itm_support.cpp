#include "tndpokerlib/table/tournament/mtt_itm_support.h"

#include "foundation/record_members.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/spine_animation.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib::itm {
namespace {

CTndVariant EmptyList() {
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  return list;
}

void CollectKind(const CTndVariant& assets, const char* key, CTndVariant& missing,
                 bool (*held)(libvint::CAssetsManager&, const TTndString<char>&)) {
  missing = EmptyList();
  const CTndVariant* list = TndRecord::MemberPointer(assets, key);
  if (list == nullptr || list->GetType() != CTndVariant::TYPE_VECTOR) return;
  libvint::CAssetsManager* manager = libvint::TndFindAssetsManager();
  for (const auto& entry : list->GetVector()) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_MAP) continue;
    const TTndString<char> id = TndRecord::TextMember(*entry, "id");
    if (id.empty() || (manager != nullptr && held(*manager, id))) continue;
    missing.PushBack(*entry);
  }
}

}  // namespace

CTndVariant Configuration(const CTndVariant& context) {
  return TndRecord::Member(context, "defMttItmBubbleAndCoinRainConfiguration");
}

bool SMissingAssets::Empty() const { return textures.Count() == 0 && memoryFiles.Count() == 0 && sounds.Count() == 0; }

SMissingAssets CollectMissing(const CTndVariant& assets) {
  SMissingAssets missing;
  CollectKind(assets, "textures", missing.textures,
              [](libvint::CAssetsManager& manager, const TTndString<char>& id) { return !!manager.GetTexture(id); });
  CollectKind(assets, "memoryFiles", missing.memoryFiles,
              [](libvint::CAssetsManager& manager, const TTndString<char>& id) { return !!manager.GetMemoryFile(id); });
  CollectKind(assets, "sounds", missing.sounds,
              [](libvint::CAssetsManager& manager, const TTndString<char>& id) { return !!manager.GetSound(id); });
  return missing;
}

std::unique_ptr<CCachedAssetsLoadingHelper> StartLoading(const SMissingAssets& missing, libvint::IStage* stage) {
  auto loader = std::make_unique<CCachedAssetsLoadingHelper>();
  loader->SetOwner(nullptr, stage);
  loader->SetTextures(missing.textures);
  loader->SetMemoryFiles(missing.memoryFiles);
  loader->SetSounds(missing.sounds);
  loader->Start();
  return loader;
}

bool IsLoaderEnd(const CCachedAssetsLoadingHelper* loader, libvint::IStage* loaderStage,
                 libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (loader == nullptr) return false;
  if (id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY) {
    return sender != nullptr && sender->GetStage() == loaderStage && data.GetType() == CTndVariant::TYPE_OPAQUE &&
           data.GetOpaque() == reinterpret_cast<uintptr_t>(loader);
  }
  if (id != libvint::VRM_LIBVINT_ASSETS_LOADED && id != libvint::VRM_LIBVINT_ASSETS_CANCELED) return false;
  return sender == nullptr && data.IsNumber() && data.ToInt64() == loader->GetRequestId() &&
         loader->GetRequestId() >= 0;
}

ITndCommonDBUserSettingsTable* UserSettings() {
  return FindTable<ITndCommonDBUserSettingsTable>(TndGetPokerDataStore(), kUserSettingsTableGuid);
}

int64_t PlaySound(CTndPokerSoundsManager* sounds, ITndCommonDBUserSettingsTable* settings,
                  const TTndString<char>& name) {
  if (sounds == nullptr || name.empty()) return -1;
  CTndVariant* enabled = nullptr;
  if (settings != nullptr && settings->GetValuePtr("mttITMBubbleAndCoinRainSounds", &enabled) && enabled != nullptr &&
      !enabled->ToBool()) {
    return -1;
  }
  return sounds->Play(name, nullptr, false, -1, 1.0f, false);
}

void StopAndUnload(CSpineAnimation& spine) {
  spine.SetPlaying(false);
  spine.SetVisible(false);
  spine.SetDataFile("");
  spine.SetAtlas("");
}

}  // namespace tndpokerlib::itm

#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class CSpineAnimation;
class CTndPokerSoundsManager;
class ITndCommonDBUserSettingsTable;

// What the two in-the-money animations share: their configuration record,
// their asset check, their sound rule. Message thread.
namespace itm {

// The "defMttItmBubbleAndCoinRainConfiguration" record of the table's
// definition record (empty without one).
CTndVariant Configuration(const CTndVariant& context);
// The asset entries of "textures", "memoryFiles" and "sounds" whose "id"
// the assets manager does not hold yet, as lists.
struct SMissingAssets {
  CTndVariant textures;
  CTndVariant memoryFiles;
  CTndVariant sounds;
  bool Empty() const;
};
SMissingAssets CollectMissing(const CTndVariant& assets);
// A loader of the missing assets, started, that reports to `stage` (108193).
std::unique_ptr<CCachedAssetsLoadingHelper> StartLoading(const SMissingAssets& missing, libvint::IStage* stage);

// A 108193 of the loader from its stage, or a sender-less 4099 / 4100 of
// its request.
bool IsLoaderEnd(const CCachedAssetsLoadingHelper* loader, libvint::IStage* loaderStage,
                 libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);

// The user's data store's settings table, or null.
ITndCommonDBUserSettingsTable* UserSettings();
// Plays the sound once at full volume unless there is no sound manager or
// name or "mttITMBubbleAndCoinRainSounds" is off; the handle, -1 for none.
int64_t PlaySound(CTndPokerSoundsManager* sounds, ITndCommonDBUserSettingsTable* settings,
                  const TTndString<char>& name);
// Stops the animation, hides it and empties its skeleton and atlas files.
void StopAndUnload(CSpineAnimation& spine);

}  // namespace itm
}  // namespace tndpokerlib

#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "foundation/variant.h"
#include "tndpokerlib/poker_lib_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class ITndCachedFilesService;
class ITndCommonDBUserSettingsTable;

inline constexpr const char* kTndPokerSoundsManagerGuid = "5cbdce98-eba8-432b-a9d7-b9769f381e45";

// The poker sounds: the sound set of the media definition ("sounds" of
// "pokerMedia.rdf", whose keys the configuration section "pokerSoundsManager"
// overrides), loaded into the engine's assets manager at Init and played
// through the engine's sounds manager by groups that user settings switch.
// Every play answers the engine's handle, or -1 without playing when the
// manager is not initialised, the engine's sound is not ready or the sound
// not loaded, the group, feature or sound is unknown or switched off, or
// sounds are muted ("soundsMuted"), or only alerts play ("onlyPlayAlerts")
// and the sound is not of the alerts group. A sound played with a stage (or a display
// object on one) is bound to that stage and ends when the stage is
// destroyed. Each group plays as a group of the engine's mixer at the volume
// its definition gives ("volume", 1 when absent), at 0 while it is switched
// off, sounds are muted or only alerts play and it is another group, so that
// a settings change reaches the sounds that play. The container owns it; any
// thread.
class CTndPokerSoundsManager : public ITndPokerLibService {
 public:
  static constexpr const char* kConfigSection = "pokerSoundsManager";
  static constexpr const char* kDefaultMediaDefinition = "app:/assets/media/pokerMedia.rdf.bin";

  explicit CTndPokerSoundsManager(ITndCachedFilesService* files = nullptr);
  ~CTndPokerSoundsManager() override;

  // 108694 (the changed settings) posts 109092 / 109093 when the mute or the
  // jackpot-format switch changed; 108705 (this machine's settings) sets the
  // engine's master volume.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // False without a readable media definition.
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;
  bool Start() override;
  bool Stop() override { return true; }
  // Where the switches are read, in place of the user settings of the
  // container's data store; without either every switch reads as on and
  // sounds as not muted. Not owned.
  void SetUserSettings(ITndCommonDBUserSettingsTable* settings);
  // The same for this machine's settings, where the master volume is kept.
  void SetLocalSettings(ITndCommonDBUserSettingsTable* settings);

  // A sound of the set, gated by its group.
  int64_t Play(const TTndString<char>& sound, libvint::IStage* stage, bool loop, int64_t waitHandle, float volume,
               bool eventSound);
  int64_t PlaySound(const TTndString<char>& sound, libvint::IStage* stage, bool loop, int64_t waitHandle, float volume,
                    bool eventSound) {
    return Play(sound, stage, loop, waitHandle, volume, eventSound);
  }
  int64_t PlayInGroup(const TTndString<char>& group, const TTndString<char>& sound, libvint::IDisplayObject* object,
                      bool loop, int64_t start, float volume, bool flag);
  int64_t PlayGroupSound(const TTndString<char>& group, const TTndString<char>& sound, libvint::IDisplayObject* object,
                         bool loop, int64_t start, float volume, bool flag) {
    return PlayInGroup(group, sound, object, loop, start, volume, flag);
  }
  // The feature's group decides.
  int64_t PlayFeatureSound(const TTndString<char>& feature, const TTndString<char>& sound, libvint::IStage* stage,
                           bool loop, int64_t waitHandle, float volume, bool flag);
  // Gated by the table-sounds switch as well.
  int64_t PlayTableSound(const TTndString<char>& sound, libvint::IDisplayObject* object, bool loop, int64_t start,
                         float volume, bool flag);
  // Any loaded sound, gated by the jackpot-format switch and the mute only.
  int64_t PlayTriDoraSound(const TTndString<char>& sound, libvint::IStage* stage, bool loop, int64_t start,
                           float volume, bool flag);
  int64_t PlayActionClip(const TTndString<char>& sound, const TTndString<char>& tableFormat, libvint::IStage* stage);
  int64_t PlayAlertShort();
  int64_t PlayClick();
  int64_t PlayDealSound(libvint::IDisplayObject* object);
  int64_t PlayChipsMoveSound(libvint::IDisplayObject* object);
  int64_t PlayTurnAlert();
  int64_t PlayNotificationSound(libvint::IStage* stage);

  // Each is false for a handle of 0 or less, an unknown handle, or while
  // the manager is not initialised or the engine's sound is not ready.
  bool StopSound(int64_t handle);
  // Binds the sound to the stage (null unbinds it): it goes on playing and
  // ends when that stage is destroyed, no longer with its earlier one.
  bool SetSoundStage(int64_t handle, libvint::IStage* stage);
  bool MoveSoundToStage(int64_t handle, libvint::IStage* stage) { return SetSoundStage(handle, stage); }
  // A volume above 0 is ignored while sounds are muted.
  bool SetSoundVolume(int64_t handle, float volume);
  bool SetSoundLooping(int64_t handle, bool loop);

  bool IsMuted() const;
  bool IsOnlyPlayingAlerts() const;
  bool IsInitialized() const { return m_initialized.load(); }

 private:
  struct SGroup {
    TTndString<char> name;
    TTndString<char> setting;
    float volume = 1.0f;
    std::set<std::string> sounds;
  };

  bool IsSwitchOn(const TTndString<char>& setting) const;
  // Whether the group's sounds may play under the mute and alerts-only modes.
  bool IsGroupAllowed(const TTndString<char>& group) const;
  // The table given by SetUserSettings, else the container's data store's.
  ITndCommonDBUserSettingsTable* Settings() const;
  CTndVariant ReadSetting(const TTndString<char>& key) const;
  const SGroup* GroupOfSound(const TTndString<char>& sound) const;
  const SGroup* FindGroup(const TTndString<char>& group) const;
  int64_t PlayGated(const SGroup* group, const TTndString<char>& sound, bool loop, int64_t waitHandle, float volume);
  // In the group of that name, or as a plain sound for an empty name.
  int64_t PlayLoaded(const TTndString<char>& group, const TTndString<char>& sound, bool loop, int64_t waitHandle,
                     float volume) const;
  // Gives the engine's mixer every group's volume under the current settings.
  void ApplyGroupVolumes() const;
  // The master volume setting, 0 to 100, as the engine's master volume;
  // nothing while it is absent.
  void ApplyMasterVolume() const;
  // The handle, bound to the stage when both exist.
  int64_t Bound(int64_t handle, libvint::IStage* stage);
  static libvint::IStage* StageOf(libvint::IDisplayObject* object);

  ITndCachedFilesService* m_files;
  std::atomic<bool> m_initialized{false};
  // Read in Init, then only read.
  std::map<std::string, SGroup> m_groups;
  std::map<std::string, std::string> m_features;
  TTndString<char> m_mutedSetting;
  TTndString<char> m_onlyAlertsSetting;
  TTndString<char> m_alertsGroup;
  TTndString<char> m_tableSetting;
  TTndString<char> m_tridoraSetting;
  TTndString<char> m_masterVolumeSetting;

  mutable std::mutex m_mutex;
  ITndCommonDBUserSettingsTable* m_settings = nullptr;
  ITndCommonDBUserSettingsTable* m_localSettings = nullptr;
  bool m_muted = false;
  bool m_onlyAlerts = false;
  bool m_tridoraOn = true;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
};

}  // namespace tndpokerlib

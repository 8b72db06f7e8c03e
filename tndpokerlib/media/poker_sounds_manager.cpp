#include "tndpokerlib/media/poker_sounds_manager.h"

#include <algorithm>

#include "foundation/memory_mapped_file.h"
#include "foundation/object.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/sounds_manager.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/media/internal/media_records.h"
#include "tndpokerlib/media/internal/user_settings_lookup.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

libvint::ISoundsManager* EngineSounds() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::ISoundsManager* sounds = boss ? boss->GetSoundsManager() : nullptr;
  return sounds != nullptr && sounds->IsReady() ? sounds : nullptr;
}

bool ReadDefinition(const TTndString<char>& path, CTndVariant& definition) {
  auto file = CTndMemoryMappedFile::Create();
  if (!file || !file->Open(path)) return false;
  CTndObject object;
  if (!object.LoadBinaryDefinition(file->GetData(), static_cast<int32_t>(file->GetSize()))) return false;
  definition = CTndVariant(object.GetEntries());
  return true;
}

float VolumeOf(const CTndVariant& value) {
  return media::IsNumberOrBool(value) ? std::clamp(static_cast<float>(value.ToDouble()), 0.0f, 1.0f) : 1.0f;
}

bool TruthOf(const CTndVariant& value, bool fallback) {
  return media::IsNumberOrBool(value) ? value.ToBool() : fallback;
}

void PostToEveryWindow(uint32_t id, bool value) {
  CTndVariant data;
  data.SetBool(value);
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) boss->PostMessage(id, data);
}

}  // namespace

CTndPokerSoundsManager::CTndPokerSoundsManager(ITndCachedFilesService* files) : m_files(files) {}

CTndPokerSoundsManager::~CTndPokerSoundsManager() { Shutdown(); }

bool CTndPokerSoundsManager::Init(const CTndVariant& configuration) {
  const CTndVariant& section = media::Member(configuration, kConfigSection);
  const TTndString<char> path = media::TextMember(section, "mediaDefinition", kDefaultMediaDefinition);
  CTndVariant definition;
  if (!ReadDefinition(path, definition)) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndPokerSoundsManager::Init] Cannot read the media definition %s", path.c_str()));
    return false;
  }
  const CTndVariant sounds = media::Overridden(media::Member(definition, "sounds"), section);
  const TTndString<char> assetPath =
      media::TextMember(section, "assetPath", media::TextMember(definition, "assetPath", ""));
  for (const auto& [name, group] : media::Member(sounds, "groups").GetMap()) {
    if (!group) continue;
    SGroup entry{name, media::TextMember(*group, "setting", ""), VolumeOf(media::Member(*group, "volume")), {}};
    for (const TndVariantPtr& sound : media::Elements(media::Member(*group, "sounds"))) {
      if (sound && sound->GetType() == CTndVariant::TYPE_STRING) entry.sounds.insert(sound->GetStringRef());
    }
    m_groups[name] = std::move(entry);
  }
  for (const auto& [feature, group] : media::Member(sounds, "features").GetMap()) {
    if (group && group->GetType() == CTndVariant::TYPE_STRING) m_features[feature] = group->GetStringRef();
  }
  m_mutedSetting = media::TextMember(sounds, "mutedSetting", "soundsMuted");
  m_onlyAlertsSetting = media::TextMember(sounds, "onlyAlertsSetting", "onlyPlayAlerts");
  m_alertsGroup = media::TextMember(sounds, "alertsGroup", "alerts");
  m_tableSetting = media::TextMember(sounds, "tableSetting", "");
  m_tridoraSetting = media::TextMember(sounds, "tridoraSetting", "");
  m_masterVolumeSetting = media::TextMember(sounds, "masterVolumeSetting", "masterVolume");
  CTndVariant files;
  for (const TndVariantPtr& file : media::Elements(media::Member(sounds, "files"))) {
    if (!file) continue;
    CTndVariant record;
    record.DeepCopyFrom(*file);
    record.SetKey("file", assetPath + media::TextMember(*file, "file", ""));
    files.PushBack(record);
  }
  auto loader = std::make_unique<CCachedAssetsLoadingHelper>(m_files);
  loader->SetSounds(files);
  loader->Start();
  {
    const std::lock_guard lock(m_mutex);
    m_loader = std::move(loader);
  }
  Start();
  m_initialized = true;
  return true;
}

void CTndPokerSoundsManager::Shutdown() {
  m_initialized = false;
  std::unique_ptr<CCachedAssetsLoadingHelper> loader;
  {
    const std::lock_guard lock(m_mutex);
    loader = std::move(m_loader);
  }
}

bool CTndPokerSoundsManager::Start() {
  const bool muted = TruthOf(ReadSetting(m_mutedSetting), false);
  const bool onlyAlerts = !m_onlyAlertsSetting.empty() && TruthOf(ReadSetting(m_onlyAlertsSetting), false);
  const bool tridora = m_tridoraSetting.empty() || TruthOf(ReadSetting(m_tridoraSetting), true);
  {
    const std::lock_guard lock(m_mutex);
    m_muted = muted;
    m_onlyAlerts = onlyAlerts;
    m_tridoraOn = tridora;
  }
  ApplyGroupVolumes();
  ApplyMasterVolume();
  return true;
}

void CTndPokerSoundsManager::ApplyMasterVolume() const {
  ITndCommonDBUserSettingsTable* local = nullptr;
  {
    const std::lock_guard lock(m_mutex);
    local = m_localSettings;
  }
  if (local == nullptr) local = media::FindLocalSettings();
  libvint::ISoundsManager* sounds = EngineSounds();
  CTndVariant value;
  if (local == nullptr || sounds == nullptr || m_masterVolumeSetting.empty() ||
      !local->GetValue(m_masterVolumeSetting.c_str(), value) || !media::IsNumberOrBool(value)) {
    return;
  }
  sounds->SetMasterVolume(std::clamp(static_cast<float>(value.ToDouble()) / 100.0f, 0.0f, 1.0f));
}

void CTndPokerSoundsManager::ApplyGroupVolumes() const {
  libvint::ISoundsManager* sounds = EngineSounds();
  if (sounds == nullptr) return;
  for (const auto& [name, group] : m_groups) {
    sounds->SetGroupVolume(name, !IsGroupAllowed(group.name) || !IsSwitchOn(group.setting) ? 0.0f : group.volume);
  }
}

void CTndPokerSoundsManager::SetUserSettings(ITndCommonDBUserSettingsTable* settings) {
  {
    const std::lock_guard lock(m_mutex);
    m_settings = settings;
  }
  Start();
}

void CTndPokerSoundsManager::SetLocalSettings(ITndCommonDBUserSettingsTable* settings) {
  {
    const std::lock_guard lock(m_mutex);
    m_localSettings = settings;
  }
  ApplyMasterVolume();
}

int32_t CTndPokerSoundsManager::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender != nullptr) return 0;
  if (id == VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED) {
    ApplyMasterVolume();
    return 0;
  }
  if (id != VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) return 0;
  bool mutedChanged = false;
  bool tridoraChanged = false;
  bool muted = false;
  bool tridora = true;
  {
    const std::lock_guard lock(m_mutex);
    if (data.HasKey(m_mutedSetting)) {
      muted = TruthOf(media::Member(data, m_mutedSetting.c_str()), false);
      mutedChanged = muted != m_muted;
      m_muted = muted;
    }
    if (!m_onlyAlertsSetting.empty() && data.HasKey(m_onlyAlertsSetting)) {
      m_onlyAlerts = TruthOf(media::Member(data, m_onlyAlertsSetting.c_str()), false);
    }
    if (!m_tridoraSetting.empty() && data.HasKey(m_tridoraSetting)) {
      tridora = TruthOf(media::Member(data, m_tridoraSetting.c_str()), true);
      tridoraChanged = tridora != m_tridoraOn;
      m_tridoraOn = tridora;
    }
  }
  ApplyGroupVolumes();
  if (mutedChanged) PostToEveryWindow(VRM_TNDPOKERLIB_SOUNDS_MUTED_CHANGED, muted);
  if (tridoraChanged) PostToEveryWindow(VRM_TNDPOKERLIB_TRIDORA_SOUNDS_CHANGED, tridora);
  return 0;
}

ITndCommonDBUserSettingsTable* CTndPokerSoundsManager::Settings() const {
  {
    const std::lock_guard lock(m_mutex);
    if (m_settings != nullptr) return m_settings;
  }
  return media::FindUserSettings();
}

CTndVariant CTndPokerSoundsManager::ReadSetting(const TTndString<char>& key) const {
  ITndCommonDBUserSettingsTable* settings = Settings();
  CTndVariant value;
  if (settings != nullptr && !key.empty()) settings->GetValue(key.c_str(), value);
  return value;
}

bool CTndPokerSoundsManager::IsSwitchOn(const TTndString<char>& setting) const {
  return setting.empty() || TruthOf(ReadSetting(setting), true);
}

bool CTndPokerSoundsManager::IsMuted() const {
  const std::lock_guard lock(m_mutex);
  return m_muted;
}

bool CTndPokerSoundsManager::IsOnlyPlayingAlerts() const {
  const std::lock_guard lock(m_mutex);
  return m_onlyAlerts;
}

bool CTndPokerSoundsManager::IsGroupAllowed(const TTndString<char>& group) const {
  const std::lock_guard lock(m_mutex);
  if (m_muted) return false;
  return !m_onlyAlerts || group == m_alertsGroup;
}

const CTndPokerSoundsManager::SGroup* CTndPokerSoundsManager::FindGroup(const TTndString<char>& group) const {
  const auto found = m_groups.find(group);
  return found == m_groups.end() ? nullptr : &found->second;
}

const CTndPokerSoundsManager::SGroup* CTndPokerSoundsManager::GroupOfSound(const TTndString<char>& sound) const {
  for (const auto& [name, group] : m_groups) {
    if (group.sounds.contains(sound)) return &group;
  }
  return nullptr;
}

int64_t CTndPokerSoundsManager::PlayLoaded(const TTndString<char>& group, const TTndString<char>& sound, bool loop,
                                           int64_t waitHandle, float volume) const {
  if (!m_initialized.load() || !IsGroupAllowed(group)) return -1;
  libvint::ISoundsManager* sounds = EngineSounds();
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (sounds == nullptr || assets == nullptr || assets->GetSound(sound) == nullptr) return -1;
  if (group.empty()) return sounds->PlaySound(sound, loop, volume, waitHandle);
  return sounds->PlayGroupSound(group, sound, loop, volume, waitHandle);
}

int64_t CTndPokerSoundsManager::PlayGated(const SGroup* group, const TTndString<char>& sound, bool loop,
                                          int64_t waitHandle, float volume) {
  if (group == nullptr || !group->sounds.contains(sound) || !IsSwitchOn(group->setting)) return -1;
  return PlayLoaded(group->name, sound, loop, waitHandle, volume);
}

int64_t CTndPokerSoundsManager::Play(const TTndString<char>& sound, libvint::IStage* stage, bool loop,
                                     int64_t waitHandle, float volume, bool) {
  return Bound(PlayGated(GroupOfSound(sound), sound, loop, waitHandle, volume), stage);
}

int64_t CTndPokerSoundsManager::PlayInGroup(const TTndString<char>& group, const TTndString<char>& sound,
                                            libvint::IDisplayObject* object, bool loop, int64_t, float volume, bool) {
  return Bound(PlayGated(FindGroup(group), sound, loop, -1, volume), StageOf(object));
}

int64_t CTndPokerSoundsManager::PlayFeatureSound(const TTndString<char>& feature, const TTndString<char>& sound,
                                                 libvint::IStage* stage, bool loop, int64_t waitHandle, float volume,
                                                 bool flag) {
  const auto found = m_features.find(feature);
  if (found == m_features.end()) return -1;
  const SGroup* group = FindGroup(found->second);
  if (group == nullptr || !group->sounds.contains(sound) || !IsSwitchOn(group->setting)) return -1;
  return Play(sound, stage, loop, waitHandle, volume, flag);
}

int64_t CTndPokerSoundsManager::PlayTableSound(const TTndString<char>& sound, libvint::IDisplayObject* object,
                                               bool loop, int64_t, float volume, bool) {
  if (!IsSwitchOn(m_tableSetting)) return -1;
  return Bound(PlayGated(GroupOfSound(sound), sound, loop, -1, volume), StageOf(object));
}

int64_t CTndPokerSoundsManager::PlayTriDoraSound(const TTndString<char>& sound, libvint::IStage* stage, bool loop,
                                                 int64_t, float volume, bool) {
  {
    const std::lock_guard lock(m_mutex);
    if (!m_tridoraOn) return -1;
  }
  const SGroup* group = GroupOfSound(sound);
  return Bound(PlayLoaded(group != nullptr ? group->name : TTndString<char>(), sound, loop, -1, volume), stage);
}

int64_t CTndPokerSoundsManager::PlayActionClip(const TTndString<char>& sound, const TTndString<char>&,
                                               libvint::IStage* stage) {
  return Bound(PlayGated(FindGroup("actions"), sound, false, -1, 1.0f), stage);
}

int64_t CTndPokerSoundsManager::PlayAlertShort() {
  return PlayGated(FindGroup("alerts"), "alert_short", false, -1, 1.0f);
}

int64_t CTndPokerSoundsManager::PlayClick() { return PlayGated(FindGroup("click"), "click", false, -1, 1.0f); }

int64_t CTndPokerSoundsManager::PlayDealSound(libvint::IDisplayObject* object) {
  return Bound(PlayGated(FindGroup("deal"), "deal", false, -1, 1.0f), StageOf(object));
}

int64_t CTndPokerSoundsManager::PlayChipsMoveSound(libvint::IDisplayObject* object) {
  return Bound(PlayGated(FindGroup("chipsmove"), "chipsmove", false, -1, 1.0f), StageOf(object));
}

int64_t CTndPokerSoundsManager::PlayTurnAlert() { return PlayGated(FindGroup("alerts"), "alert", false, -1, 1.0f); }

int64_t CTndPokerSoundsManager::PlayNotificationSound(libvint::IStage* stage) {
  return Bound(PlayGated(FindGroup("notification"), "notification", false, -1, 1.0f), stage);
}

bool CTndPokerSoundsManager::StopSound(int64_t handle) {
  libvint::ISoundsManager* sounds = EngineSounds();
  return handle > 0 && m_initialized.load() && sounds != nullptr && sounds->StopSound(handle);
}

bool CTndPokerSoundsManager::SetSoundStage(int64_t handle, libvint::IStage* stage) {
  libvint::ISoundsManager* sounds = EngineSounds();
  return handle > 0 && m_initialized.load() && sounds != nullptr && sounds->SetSoundStage(handle, stage);
}

int64_t CTndPokerSoundsManager::Bound(int64_t handle, libvint::IStage* stage) {
  if (handle > 0 && stage != nullptr) SetSoundStage(handle, stage);
  return handle;
}

libvint::IStage* CTndPokerSoundsManager::StageOf(libvint::IDisplayObject* object) {
  return object == nullptr ? nullptr : object->GetStage();
}

bool CTndPokerSoundsManager::SetSoundVolume(int64_t handle, float volume) {
  libvint::ISoundsManager* sounds = EngineSounds();
  if (handle <= 0 || !m_initialized.load() || sounds == nullptr) return false;
  if (volume > 0.0f && IsMuted()) return false;
  return sounds->SetSoundVolume(handle, volume);
}

bool CTndPokerSoundsManager::SetSoundLooping(int64_t handle, bool loop) {
  libvint::ISoundsManager* sounds = EngineSounds();
  return handle > 0 && m_initialized.load() && sounds != nullptr && sounds->SetSoundLooping(handle, loop);
}

}  // namespace tndpokerlib

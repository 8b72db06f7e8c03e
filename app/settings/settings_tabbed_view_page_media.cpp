#include "app/settings/settings_tabbed_view_page_media.h"

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using libvint::CDisplayObject;
using tndpokerlib::ITndCommonDBUserSettingsTable;

constexpr const char* kAlertSounds = "alertSounds";
constexpr const char* kOnlyPlayAlerts = "onlyPlayAlerts";
constexpr const char* kSoundsMuted = "soundsMuted";
constexpr const char* kMasterVolume = "masterVolume";
constexpr const char* kMasterVolumeWeb = "masterVolumeWeb";
constexpr const char* kVolumeSlider = "settingsPopupMediaPageSliderVolume";
constexpr const char* kVolumeSliderWeb = "settingsPopupMediaPageSliderVolumeWeb";

bool StoredFlag(ITndCommonDBUserSettingsTable& table, const char* key, bool& flag) {
  CTndVariant value;
  if (!table.GetValue(key, value)) return false;
  flag = value.ToBool();
  return true;
}

std::shared_ptr<CDisplayObject> Named(libvint::IStage& stage, const char* name) {
  return std::dynamic_pointer_cast<CDisplayObject>(stage.FindObjectByNameShared(name));
}

void SetShown(const std::shared_ptr<CDisplayObject>& object, bool shown) {
  if (object) object->SetVisible(shown);
}

void HideParentOf(const std::shared_ptr<CDisplayObject>& object) {
  if (!object) return;
  if (auto* parent = dynamic_cast<CDisplayObject*>(object->GetParent())) parent->SetVisible(false);
}

bool IsFastFormatDisabled() {
  auto* config = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(tndpokerlib::TndGetPokerDataStore(),
                                                                                 tndpokerlib::kAppConfigTableGuid);
  CTndVariant value;
  return config != nullptr && config->GetValue("lumoradisabled", value) && value.ToBool();
}

}  // namespace

const std::array<const char*, CSettingsTabbedViewPageMedia::SSoundsState::kCategories>
    CSettingsTabbedViewPageMedia::kCategoryKeys = {"buttonClickSounds",
                                                   "chipMovementSounds",
                                                   "cardMovementSounds",
                                                   "tableActionSounds",
                                                   kAlertSounds,
                                                   "lumoraSounds",
                                                   "mttITMBubbleAndCoinRainSounds",
                                                   "eliminationSounds",
                                                   "challengeAndBonusProgressSounds",
                                                   "notificationSounds",
                                                   "tridoraSounds",
                                                   "gamelabSoundsEnabled"};

const std::array<const char*, CSettingsTabbedViewPageMedia::SSoundsState::kCategories>
    CSettingsTabbedViewPageMedia::kSavedCategoryKeys = {"savedButtonClickSounds",
                                                        "savedChipMovementSounds",
                                                        "savedCardMovementSounds",
                                                        "savedTableActionSounds",
                                                        "savedAlertSounds",
                                                        "savedLumoraSounds",
                                                        "savedMttITMBubbleAndCoinRainSounds",
                                                        "savedEliminationSounds",
                                                        "savedChallengeAndBonusProgressSounds",
                                                        "savedNotificationSounds",
                                                        "savedTridoraSounds",
                                                        "gamelabSoundsEnabledSaved"};

void CSettingsTabbedViewPageMedia::SSoundsState::Read() {
  categories.fill(true);
  alertsOnly = false;
  muted = false;
  if (table == nullptr) return;
  for (size_t i = 0; i < kCategories; ++i) StoredFlag(*table, kCategoryKeys[i], categories[i]);
  StoredFlag(*table, kOnlyPlayAlerts, alertsOnly);
  StoredFlag(*table, kSoundsMuted, muted);
}

void CSettingsTabbedViewPageMedia::SSoundsState::Silence(bool mute) {
  if (table == nullptr) return;
  CTndVariant record;
  // The copies taken when the first mode began stay: they hold the player's own choice.
  if (!muted && !alertsOnly) {
    for (size_t i = 0; i < kCategories; ++i) record.SetKey(kSavedCategoryKeys[i], categories[i]);
  }
  for (const char* key : kCategoryKeys) record.SetKey(key, false);
  record.SetKey(kAlertSounds, !mute);
  record.SetKey(kOnlyPlayAlerts, !mute);
  record.SetKey(kSoundsMuted, mute);
  table->SetValues(record, false);
}

void CSettingsTabbedViewPageMedia::SSoundsState::Restore() {
  if (table == nullptr) return;
  CTndVariant record;
  for (size_t i = 0; i < kCategories; ++i) {
    bool saved = true;
    StoredFlag(*table, kSavedCategoryKeys[i], saved);
    record.SetKey(kCategoryKeys[i], saved);
  }
  table->SetValues(record, false);
}

CSettingsTabbedViewPageMedia::CSettingsTabbedViewPageMedia() { m_sounds.table = UserSettings(); }

CSettingsTabbedViewPageMedia::CSettingsTabbedViewPageMedia(ITndCommonDBUserSettingsTable* userSettings,
                                                           ITndCommonDBUserSettingsTable* localSettings)
    : CSettingsTabbedViewPageBase(userSettings, localSettings) {
  m_sounds.table = userSettings;
}

CSettingsTabbedViewPageMedia::~CSettingsTabbedViewPageMedia() = default;

std::unique_ptr<CSettingsTabbedViewPageBase::__SDisplayObjectsSet__>
CSettingsTabbedViewPageMedia::CreateDisplayObjectsSet() {
  return std::make_unique<__SMediaPageDisplayObjectsSet__>();
}

CSettingsTabbedViewPageMedia::__SMediaPageDisplayObjectsSet__* CSettingsTabbedViewPageMedia::MediaSet() {
  return static_cast<__SMediaPageDisplayObjectsSet__*>(CurrentSet());
}

void CSettingsTabbedViewPageMedia::FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& base) {
  if (stage == nullptr) return;
  auto& set = static_cast<__SMediaPageDisplayObjectsSet__&>(base);
  set.blurAvatarContainer = Named(*stage, "settingsPopupMediaPageContainerBlurAvatar");
  set.blurAvatarToggle = Named(*stage, "settingsPopupMediaPageToggleBlurAvatar");
  set.tableSwitchContainer = Named(*stage, "settingsPopupMediaPageContainerTableSwitch");
  set.muteToggle = Named(*stage, "settingsPopupMediaPageToggleMute");
  set.alertsOnlyToggle = Named(*stage, "settingsPopupMediaPageOnlyPlayAlerts");
  set.lumoraContainer = Named(*stage, "settingsPopupMediaPageContainerLumora");
  if (libvint::CDevice::GetInstance()->GetDeviceClass() != libvint::kDeviceClassDesktop) return;
  BindVolumeSlider(*stage);
}

void CSettingsTabbedViewPageMedia::BindVolumeSlider(libvint::IStage& stage) {
  const bool web = libvint::CDevice::GetInstance()->GetOSType() == libvint::kOSTypeWeb;
  const std::shared_ptr<CDisplayObject> volume = Named(stage, kVolumeSlider);
  const std::shared_ptr<CDisplayObject> webVolume = Named(stage, kVolumeSliderWeb);
  HideParentOf(web ? volume : webVolume);
  auto* slider = dynamic_cast<tndpokerlib::CSlider*>((web ? webVolume : volume).get());
  if (slider == nullptr) return;
  slider->SetRange(0, 100, 1);
  ITndCommonDBUserSettingsTable* table = web ? UserSettings() : LocalSettings();
  CTndVariant stored;
  if (table != nullptr && table->GetValue(web ? kMasterVolumeWeb : kMasterVolume, stored)) {
    slider->SetValue(stored.ToInt32());
  }
  if (!m_sliderListener) {
    const std::weak_ptr<CSettingsTabbedViewPageMedia> page = weak_from_this();
    m_sliderListener = libvint::CEventListener::Create("event_slider_change", [page](libvint::IEvent* event) {
      if (const auto alive = page.lock()) alive->OnSliderEvent(event);
    });
  }
  slider->AddEventListener(m_sliderListener);
}

void CSettingsTabbedViewPageMedia::OnSliderEvent(libvint::IEvent* event) {
  auto* slider = event != nullptr ? dynamic_cast<tndpokerlib::CSlider*>(event->GetTarget()) : nullptr;
  if (slider == nullptr) return;
  CTndVariant value;
  value.SetInt64(slider->GetValue());
  OnSliderChanged(slider, value);
}

void CSettingsTabbedViewPageMedia::RefreshFromSettings() {
  m_sounds.Read();
  CSettingsTabbedViewPageBase::RefreshFromSettings();
}

void CSettingsTabbedViewPageMedia::PrepareShow() {
  __SMediaPageDisplayObjectsSet__* set = MediaSet();
  if (set == nullptr) return;
  SetShown(set->blurAvatarContainer, true);
  if (!set->tableSwitchContainer) return;
  ITndCommonDBUserSettingsTable* table = nullptr;
  TTndString<char> key;
  CTndVariant stored;
  // The table's readers want the key present; the user table is where they look.
  if (set->blurAvatarToggle && BindingOf(*set->blurAvatarToggle, table, key) && UserSettings() != nullptr &&
      !UserSettings()->GetValue(key.c_str(), stored)) {
    UserSettings()->SetValue(key.c_str(), CTndVariant(false));
  }
  SetShown(set->tableSwitchContainer, tndpokerlib::TndGetOneWindowModeManager() != nullptr);
  SetShown(set->lumoraContainer, !IsFastFormatDisabled());
}

bool CSettingsTabbedViewPageMedia::IsOwnControl(const libvint::IDisplayObject* sender) const {
  if (CSettingsTabbedViewPageBase::IsOwnControl(sender)) return true;
  const auto* set = static_cast<const __SMediaPageDisplayObjectsSet__*>(GetCurrentSet());
  if (set == nullptr || sender == nullptr) return false;
  return sender == set->muteToggle.get() || sender == set->alertsOnlyToggle.get() ||
         sender == set->blurAvatarToggle.get();
}

int32_t CSettingsTabbedViewPageMedia::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender == nullptr || id != tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED || !IsShown() || Stage() == nullptr ||
      MediaSet() == nullptr || !IsOwnControl(sender)) {
    return CSettingsTabbedViewPageBase::OnMessage(sender, id, data);
  }
  OnToggle(sender, data);
  return 0;
}

void CSettingsTabbedViewPageMedia::OnToggle(libvint::IDisplayObject* sender, const CTndVariant& data) {
  __SMediaPageDisplayObjectsSet__* set = MediaSet();
  const bool mute = sender == set->muteToggle.get();
  if (mute || sender == set->alertsOnlyToggle.get()) {
    if (data.ToBool()) {
      // The mode keys are written by the merge, not by the toggle's binding.
      m_sounds.Silence(mute);
    } else {
      m_sounds.Restore();
      OnToggleChanged(sender, data);
    }
    m_sounds.Read();
    return;
  }
  if (const auto* control = dynamic_cast<const CDisplayObject*>(sender)) EndModeFor(*control);
  OnToggleChanged(sender, data);
  m_sounds.Read();
}

void CSettingsTabbedViewPageMedia::EndModeFor(const CDisplayObject& control) {
  ITndCommonDBUserSettingsTable* table = UserSettings();
  const CTndVariant* tagged = TndRecord::MemberPointer(control.GetTag(), "disableOnMute");
  if (table == nullptr || tagged == nullptr || !tagged->ToBool()) return;
  bool muted = false;
  bool alertsOnly = false;
  StoredFlag(*table, kSoundsMuted, muted);
  StoredFlag(*table, kOnlyPlayAlerts, alertsOnly);
  if (muted) {
    table->SetValue(kSoundsMuted, CTndVariant(false));
  } else if (alertsOnly) {
    table->SetValue(kOnlyPlayAlerts, CTndVariant(false));
  }
}

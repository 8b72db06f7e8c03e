#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "app/settings/settings_tabbed_view_page_base.h"

namespace libvint {
class CEventListener;
class IEvent;
}  // namespace libvint

// The sound and media page of the settings popup: the generic toggles of
// its definition (one per sound category), the master volume slider
// ("masterVolume" of the local table on this system) and the two exclusive
// sound modes, mute ("soundsMuted") and alerts only ("onlyPlayAlerts"),
// which switch every category off at once, keep the categories as they were
// under their saved-copy keys, and give them back when switched off. A
// category toggle tagged "disableOnMute" ends either mode. The poker sounds
// manager reads what the page writes. Owned (shared) by the popup; its
// messages come on the popup's window message thread, its volume slider's
// drags on the render thread, both with the stage locked.
class CSettingsTabbedViewPageMedia : public CSettingsTabbedViewPageBase,
                                     public std::enable_shared_from_this<CSettingsTabbedViewPageMedia> {
 public:
  // The sound flags as last read from the user settings table.
  struct SSoundsState {
    static constexpr size_t kCategories = 12;

    // Every category on and both modes off, then what the table holds.
    void Read();
    // Mute (true) or alerts only, merged in one change: the categories
    // saved unless a mode is already on, every category but the alerts off,
    // and the mode keys.
    void Silence(bool mute);
    // The saved copies merged back in one change; a category whose copy is
    // missing is switched on.
    void Restore();

    tndpokerlib::ITndCommonDBUserSettingsTable* table = nullptr;
    std::array<bool, kCategories> categories{};
    bool alertsOnly = false;
    bool muted = false;
  };

  struct __SMediaPageDisplayObjectsSet__ : __SDisplayObjectsSet__ {
    std::shared_ptr<libvint::CDisplayObject> blurAvatarContainer;
    std::shared_ptr<libvint::CDisplayObject> blurAvatarToggle;
    std::shared_ptr<libvint::CDisplayObject> tableSwitchContainer;
    std::shared_ptr<libvint::CDisplayObject> muteToggle;
    std::shared_ptr<libvint::CDisplayObject> alertsOnlyToggle;
    std::shared_ptr<libvint::CDisplayObject> lumoraContainer;
  };

  // The category keys in their order, with their saved copies.
  static const std::array<const char*, SSoundsState::kCategories> kCategoryKeys;
  static const std::array<const char*, SSoundsState::kCategories> kSavedCategoryKeys;

  CSettingsTabbedViewPageMedia();
  CSettingsTabbedViewPageMedia(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                               tndpokerlib::ITndCommonDBUserSettingsTable* localSettings);
  ~CSettingsTabbedViewPageMedia() override;

  // A 110218 of the page's own controls while shown: the modes and the
  // "disableOnMute" rule, then the control's binding; the rest to the base.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  const SSoundsState& GetSoundsState() const { return m_sounds; }

 protected:
  void FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& set) override;
  std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
  void RefreshFromSettings() override;
  void PrepareShow() override;
  bool IsOwnControl(const libvint::IDisplayObject* sender) const override;

 private:
  void OnToggle(libvint::IDisplayObject* sender, const CTndVariant& data);
  // Ends mute, else alerts only, when the control is tagged "disableOnMute".
  void EndModeFor(const libvint::CDisplayObject& control);
  void BindVolumeSlider(libvint::IStage& stage);
  void OnSliderEvent(libvint::IEvent* event);
  __SMediaPageDisplayObjectsSet__* MediaSet();

  SSoundsState m_sounds;
  // Sliders hold it weakly; it reaches the page through a weak reference.
  std::shared_ptr<libvint::CEventListener> m_sliderListener;
};

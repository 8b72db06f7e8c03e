#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/settings/settings_tabbed_view_page_base.h"

namespace libvint {
class CTextField;
}

namespace platform::dialogs {
class CFolderPick;
}

namespace tndpokerlib {
class ITndBiometricCredentialService;
class ITndCommonDBAppConfigTable;
}  // namespace tndpokerlib

// The general page of the settings popup: besides the generic toggles of its
// definition, the table side bar's extra button (three radio buttons stored
// as the user key "tableSideBarExtraButton"), biometric login in the lobby
// (the local "usefingerprintauth", switched off only through the lobby's
// confirmation: 110238 asks, 109007 answers), the folders where hand
// histories are stored ("exportHHLocalFolder", "exportRequestHHLocalFolder",
// chosen with the system's folder dialog), and rows shown only where their
// service or configuration is. Owned (shared) by the popup; every call comes
// on the popup's window message thread. A folder pick ends on the dialog's
// worker, which only posts its answer to the page's window: one pick at a
// time, stored only while the page shows, cancelled when the page goes.
class CSettingsTabbedViewPageGeneral : public CSettingsTabbedViewPageBase,
                                       public std::enable_shared_from_this<CSettingsTabbedViewPageGeneral> {
 public:
  struct __SGeneralPageDisplayObjectsSet__ : __SDisplayObjectsSet__ {
    std::shared_ptr<libvint::CDisplayObject> fingerprintContainer;
    std::shared_ptr<libvint::CDisplayObject> fingerprintToggle;
    std::shared_ptr<libvint::CTextField> fingerprintText;
    std::shared_ptr<libvint::CDisplayObject> tilingContainer;
    std::shared_ptr<libvint::CDisplayObject> storeLocallyContainer;
    std::shared_ptr<libvint::CDisplayObject> storeLocallyToggle;
    std::shared_ptr<libvint::CDisplayObject> handHistoryFolderContainer;
    std::shared_ptr<libvint::CTextField> handHistoryFolderText;
    std::shared_ptr<libvint::CDisplayObject> handHistoryFolderButton;
    std::shared_ptr<libvint::CDisplayObject> exportsFolderContainer;
    std::shared_ptr<libvint::CTextField> exportsFolderText;
    std::shared_ptr<libvint::CDisplayObject> exportsFolderButton;
    std::shared_ptr<libvint::CDisplayObject> casinoIconsContainer;
    std::shared_ptr<libvint::CDisplayObject> sideExtraButtonMainContainer;
    std::vector<std::shared_ptr<libvint::CDisplayObject>> sideExtraButtonContainers;
    // Same positions as the containers; an entry may be null.
    std::vector<std::shared_ptr<libvint::CDisplayObject>> sideExtraRadioButtons;
  };

  // Takes the client configuration of the container's data store.
  CSettingsTabbedViewPageGeneral();
  CSettingsTabbedViewPageGeneral(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                                 tndpokerlib::ITndCommonDBUserSettingsTable* localSettings,
                                 tndpokerlib::ITndCommonDBAppConfigTable* configuration);
  // Cancels a pick under way: its answer is never posted afterwards.
  ~CSettingsTabbedViewPageGeneral() override;

  // The folder answer whenever it comes; while shown: clicks on the folder
  // buttons and the side-bar choices, the biometric and store-locally
  // toggles, 109007 and 108705; the rest to the base.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Takes the credential store of the container too (it may be missing).
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;

  int32_t GetSideExtraButton() const { return m_sideExtraButton; }
  bool IsPickingFolder() const { return m_pick != nullptr; }

 protected:
  void SelectDisplayObjects(libvint::IStage* stage, int32_t orientation) override;
  void FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& set) override;
  std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
  void RefreshFromSettings() override;
  void OnHide() override;
  bool IsOwnControl(const libvint::IDisplayObject* sender) const override;

  // Marks the radio button of the index; stores it only once a choice was
  // shown before, while shown and not resizing.
  virtual void SelectSideExtraButton(int32_t index);
  // Shows the biometric row when the lobby's credential store offers it and
  // the payload (the player's answer) is not a false; hides it otherwise.
  virtual void UpdateBiometricLogin(const CTndVariant* payload);
  // Called when the page hides and when storing hands locally is switched off.
  virtual void OnFolderRowsLeft() {}
  // Opens the folder dialog at the folder for the local key; nothing while
  // a pick runs.
  virtual void StartFolderPicker(const TTndString<char>& currentFolder, const TTndString<char>& key);

 private:
  __SGeneralPageDisplayObjectsSet__* GeneralSet();
  void FindHandHistoryRows(libvint::IStage& stage, __SGeneralPageDisplayObjectsSet__& set);
  void FindSideExtraButtons(libvint::IStage& stage, __SGeneralPageDisplayObjectsSet__& set);
  void ShowConfiguredRows(libvint::IStage& stage);
  void RefreshFolders();
  bool OnClick(libvint::IDisplayObject* sender);
  int32_t OnToggle(libvint::IDisplayObject* sender, const CTndVariant& data);
  void OnFolderPicked(const CTndVariant& data);

  int32_t m_sideExtraButton = -1;
  tndpokerlib::ITndBiometricCredentialService* m_credentials = nullptr;
  tndpokerlib::ITndCommonDBAppConfigTable* m_configuration;
  std::shared_ptr<platform::dialogs::CFolderPick> m_pick;
  // Tells the answer of the pick under way from a late one of an earlier page.
  uint64_t m_pickNumber = 0;
};

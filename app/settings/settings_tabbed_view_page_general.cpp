#include "app/settings/settings_tabbed_view_page_general.h"

#include <atomic>
#include <cstdio>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_messages.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/folder_picker.h"
#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_hand_history_export_service.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"

namespace {

using libvint::CDisplayObject;
using tndpokerlib::ITndCommonDBUserSettingsTable;
using tndpokerlib::ITndPokerHandHistoryExportService;
using TndRecord::MemberPointer;

constexpr int32_t kPassed = -1;
constexpr int32_t kLobbyLayout = 1;
constexpr size_t kSideExtraButtons = 3;
constexpr const char* kSideExtraButtonKey = "tableSideBarExtraButton";
constexpr const char* kFingerprintKey = "usefingerprintauth";
constexpr const char* kStoreLocallyKey = "settingStoreHHLocally";
constexpr const char* kHandHistoryFolderKey = "exportHHLocalFolder";
constexpr const char* kExportsFolderKey = "exportRequestHHLocalFolder";

// Numbers every pick of every page, so that a page takes only its own answer.
std::atomic<uint64_t> g_lastPickNumber{0};

template <class T = CDisplayObject>
std::shared_ptr<T> Named(libvint::IStage& stage, const TTndString<char>& name) {
  return std::dynamic_pointer_cast<T>(stage.FindObjectByNameShared(name));
}

void SetShown(const std::shared_ptr<CDisplayObject>& object, bool shown) {
  if (object) object->SetVisible(shown);
}

void HideAndForget(std::shared_ptr<CDisplayObject>& object) {
  SetShown(object, false);
  object.reset();
}

ITndPokerHandHistoryExportService* HandHistoryService() {
  ITndPokerHandHistoryExportService* service = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kHandHistoryExportServiceGuid, &service);
  return service;
}

bool HasService(const char* guid) {
  tndpokerlib::ITndPokerLibService* service = nullptr;
  return tndpokerlib::TndQueryPokerService(guid, &service) && service != nullptr;
}

bool ConfigurationSays(tndpokerlib::ITndCommonDBAppConfigTable* configuration, const char* key) {
  CTndVariant value;
  return configuration != nullptr && configuration->GetValue(key, value) && value.ToBool();
}

int32_t PositionOf(const std::vector<std::shared_ptr<CDisplayObject>>& objects, const libvint::IDisplayObject* sender) {
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i] && objects[i].get() == sender) return static_cast<int32_t>(i);
  }
  return -1;
}

void PostThroughStage(libvint::IStage& stage, uint32_t id, const CTndVariant& data) {
  if (auto* object = dynamic_cast<CDisplayObject*>(&stage.GetStageObject())) object->PostMessage(id, data);
}

}  // namespace

CSettingsTabbedViewPageGeneral::CSettingsTabbedViewPageGeneral()
    : m_configuration(tndpokerlib::TndGetAppConfigTable()) {}

CSettingsTabbedViewPageGeneral::CSettingsTabbedViewPageGeneral(ITndCommonDBUserSettingsTable* userSettings,
                                                               ITndCommonDBUserSettingsTable* localSettings,
                                                               tndpokerlib::ITndCommonDBAppConfigTable* configuration)
    : CSettingsTabbedViewPageBase(userSettings, localSettings), m_configuration(configuration) {}

CSettingsTabbedViewPageGeneral::~CSettingsTabbedViewPageGeneral() {
  if (m_pick) m_pick->Cancel();
}

bool CSettingsTabbedViewPageGeneral::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant& definitions) {
  if (!CSettingsTabbedViewPageBase::Create(parent, definitions)) return false;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTndBiometricCredentialServiceGuid, &m_credentials);
  return true;
}

std::unique_ptr<CSettingsTabbedViewPageBase::__SDisplayObjectsSet__>
CSettingsTabbedViewPageGeneral::CreateDisplayObjectsSet() {
  return std::make_unique<__SGeneralPageDisplayObjectsSet__>();
}

CSettingsTabbedViewPageGeneral::__SGeneralPageDisplayObjectsSet__* CSettingsTabbedViewPageGeneral::GeneralSet() {
  return static_cast<__SGeneralPageDisplayObjectsSet__*>(CurrentSet());
}

void CSettingsTabbedViewPageGeneral::SelectDisplayObjects(libvint::IStage* stage, int32_t orientation) {
  CSettingsTabbedViewPageBase::SelectDisplayObjects(stage, orientation);
  UpdateBiometricLogin(nullptr);
}

void CSettingsTabbedViewPageGeneral::FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& base) {
  if (stage == nullptr) return;
  auto& set = static_cast<__SGeneralPageDisplayObjectsSet__&>(base);
  set.fingerprintContainer = Named(*stage, "settingsPopupGeneralPageFingerprintContainer");
  set.fingerprintToggle = Named(*stage, "settingsPopupgeneralPageToggleFingerprint");
  set.fingerprintText = Named<libvint::CTextField>(*stage, "settingsPopupGeneralTextFingerprint");
  set.tilingContainer = Named(*stage, "settingsPopupgeneralPageToggleTilingMode1Container");
  SetShown(set.tilingContainer, tndpokerlib::TndGetOneWindowModeManager() == nullptr);
  FindHandHistoryRows(*stage, set);
  FindSideExtraButtons(*stage, set);
  // The casino-game service, whose enabled games the row needs, is not part
  // of this client yet: the row stays hidden.
  set.casinoIconsContainer = Named(*stage, "settingsPopupgeneralPageContainerToggleTableCasinoIcons");
  SetShown(set.casinoIconsContainer, false);
  ShowConfiguredRows(*stage);
}

void CSettingsTabbedViewPageGeneral::FindHandHistoryRows(libvint::IStage& stage,
                                                         __SGeneralPageDisplayObjectsSet__& set) {
  set.storeLocallyContainer = Named(stage, "settingsPopupgeneralPageToggleStoreHHLocallyContainer");
  if (!set.storeLocallyContainer) return;
  ITndPokerHandHistoryExportService* service = HandHistoryService();
  SetShown(set.storeLocallyContainer, service != nullptr);
  set.storeLocallyToggle = Named(stage, "settingsPopupgeneralPageToggleStoreHHLocally");
  set.handHistoryFolderContainer = Named(stage, "settingsPopupGeneralPageSelectHHLocalFolderContainer");
  set.handHistoryFolderText = Named<libvint::CTextField>(stage, "settingsPopupGeneralPageSelectHHLocalFolderTextValue");
  set.handHistoryFolderButton = Named(stage, "settingsPopupGeneralPageSelectHHLocalFolderButton");
  set.exportsFolderContainer = Named(stage, "settingsPopupGeneralPageSelectHHExportsLocalFolderContainer");
  set.exportsFolderText =
      Named<libvint::CTextField>(stage, "settingsPopupGeneralPageSelectHHExportsLocalFolderTextValue");
  set.exportsFolderButton = Named(stage, "settingsPopupGeneralPageSelectHHExportsLocalFolderButton");
  if (service == nullptr || !service->IsFeedEnabled()) {
    HideAndForget(set.storeLocallyContainer);
    HideAndForget(set.handHistoryFolderContainer);
  }
  if (service == nullptr || !service->IsDownloadRequestsEnabled()) HideAndForget(set.exportsFolderContainer);
}

void CSettingsTabbedViewPageGeneral::FindSideExtraButtons(libvint::IStage& stage,
                                                          __SGeneralPageDisplayObjectsSet__& set) {
  set.sideExtraButtonMainContainer = Named(stage, "settingsPopupGeneralPageSideExtraButtonMainContainer");
  SetShown(set.sideExtraButtonMainContainer, true);
  for (size_t i = 0; i < kSideExtraButtons; ++i) {
    char name[96];
    std::snprintf(name, sizeof(name), "settingsPopupGeneralPageSideExtraButtonContainer%zu", i);
    std::shared_ptr<CDisplayObject> container = Named(stage, name);
    if (!container) break;
    std::snprintf(name, sizeof(name), "settingsPopupGeneralPageRadioButtonExtraButton%zu", i);
    set.sideExtraButtonContainers.push_back(std::move(container));
    set.sideExtraRadioButtons.push_back(Named(stage, name));
  }
}

void CSettingsTabbedViewPageGeneral::ShowConfiguredRows(libvint::IStage& stage) {
  SetShown(Named(stage, "settingsPopupgeneralPageContainerToggleShowHUDIconOnTable"),
           HasService(tndpokerlib::kTableHUDServiceGuid));
  if (m_configuration == nullptr) return;
  if (ConfigurationSays(m_configuration, "dealHeroHandCardsFaceDownDisabled")) {
    SetShown(Named(stage, "settingsPopupgeneralPageHeroDealHoleCardsFaceDownContainer"), false);
  }
  if (ConfigurationSays(m_configuration, "disableJPSNGExtra")) {
    SetShown(Named(stage, "settingsPopupgeneralPageContainerToggleEnableTridoraExtraFeature"), false);
  }
}

void CSettingsTabbedViewPageGeneral::RefreshFromSettings() {
  CSettingsTabbedViewPageBase::RefreshFromSettings();
  CTndVariant stored;
  const bool known = UserSettings() != nullptr && UserSettings()->GetValue(kSideExtraButtonKey, stored);
  SelectSideExtraButton(known ? stored.ToInt32() : 0);
  UpdateBiometricLogin(nullptr);
  RefreshFolders();
}

void CSettingsTabbedViewPageGeneral::RefreshFolders() {
  __SGeneralPageDisplayObjectsSet__* set = GeneralSet();
  if (set == nullptr) return;
  ITndPokerHandHistoryExportService* service = HandHistoryService();
  if (service == nullptr) {
    SetShown(set->handHistoryFolderContainer, false);
    SetShown(set->exportsFolderContainer, false);
    return;
  }
  CTndVariant storeLocally;
  if (LocalSettings() != nullptr && LocalSettings()->GetValue(kStoreLocallyKey, storeLocally)) {
    SetShown(set->handHistoryFolderContainer, storeLocally.ToBool());
  }
  if (set->handHistoryFolderText) set->handHistoryFolderText->SetText(service->GetLocalHHFolder());
  if (set->exportsFolderText) set->exportsFolderText->SetText(service->GetExportsLocalFolder());
}

void CSettingsTabbedViewPageGeneral::SelectSideExtraButton(int32_t index) {
  if (index == m_sideExtraButton && !IsResizing()) return;
  __SGeneralPageDisplayObjectsSet__* set = GeneralSet();
  if (set == nullptr) return;
  // The first choice shown is the stored one (or the first): only a later one is the player's.
  const bool save = m_sideExtraButton >= 0 && IsShown() && !IsResizing();
  m_sideExtraButton = index;
  for (size_t i = 0; i < set->sideExtraRadioButtons.size(); ++i) {
    if (set->sideExtraRadioButtons[i]) set->sideExtraRadioButtons[i]->SetSelected(static_cast<int32_t>(i) == index);
  }
  if (save && UserSettings() != nullptr) UserSettings()->SetValue(kSideExtraButtonKey, CTndVariant(index));
}

void CSettingsTabbedViewPageGeneral::UpdateBiometricLogin(const CTndVariant* payload) {
  __SGeneralPageDisplayObjectsSet__* set = GeneralSet();
  if (set == nullptr || !set->fingerprintContainer) return;
  const bool available = GetLayoutType() == kLobbyLayout && m_credentials != nullptr && m_credentials->IsAvailable();
  const bool declined = payload != nullptr && payload->GetType() == CTndVariant::TYPE_BOOL && !payload->ToBool();
  if (!available || declined) {
    set->fingerprintContainer->SetVisible(false);
    return;
  }
  CTndVariant stored;
  const bool on =
      LocalSettings() != nullptr && LocalSettings()->GetValue(kFingerprintKey, stored) && stored.ToInt32() != 0;
  if (set->fingerprintText) {
    const bool android = libvint::CDevice::GetInstance()->GetOSType() == libvint::kOSTypeAndroid;
    const bool face =
        m_credentials->GetBiometricKind() == tndpokerlib::ITndBiometricCredentialService::kFaceRecognition;
    set->fingerprintText->SetLangIdText(TTndString<char>("settings.generalPage.biometric") +
                                        (android ? ".android" : ".iOS") + (face ? ".faceId" : ".touchId"));
  }
  if (set->fingerprintToggle) set->fingerprintToggle->SetSelected(on);
  set->fingerprintContainer->SetVisible(true);
}

void CSettingsTabbedViewPageGeneral::OnHide() { OnFolderRowsLeft(); }

bool CSettingsTabbedViewPageGeneral::IsOwnControl(const libvint::IDisplayObject* sender) const {
  if (CSettingsTabbedViewPageBase::IsOwnControl(sender)) return true;
  const auto* set = static_cast<const __SGeneralPageDisplayObjectsSet__*>(GetCurrentSet());
  if (set == nullptr || sender == nullptr) return false;
  return sender == set->fingerprintToggle.get() || sender == set->storeLocallyToggle.get();
}

int32_t CSettingsTabbedViewPageGeneral::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (id == GM_TNDPOKER_SETTINGS_FOLDER_PICKED && m_pick) {
    const CTndVariant* number = MemberPointer(data, "pick");
    if (number != nullptr && number->IsNumber() && number->ToUInt64() == m_pickNumber) {
      OnFolderPicked(data);
      return 0;
    }
  }
  if (!IsShown() || Stage() == nullptr || GeneralSet() == nullptr) {
    return CSettingsTabbedViewPageBase::OnMessage(sender, id, data);
  }
  if (sender != nullptr && id == kTalmirWmLButtonUp && OnClick(sender)) return 0;
  if (sender != nullptr && id == tndpokerlib::VRM_TNDPOKERLIB_TOGGLE_CHANGED && IsOwnControl(sender)) {
    return OnToggle(sender, data);
  }
  if (sender == nullptr && id == tndpokerlib::VRM_TNDPOKERLIB_BIOMETRIC_SETTING_CHANGED) {
    const tndpokerlib::CTndStageLock lock(Stage());
    UpdateBiometricLogin(&data);
  } else if (sender == nullptr && id == tndpokerlib::VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED &&
             MemberPointer(data, kFingerprintKey) != nullptr) {
    const tndpokerlib::CTndStageLock lock(Stage());
    UpdateBiometricLogin(nullptr);
  }
  return CSettingsTabbedViewPageBase::OnMessage(sender, id, data);
}

bool CSettingsTabbedViewPageGeneral::OnClick(libvint::IDisplayObject* sender) {
  __SGeneralPageDisplayObjectsSet__* set = GeneralSet();
  const bool handHistory = set->handHistoryFolderButton && sender == set->handHistoryFolderButton.get();
  const bool exports = set->exportsFolderButton && sender == set->exportsFolderButton.get();
  if (handHistory || exports) {
    if (ITndPokerHandHistoryExportService* service = HandHistoryService()) {
      StartFolderPicker(handHistory ? service->GetLocalHHFolder() : service->GetExportsLocalFolder(),
                        handHistory ? kHandHistoryFolderKey : kExportsFolderKey);
    }
    return true;
  }
  int32_t position = PositionOf(set->sideExtraButtonContainers, sender);
  if (position < 0) position = PositionOf(set->sideExtraRadioButtons, sender);
  if (position < 0) return false;
  const tndpokerlib::CTndStageLock lock(Stage());
  SelectSideExtraButton(position);
  return true;
}

int32_t CSettingsTabbedViewPageGeneral::OnToggle(libvint::IDisplayObject* sender, const CTndVariant& data) {
  __SGeneralPageDisplayObjectsSet__* set = GeneralSet();
  if (set->fingerprintToggle && sender == set->fingerprintToggle.get() && GetLayoutType() == kLobbyLayout) {
    const bool requested = set->fingerprintToggle->IsSelected();
    // Switching off waits for the player's confirmation in the lobby, which answers with 109007.
    if (!requested) set->fingerprintToggle->SetSelected(true);
    PostThroughStage(*Stage(), tndpokerlib::VRM_TNDPOKERLIB_BIOMETRIC_SETTING_REQUEST, CTndVariant(requested));
    if (requested) OnToggleChanged(sender, data);
    return 0;
  }
  if (set->storeLocallyToggle && sender == set->storeLocallyToggle.get() && !data.ToBool()) OnFolderRowsLeft();
  OnToggleChanged(sender, data);
  return 0;
}

void CSettingsTabbedViewPageGeneral::StartFolderPicker(const TTndString<char>& currentFolder,
                                                       const TTndString<char>& key) {
  __SGeneralPageDisplayObjectsSet__* set = GeneralSet();
  // The dialog is modal on other systems; here a second click while it is open is ignored instead.
  if (m_pick || set == nullptr || !set->root || Stage() == nullptr) return;
  libvint::IWindow* window = Stage()->GetWindow();
  const platform::WindowId owner = window != nullptr ? window->GetNativeHandle() : 0;
  const uint64_t number = ++g_lastPickNumber;
  m_pickNumber = number;
  // The answer travels as a message through the page's own tree, which the
  // page keeps until its destructor has cancelled the pick.
  const std::weak_ptr<CDisplayObject> through = set->root;
  m_pick = platform::dialogs::PickFolderAsync(
      owner, std::string(currentFolder.c_str()),
      [through, number, key](const platform::dialogs::SFolderPickResult& result) {
        const std::shared_ptr<CDisplayObject> object = through.lock();
        if (!object) return;
        CTndVariant answer;
        answer.SetKey("pick", number);
        answer.SetKey("key", key);
        answer.SetKey("chosen", result.outcome == platform::dialogs::EFolderPickOutcome::kChosen);
        answer.SetKey("folder", result.folderUtf8.c_str());
        object->PostMessage(GM_TNDPOKER_SETTINGS_FOLDER_PICKED, answer);
      });
}

void CSettingsTabbedViewPageGeneral::OnFolderPicked(const CTndVariant& data) {
  m_pick.reset();
  const CTndVariant* chosen = MemberPointer(data, "chosen");
  const TTndString<char>& key = TndRecord::TextOf(MemberPointer(data, "key"));
  const TTndString<char>& folder = TndRecord::TextOf(MemberPointer(data, "folder"));
  // A folder chosen after the page was hidden (the popup closed meanwhile) is not the player's choice any more.
  if (chosen == nullptr || !chosen->ToBool() || !IsShown() || folder.empty() || LocalSettings() == nullptr) return;
  if (key != kHandHistoryFolderKey && key != kExportsFolderKey) return;
  LocalSettings()->SetValue(key.c_str(), CTndVariant(folder));
}

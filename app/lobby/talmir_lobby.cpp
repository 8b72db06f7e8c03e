#include "app/lobby/talmir_lobby.h"

#include <string_view>
#include <utility>
#include <vector>

#include "app/common/operator_web_ui_view.h"
#include "app/lobby/lobby_view_factories.h"
#include "foundation/defparser/def_parser_exception.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/file.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/biometric_credential_service.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/poker_lobby_bottom_bar_button.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/popups/disconnection_view.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"

namespace {

using TndRecord::Member;

bool ReadDefinition(const TTndString<char>& path, CTndVariant& out) {
  CTndFile file(path.c_str(), kTndFileRead | kTndFileBinary);
  if (!file.IsOpen() || file.GetSize() == 0) return false;
  std::vector<uint8_t> bytes(file.GetSize());
  if (file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) return false;
  CTndObject definition;
  if (!definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
  out = CTndVariant(definition.GetEntries());
  return true;
}

// Adds the records of `other` the definition lacks, and the entries of its
// asset lists whose ids the definition's lists lack.
void MergeDefinition(const CTndVariant& other, CTndVariant& definition) {
  for (const auto& [key, value] : other.GetMap()) {
    CTndVariant* own = nullptr;
    if (!definition.TryGet(key, &own)) {
      definition.SetKey(key.c_str(), *value);
      continue;
    }
    if (own->GetType() != CTndVariant::TYPE_VECTOR || value->GetType() != CTndVariant::TYPE_VECTOR) continue;
    CTndVariant merged = *own;
    for (const auto& entry : value->GetVector()) {
      const TTndString<char> id = Member(*entry, "id").ToString();
      bool known = id.empty();
      for (const auto& existing : own->GetVector()) known = known || Member(*existing, "id").ToString() == id;
      if (!known) merged.PushBack(*entry);
    }
    definition.SetKey(key.c_str(), merged);
  }
}

libvint::CDisplayObject* StageRoot(libvint::IStage* stage) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
}

void SetStageShown(libvint::IStage* stage, bool shown) {
  if (stage != nullptr) stage->SetActive(shown);
}

}  // namespace

CTalmirLobby::CTalmirLobby(STalmirLobbyContext context)
    : m_context(std::move(context)), m_shellViewsPath(kShellViewsDefinition) {}

CTalmirLobby::~CTalmirLobby() {
  // First: a push being shown on the message thread ends before the views go.
  m_serverRoutes.reset();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (m_loginView && m_loginView->GetLoginMode() == COperatorWebUIView::kLoginPage) {
    const tndpokerlib::CTndStageLock lock(m_webLoginStage);
    m_lastLoginUrl = m_loginView->GetCurrentUrl();
    m_loginView->Show(false);
    if (LoginViewOnWebLoginStage()) SetStageShown(m_webLoginStage, false);
  }
  if (boss != nullptr && m_appInvokeListener) boss->RemoveEventListener(m_appInvokeListener);
  ReleaseOwnedViews();
  if (tndpokerlib::ITndBiometricCredentialService* store =
          m_context.credentialStore ? m_context.credentialStore() : nullptr) {
    if (store->HasPendingOperation()) store->CancelPendingOperation();
  }
  ReleaseWindowStages();
}

void CTalmirLobby::ReleaseWindowStages() {
  if (m_stagesReleased) return;
  m_stagesReleased = true;
  if (m_complianceBar) m_complianceBar->Show(false);
  libvint::IWindow* window = GetWindow();
  if (window == nullptr) return;
  if (m_resizeListener) {
    libvint::IStage* modal = m_modalPortraitStage != nullptr ? m_modalPortraitStage : m_modalLandscapeStage;
    if (auto* root = StageRoot(modal)) root->RemoveEventListener(m_resizeListener);
  }
  // The window closes once it has no stage left: every stage the lobby and
  // its base added goes with it.
  for (libvint::IStage* stage :
       {m_webLoginStage.load(), m_modalLandscapeStage.load(), m_modalPortraitStage.load(), GetPortraitStage()}) {
    if (stage != nullptr) window->RemoveStage(stage);
  }
  // Its stages are the window's last but the lobby's own.
  if (m_context.destroyOneWindowMode && m_context.oneWindowMode && m_context.oneWindowMode() != nullptr) {
    m_context.destroyOneWindowMode();
  }
  m_webLoginStage = nullptr;
  m_modalLandscapeStage = nullptr;
  m_modalPortraitStage = nullptr;
}

void CTalmirLobby::SetDefinitionPaths(const TTndString<char>& lobby, const TTndString<char>& shellViews) {
  m_definitionPath = lobby;
  m_shellViewsPath = shellViews;
}

bool CTalmirLobby::Initialize(libvint::IStage* stage, void* params) {
  return CTndAppGameModuleBase::Initialize(stage, params);
}

int64_t CTalmirLobby::FindOwnModuleId() const {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CGameModulesManager* modules = boss == nullptr ? nullptr : boss->GetGameModulesManager();
  return modules == nullptr ? 0 : modules->GetGameModuleId(this);
}

bool CTalmirLobby::Load(const TLoadedCallback& onLoaded, void*) {
  const int64_t id = FindOwnModuleId();
  if (!Start(GetLandscapeStage(), &id)) return false;
  if (onLoaded) onLoaded();
  return true;
}

TTndString<char> CTalmirLobby::GetLobbyDefinitionPath() const {
  if (!m_definitionPath.empty()) return m_definitionPath;
  const int32_t kind = m_context.deviceKind ? m_context.deviceKind() : 1;
  return kind == 1 ? kDesktopDefinition : kDefinition;
}

bool CTalmirLobby::Start(libvint::IStage* stage, const int64_t* moduleId) {
  if (!CTndAppGameModuleBase::Start(stage, moduleId)) return false;
  m_moduleId = moduleId == nullptr ? 0 : *moduleId;
  m_serverRoutes = tndpokerlib::TndSubscribeServerMessages(m_context.serverMessages);
  if (m_serverRoutes) {
    m_serverRoutes->On(
        "notify", nullptr, [this](const tndpokerlib::STndRoutedServerMessage& message) { OnServerNotify(message); },
        tndpokerlib::kTndHandMessage | tndpokerlib::kTndPromoGameMessage | tndpokerlib::kTndTableChatMessage);
  }
  const TTndString<char> path = GetLobbyDefinitionPath();
  if (!ReadDefinition(path, m_definition)) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTalmirLobby::Start] The lobby definition %s cannot be read", path.c_str()));
    return false;
  }
  // The shell's views take their records from the lobby's definition.
  CTndVariant shellViews;
  if (ReadDefinition(m_shellViewsPath, shellViews)) MergeDefinition(shellViews, m_definition);
  CTndVariant identityViews;
  if (ReadDefinition(kIdentityViewsDefinition, identityViews)) MergeDefinition(identityViews, m_definition);
  SetStageShown(GetLandscapeStage(), false);
  SetStageShown(GetPortraitStage(), false);
  LoadDesignedViewport(m_definition);
  m_webLoginDefinition = Member(m_definition, "defWebLoginUI");
  if (tndpokerlib::ITndPokerAppDB* store = m_context.dataStore ? m_context.dataStore() : nullptr) {
    auto* config =
        tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(store, tndpokerlib::kAppConfigTableGuid);
    CTndVariant flag;
    if (config != nullptr && config->GetValue("activateBioAuthByOperatorRequest", flag)) {
      m_biometricByOperator = flag.ToBool();
    }
  }
  LoadLobbyTexts();
  CTndVariant lists;
  for (const char* key : {"textures", "sounds", "fonts", "bitmaps", "shared_memory_files"}) {
    if (m_definition.HasKey(key)) lists.SetKey(key, Member(m_definition, key));
  }
  SetAssetLists(lists);
  m_definitionRead = true;
  m_timerObject = std::make_shared<libvint::CDisplayObject>();
  m_timerObject->SetName("lobbyTimerObject");
  m_timerObject->SetVisible(false);
  if (auto* root = StageRoot(GetLandscapeStage())) {
    root->Lock();
    root->AddChild(m_timerObject);
    root->Unlock();
  }
  if (PollAssetsLoading()) {
    OnAssetsLoaded();
  } else {
    SetTimer();
  }
  libvint::TndEngineLog("[CTalmirLobby::Start] The lobby started");
  return true;
}

void CTalmirLobby::LoadLobbyTexts() {
  libvint::CLangLocalizer* texts = m_context.texts ? m_context.texts() : nullptr;
  if (texts != nullptr) AddLobbyTexts(*texts);
}

void CTalmirLobby::AddLobbyTexts(libvint::CLangLocalizer& texts) {
  TTndString<char> language = texts.GetLanguage();
  if (language.empty()) language = "en_US";
  // English first, then the language's own texts over it: a text the
  // language's file lacks reads in English rather than as its id.
  bool added = false;
  for (const TTndString<char>& name : {TTndString<char>("en_US"), language}) {
    if (added && name == "en_US") continue;
    CTndVariant parsed;
    try {
      tnddefparser::CTndDefinitionParser2 parser(kLanguageFolder + name + ".txt");
      parser.ParseVariant(parsed);
    } catch (const tnddefparser::CTndDefParserException&) {
      continue;
    }
    if (parsed.GetType() != CTndVariant::TYPE_MAP) continue;
    texts.AddTexts(parsed, "");
    added = true;
  }
  if (!added) libvint::TndEngineLog("[CTalmirLobby::AddLobbyTexts] The lobby has no language file");
}

int64_t CTalmirLobby::StartAssetsLoading(const CTndVariant& lists) {
  // The assets manager takes every list in one request of its own; while
  // another request holds it, the module's loader waits for it (fonts too).
  auto* assets = libvint::TndFindAssetsManager();
  int64_t request = 0;
  if (assets == nullptr || assets->BeginRequest(request) != libvint::CAssetsManager::kRequestOpened) {
    return CTndAppGameModuleBase::StartAssetsLoading(lists);
  }
  if (!assets->QueueAssetLists(request, lists) || !assets->StartLoading()) {
    assets->EndRequest();
    return -1;
  }
  return request;
}

void CTalmirLobby::SetTimer() {
  if (m_timerObject) m_timerObject->SetTimer(kPollMs, false);
}

void CTalmirLobby::OnAssetsLoaded() {
  // Another module's assets also end with a message to the shared window;
  // before the definition is read there is nothing to build from.
  if (!m_definitionRead || m_assetsAnnounced.exchange(true)) return;
  m_context.broadcast ? m_context.broadcast(tndpokerlib::VRM_TNDPOKERLIB_LOBBY_STARTED, CTndVariant()) : void();
}

void CTalmirLobby::PostFromLandscape(uint32_t id, const CTndVariant& data) {
  auto* root = StageRoot(GetLandscapeStage());
  if (root != nullptr) root->PostMessage(id, data);
}

TTndString<char> CTalmirLobby::Text(const TTndString<char>& id) const {
  libvint::CLangLocalizer* texts = m_context.texts ? m_context.texts() : nullptr;
  return texts == nullptr ? id : texts->GetText(id, true);
}

std::shared_ptr<COperatorWebUIView> CTalmirLobby::GetLoginView() const {
  const std::lock_guard lock(const_cast<CTalmirLobby*>(this)->GetModuleMutex());
  return m_loginView;
}

std::shared_ptr<tndpokerlib::ITndAppCommonUIView> CTalmirLobby::GetView(const std::string& className) const {
  const std::lock_guard lock(const_cast<CTalmirLobby*>(this)->GetModuleMutex());
  const auto found = m_views.find(className);
  return found == m_views.end() ? nullptr : found->second;
}

libvint::IStage* CTalmirLobby::GetMainStage() const {
  if (GetDeviceOrientation() == kOrientationPortrait && GetPortraitStage() != nullptr) return GetPortraitStage();
  return GetLandscapeStage();
}

libvint::IStage* CTalmirLobby::GetModalStage() const {
  if (GetDeviceOrientation() == kOrientationPortrait && m_modalPortraitStage != nullptr) return m_modalPortraitStage;
  return m_modalLandscapeStage;
}

bool CTalmirLobby::IsOwnStage(libvint::IDisplayObject* sender) const {
  if (sender == nullptr) return true;
  const libvint::IStage* stage = sender->GetStage();
  return stage != nullptr && (stage == GetLandscapeStage() || stage == GetPortraitStage() || stage == m_webLoginStage ||
                              stage == m_modalLandscapeStage || stage == m_modalPortraitStage);
}

void CTalmirLobby::SetActive(bool active) {
  CTndAppGameModuleBase::SetActive(active);
  if (!active) {
    SetStageShown(m_modalLandscapeStage, false);
    SetStageShown(m_modalPortraitStage, false);
  } else {
    ShowStagesByDeviceOrientation(GetDeviceOrientation());
  }
  CTndVariant flag;
  flag = active;
  if (m_context.broadcast) m_context.broadcast(tndpokerlib::VRM_TNDPOKERLIB_LOBBY_BECAME_ACTIVE, flag);
}

void CTalmirLobby::GetStages(std::vector<libvint::IStage*>& stages) {
  CTndAppGameModuleBase::GetStages(stages);
  if (m_modalLandscapeStage != nullptr) stages.push_back(m_modalLandscapeStage);
  if (m_modalPortraitStage != nullptr) stages.push_back(m_modalPortraitStage);
}

libvint::IStage* CTalmirLobby::GetActiveStage() { return GetMainStage(); }

// The tiling managers find tables by the tileable id; the lobby's window is
// never tiled, so the lobby does not answer it.
bool CTalmirLobby::QueryInterface(const char* interfaceId, void** out) {
  return CTndAppGameModuleBase::QueryInterface(interfaceId, out);
}

void CTalmirLobby::CompleteStartup() {
  {
    const std::lock_guard lock(GetModuleMutex());
    if (!m_pendingStartup) return;
    m_pendingStartup = false;
  }
  OnWindowResize(nullptr);
  ShowStagesByDeviceOrientation(GetDeviceOrientation());
  if (libvint::IWindow* window = GetWindow()) window->Show(true);
  libvint::TndEngineLog("[CTalmirLobby::CompleteStartup] The lobby is ready");
  if (m_context.notifyReady) m_context.notifyReady(m_moduleId);
}

void CTalmirLobby::ReleaseOwnedViews() {
  const std::lock_guard lock(GetModuleMutex());
  m_modalComponents.clear();
  m_views.clear();
  m_bottomBarButtons.clear();
  m_messageBox.reset();
  m_disconnectionView.reset();
  // Hidden while its stage lives: the module's component list outlives the
  // stages, and a shown bar's last owner would touch them when it goes.
  if (m_complianceBar) m_complianceBar->Show(false);
  m_complianceBar.reset();
  m_carousel.reset();
  m_loginView.reset();
  m_chromes.clear();
  m_chrome = nullptr;
}

void CTalmirLobby::ShowStagesByDeviceOrientation(int32_t orientation) {
  if (!m_layoutBuilt) return;
  if (m_loginView && LoginViewOnWebLoginStage() && m_webLoginStage.load()->IsActive() &&
      m_loginView->GetLoginMode() == COperatorWebUIView::kLoginPage) {
    for (libvint::IStage* stage :
         {GetLandscapeStage(), GetPortraitStage(), m_modalLandscapeStage.load(), m_modalPortraitStage.load()})
      SetStageShown(stage, false);
    return;
  }
  const bool portrait = orientation == kOrientationPortrait && GetPortraitStage() != nullptr;
  SetStageShown(GetLandscapeStage(), !portrait);
  SetStageShown(m_modalLandscapeStage, !portrait || m_modalPortraitStage == nullptr);
  SetStageShown(GetPortraitStage(), portrait);
  SetStageShown(m_modalPortraitStage, portrait);
}

void CTalmirLobby::OnWindowResize(libvint::IEvent*) {
  libvint::IWindow* window = GetWindow();
  if (window == nullptr) return;
  const libvint::SRect whole{0, 0, window->GetClientWidth(), window->GetClientHeight()};
  libvint::SRect main;
  ComputeStageViewport(whole, main);
  // Outside one-window mode the modal stages keep the window without the
  // band: the bar itself lies on them.
  libvint::SRect modal = main;
  if (!m_context.oneWindowMode || m_context.oneWindowMode() == nullptr)
    CTndAppGameModuleBase::ComputeStageViewport(whole, modal);
  const auto place = [](libvint::IStage* stage, const libvint::SRect& viewport) {
    auto* root = StageRoot(stage);
    if (root == nullptr) return;
    root->Lock();
    stage->SetViewportRect(viewport);
    root->SetSize(viewport.right - viewport.left, viewport.bottom - viewport.top);
    root->RequestLayout();
    root->Unlock();
  };
  for (libvint::IStage* stage : {GetLandscapeStage(), GetPortraitStage(), m_webLoginStage.load()}) place(stage, main);
  for (libvint::IStage* stage : {m_modalLandscapeStage.load(), m_modalPortraitStage.load()}) place(stage, modal);
}

bool CTalmirLobby::ComplianceBandApplies() const {
  if (ITalmirLobbyOneWindowMode* mode = m_context.oneWindowMode ? m_context.oneWindowMode() : nullptr)
    return mode->IsComplianceBarShown();
  return m_complianceBar && m_complianceBar->IsShown();
}

void CTalmirLobby::ComputeStageViewport(const libvint::SRect& window, libvint::SRect& out) {
  CTndAppGameModuleBase::ComputeStageViewport(window, out);
  if (!ComplianceBandApplies() || out.right <= out.left || out.bottom <= out.top) return;
  tndpokerlib::ITndPokerJurisdictionService* service = m_context.jurisdiction ? m_context.jurisdiction() : nullptr;
  if (service == nullptr) return;
  const float fraction = service->GetComplianceBarHeightRatio(GetDeviceOrientation());
  out.top += static_cast<int32_t>(static_cast<float>(window.bottom - window.top) * fraction);
}

void CTalmirLobby::PresentMessageBox(const tndpokerlib::SMessageBoxRequest& request) {
  std::shared_ptr<tndpokerlib::CTndFullScreenMsgBox> box;
  {
    const std::lock_guard lock(GetModuleMutex());
    box = m_messageBox;
  }
  if (!box) return;
  const std::weak_ptr<tndpokerlib::CTndFullScreenMsgBox> held = box;
  const tndpokerlib::CTndStageLock lock(GetModalStage());
  SetStageShown(GetModalStage(), true);
  box->ShowMessage(request.text, static_cast<int32_t>(request.buttonCount), request.footerText,
                   [this, held](int32_t button, const CTndVariant&) {
                     // The box lives as long as the lobby that holds it.
                     if (held.expired()) return;
                     OnMessageBoxResult(button);
                   });
}

void CTalmirLobby::QueueLobbyBox(const TTndString<char>& text, uint32_t buttons,
                                 const tndpokerlib::SMessageBoxRequest::TResultFunction& result,
                                 const CTndVariant& userValue) {
  libvint::TndEngineLog(TTndString<char>::Format("[CTalmirLobby::QueueLobbyBox] %s", text.c_str()));
  QueueLobbyRequest(Text(text), buttons, result, userValue);
}

void CTalmirLobby::QueueLobbyText(const TTndString<char>& text) { QueueLobbyRequest(text, 1, nullptr, CTndVariant()); }

void CTalmirLobby::QueueLobbyRequest(const TTndString<char>& text, uint32_t buttons,
                                     const tndpokerlib::SMessageBoxRequest::TResultFunction& result,
                                     const CTndVariant& userValue) {
  tndpokerlib::SMessageBoxRequest request;
  request.text = text;
  request.buttonCount = buttons;
  request.resultFunction = result;
  request.userValue = userValue;
  if (ITalmirLobbyOneWindowMode* mode = m_context.oneWindowMode ? m_context.oneWindowMode() : nullptr) {
    mode->QueueMessageBox(request);
    return;
  }
  QueueMessageBox(request);
}

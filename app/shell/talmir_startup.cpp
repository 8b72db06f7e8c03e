#include "app/shell/talmir_startup.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/shell/talmir_app.h"
#include "app/shell/talmir_poker_manager.h"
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
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "platform/system.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_content_validation_helper_table.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/shell/loading_screen.h"
#include "tndpokerlib/shell/poker_lib_app.h"
#include "tndpokerlib/shell/window_record.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

// Every state the progress bar passes, in order.
constexpr const char* kProgressStates[] = {"language",     "configuration", "container",      "notice",
                                           "version",      "geo",           "remoteAssets",   "contentValidation",
                                           "languageFile", "lobby",         "waitingForLobby"};

using TndRecord::Member;

constexpr const char* kMessageBoxName = "appFullScreenMsgBox";
// The label of each of the box's buttons, in button order.
constexpr const char* kButtonLabels[] = {"appFullScreenMsgBoxButton0Label", "appFullScreenMsgBoxButton1Label"};

bool ReadDefinition(const char* path, CTndVariant& out) {
  CTndFile file(path, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen() || file.GetSize() == 0) return false;
  std::vector<uint8_t> bytes(file.GetSize());
  if (file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) return false;
  CTndObject definition;
  if (!definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
  out = CTndVariant(definition.GetEntries());
  return true;
}

// The entries of both lists under `key`, each id once.
void MergeList(const CTndVariant& first, const CTndVariant& second, const char* key, CTndVariant& out) {
  std::set<TTndString<char>> ids;
  CTndVariant merged;
  merged.SetType(CTndVariant::TYPE_VECTOR);
  for (const CTndVariant* source : {&first, &second}) {
    for (const auto& entry : Member(*source, key).GetVector()) {
      if (ids.insert(Member(*entry, "id").ToString()).second) merged.PushBack(*entry);
    }
  }
  out.SetKey(key, merged);
}

libvint::CLangLocalizer* Texts() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetLocalizer(nullptr);
}

template <class TTable>
TTable* FindStoreTable(const char* guid) {
  const auto container = CTalmirPokerManager::GetInstance();
  return container ? tndpokerlib::FindTable<TTable>(container->GetDataStore(), guid) : nullptr;
}

}  // namespace

CTalmirStartup::CTalmirStartup() = default;

CTalmirStartup::~CTalmirStartup() {
  // At the engine's shutdown the manager may be gone before its modules.
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  if (boss != nullptr && m_frameListener) boss->RemoveEventListener(m_frameListener);
  libvint::CGameModulesManager* modules = boss == nullptr ? nullptr : boss->GetGameModulesManager();
  if (modules != nullptr && m_readyListener) modules->RemoveEventListener(m_readyListener);
  m_sequence.reset();
  // The lobby goes on in this window, which closes once it has no stage
  // left: the portrait stage the base added goes with the module.
  // Its main stage may be gone by now: the window is the one kept at Load.
  if (m_window != nullptr && GetPortraitStage() != nullptr) m_window->RemoveStage(GetPortraitStage());
}

TTndString<char> CTalmirStartup::ConfigUrl(const CTndVariant& definition) {
  const char* overridden = std::getenv(kConfigUrlVariable);
  if (overridden != nullptr && *overridden != '\0') return overridden;
  return Member(definition, "configUrl").ToString();
}

bool CTalmirStartup::Load(const TLoadedCallback&, void*) {
  if (!ReadDefinition(kDefinitionFile, m_definition)) {
    libvint::TndEngineLog("[CTalmirStartup::Load] The start-up definition is missing");
    return false;
  }
  if (!ReadDefinition(kLoadingScreenFile, m_loadingScreenDefinition)) {
    libvint::TndEngineLog("[CTalmirStartup::Load] The loading screen definition is missing");
  }
  LoadDesignedViewport(m_definition);
  CTndVariant lists;
  MergeList(m_definition, m_loadingScreenDefinition, "fonts", lists);
  MergeList(m_definition, m_loadingScreenDefinition, "textures", lists);
  SetAssetLists(lists);
  libvint::CBoss* boss = libvint::CBoss::GetInstance();
  m_frameListener =
      libvint::CEventListener::Create(libvint::CBoss::kEventNextFrame, [this](libvint::IEvent*) { RunQueuedSteps(); });
  boss->AddEventListener(m_frameListener);
  m_readyListener = libvint::CEventListener::Create(libvint::CGameModulesManager::kEventGameReady,
                                                    [this](libvint::IEvent* event) { OnGameReady(event); });
  boss->GetGameModulesManager()->AddEventListener(m_readyListener);
  m_window = GetWindow();
  PrepareWindow();
  SetActive(true);
  ShowGameModuleStages(true);
  FitStageToWindow();
  if (libvint::IWindow* window = GetWindow()) window->Show(true);
  if (PollAssetsLoading()) BuildLayout();
  m_sequence = std::make_unique<CTalmirStartupSequence>(MakeHost(), MakeSettings());
  m_sequence->Start();
  return true;
}

int32_t CTalmirStartup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  const int32_t result = CTndAppGameModuleBase::OnMessage(sender, id, data);
  if (id == libvint::VRM_LIBVINT_ASSETS_LOADED && !m_layoutBuilt && PollAssetsLoading()) {
    RunOnMainThread([this] { BuildLayout(); });
  }
  return result;
}

int64_t CTalmirStartup::StartAssetsLoading(const CTndVariant& lists) {
  auto* assets = libvint::TndFindAssetsManager();
  int64_t request = 0;
  if (assets == nullptr || assets->BeginRequest(request) != libvint::CAssetsManager::kRequestOpened) return -1;
  if (!assets->QueueAssetLists(request, lists) || !assets->StartLoading()) {
    assets->EndRequest();
    return -1;
  }
  return request;
}

// The window the lobby goes on in: its size from the definition and the
// application's name as its title.
void CTalmirStartup::PrepareWindow() {
  libvint::IWindow* window = GetWindow();
  if (window == nullptr) return;
  tndpokerlib::TndApplyWindowRecord(window, Member(m_definition, "window"));
  TTndString<char> name;
  if (libvint::CApp* app = libvint::CApp::GetCurrent()) app->GetAppName(name);
  if (!name.empty()) window->SetTitle(name.c_str());
}

void CTalmirStartup::FitStageToWindow() {
  libvint::IWindow* window = GetWindow();
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(GetLandscapeStage());
  if (window == nullptr || stage == nullptr) return;
  const libvint::SRect whole{0, 0, window->GetClientWidth(), window->GetClientHeight()};
  libvint::SRect viewport;
  ComputeStageViewport(whole, viewport);
  stage->Lock();
  GetLandscapeStage()->SetViewportRect(viewport);
  stage->SetSize(viewport.right - viewport.left, viewport.bottom - viewport.top);
  stage->RequestLayout();
  stage->Unlock();
}

void CTalmirStartup::BuildLayout() {
  if (m_layoutBuilt) return;
  m_layoutBuilt = true;
  libvint::IStage* stage = GetLandscapeStage();
  auto* root = dynamic_cast<libvint::CDisplayObject*>(stage);
  if (root == nullptr) return;
  root->Lock();
  libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateChildren(root, Member(m_definition, "layout"));
  m_loadingScreen = std::make_shared<tndpokerlib::CTndLoadingScreen>();
  if (m_loadingScreen->Create(std::dynamic_pointer_cast<libvint::IDisplayObject>(root->shared_from_this()),
                              m_loadingScreenDefinition)) {
    m_loadingScreen->Show(true);
    AddModuleComponent(m_loadingScreen);
  } else {
    m_loadingScreen.reset();
  }
  CreateMessageBox(stage);
  root->RequestLayout();
  root->Unlock();
  libvint::TndEngineLog("[CTalmirStartup::BuildLayout] The start-up screen is built");
  if (m_sequence) ShowProgress(CTalmirStartupSequence::StateName(m_sequence->GetState()));
  // A box queued before the layout existed shows now.
  if (GetQueuedMessageBoxCount() > 0) ShowFrontMessageBox();
}

void CTalmirStartup::CreateMessageBox(libvint::IStage* stage) {
  libvint::IDisplayObject* object = stage->FindObjectByName(kMessageBoxName);
  auto box = std::make_shared<tndpokerlib::CTndFullScreenMsgBox>();
  if (object == nullptr || !box->Create(object->GetSharedPtr(), CTndVariant())) {
    libvint::TndEngineLog("[CTalmirStartup::CreateMessageBox] The layout has no message box");
    return;
  }
  m_messageBox = box;
  AddModuleComponent(box);
  AddMessageCallback(box);
}

void CTalmirStartup::SetButtonLabels(libvint::IStage* stage, const CTndVariant& labels) {
  const auto& texts = labels.GetVector();
  for (size_t i = 0; i < std::size(kButtonLabels); ++i) {
    auto* label = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName(kButtonLabels[i]));
    if (label != nullptr) label->SetText(i < texts.size() ? texts[i]->ToString() : TTndString<char>());
  }
}

void CTalmirStartup::PresentMessageBox(const tndpokerlib::SMessageBoxRequest& request) {
  libvint::TndEngineLog(TTndString<char>::Format("[CTalmirStartup::PresentMessageBox] %s", request.text.c_str()));
  libvint::IStage* stage = GetLandscapeStage();
  auto* root = dynamic_cast<libvint::CDisplayObject*>(stage);
  if (root == nullptr || !m_layoutBuilt || !m_messageBox) return;
  const std::weak_ptr<tndpokerlib::CTndFullScreenMsgBox> held = m_messageBox;
  root->Lock();
  SetButtonLabels(stage, request.buttons);
  if (m_loadingScreen) m_loadingScreen->Show(false);
  m_messageBox->ShowMessage(request.text, static_cast<int32_t>(request.buttonCount), request.footerText,
                            [this, held](int32_t button, const CTndVariant&) {
                              // The box lives as long as the module that holds it.
                              if (!held.expired()) OnMessageBoxResult(button);
                            });
  root->Unlock();
}

STalmirStartupHost CTalmirStartup::MakeHost() {
  STalmirStartupHost host;
  host.runOnModuleThread = [this](std::function<void()> step) { RunOnMainThread(std::move(step)); };
  host.httpClient = [] { return std::make_shared<tndpokerlib::CTndHttpListener2>(); };
  host.text = [](const TTndString<char>& id) {
    libvint::CLangLocalizer* texts = Texts();
    return texts == nullptr ? id : texts->GetText(id, true);
  };
  host.showMessage = [this](const TTndString<char>& message, const std::vector<TTndString<char>>& buttons,
                            std::function<void(int32_t)> result) {
    tndpokerlib::SMessageBoxRequest request;
    request.text = message;
    request.buttonCount = static_cast<uint32_t>(buttons.size());
    request.buttons.SetType(CTndVariant::TYPE_VECTOR);
    for (const TTndString<char>& button : buttons) request.buttons.PushBack(button);
    // The box hid itself; the answer runs with the sequence, on the main thread.
    request.resultFunction = [this, result](int32_t button, const CTndVariant&) {
      RunOnMainThread([this, result, button] {
        if (m_loadingScreen) {
          const tndpokerlib::CTndStageLock lock(GetLandscapeStage());
          m_loadingScreen->Show(true);
        }
        result(button);
      });
    };
    QueueMessageBox(request);
  };
  host.loadLanguageFile = [](const TTndString<char>& path, const TTndString<char>& language, bool force) {
    libvint::CLangLocalizer* texts = Texts();
    if (auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp()) app->SetLanguage(language);
    return texts != nullptr && texts->LoadFile(path, language, force);
  };
  host.loadLanguageBuffer = [](const TTndString<char>& buffer, const TTndString<char>& language, bool force) {
    libvint::CLangLocalizer* texts = Texts();
    return texts != nullptr && texts->LoadBuffer(buffer, language, force);
  };
  host.initializeContainer = [this](const CTndVariant& configuration, const TTndString<char>& text,
                                    const std::vector<TTndString<char>>& languages) {
    return InitializeContainer(configuration, text, languages);
  };
  host.validateContent = [this](const TTndString<char>& manifest) { return ValidateContent(manifest); };
  host.postLanguageFilesMessage = [this] { PostLanguageFilesMessage(); };
  host.createLobby = [this] { return CreateLobby(); };
  host.openUrl = [](const TTndString<char>& url) {
    libvint::CApp* app = libvint::CApp::GetCurrent();
    return app != nullptr && app->OpenURL(url);
  };
  host.quit = [] { CTalmirApp::RequestClose(); };
  host.onState = [this](const char* state) { ShowProgress(state); };
  return host;
}

STalmirStartupSettings CTalmirStartup::MakeSettings() const {
  STalmirStartupSettings settings;
  settings.configUrl = ConfigUrl(m_definition);
  for (const auto& language : Member(m_definition, "languages").GetVector()) {
    settings.languages.push_back(language->ToString());
  }
  settings.systemLanguage = platform::system::InterfaceLanguage().c_str();
  const CTndVariant& parameters = Member(m_definition, "configurationParameters");
  settings.partnerId = Member(parameters, "partnerid").ToString();
  settings.channel = Member(parameters, "channel").ToString();
  settings.experimental = Member(parameters, "experimental").ToInt32();
  if (auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp()) {
    app->GetVersion(settings.version);
    settings.appPartner = app->GetPartner().empty() ? app->GetBrandCode() : app->GetPartner();
    settings.clientId = app->GetClientId("");
  }
  return settings;
}

void CTalmirStartup::RunOnMainThread(std::function<void()> step) {
  std::lock_guard<std::mutex> lock(m_stepsMutex);
  m_steps.push_back(std::move(step));
}

void CTalmirStartup::RunQueuedSteps() {
  std::deque<std::function<void()>> steps;
  {
    std::lock_guard<std::mutex> lock(m_stepsMutex);
    steps.swap(m_steps);
  }
  for (auto& step : steps) step();
  // The last reference once the module destroyed itself: nothing of it is used after this.
  std::shared_ptr<libvint::IGameModule> self = std::move(m_keepAlive);
}

bool CTalmirStartup::InitializeContainer(const CTndVariant& configuration, const TTndString<char>& text,
                                         const std::vector<TTndString<char>>& languages) {
  const auto container = CTalmirPokerManager::GetInstance();
  if (!container || !container->Initialize(configuration)) return false;
  auto* table = FindStoreTable<tndpokerlib::ITndCommonDBAppConfigTable>(tndpokerlib::kAppConfigTableGuid);
  if (table == nullptr || !table->Update(text)) return false;
  // The settings list their labels: the stored list keeps the configuration's pairs.
  return table->SetValue("appSupportedLanguagesList", SupportedLanguages(configuration, languages));
}

CTndVariant CTalmirStartup::SupportedLanguages(const CTndVariant& configuration,
                                               const std::vector<TTndString<char>>& languages) {
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR);
  const CTndVariant* configured = TndRecord::MemberPointer(configuration, "appSupportedLanguagesList");
  if (configured == nullptr || !TndRecord::IsArray(*configured)) return list;
  for (const TndVariantPtr& element : configured->GetVector()) {
    if (!element || !TndRecord::IsArray(*element) || element->Count() < 2) continue;
    const CTndVariant& label = *element->GetVector()[0];
    const CTndVariant& code = *element->GetVector()[1];
    if (label.GetType() != CTndVariant::TYPE_STRING || code.GetType() != CTndVariant::TYPE_STRING) continue;
    if (std::find(languages.begin(), languages.end(), code.GetStringRef()) == languages.end()) continue;
    list.PushBack(CTndVariant().DeepCopyFrom(*element));
  }
  return list;
}

bool CTalmirStartup::ValidateContent(const TTndString<char>& manifest) {
  auto* table =
      FindStoreTable<tndpokerlib::ITndPokerContentValidationHelperTable>(tndpokerlib::kContentValidationTableGuid);
  return table != nullptr && table->Initialize(manifest) && table->Validate("", false);
}

void CTalmirStartup::PostLanguageFilesMessage() {
  libvint::IWindow* window = GetWindow();
  std::shared_ptr<libvint::IDisplayObject> sender = m_loadingScreen ? m_loadingScreen->GetRootObject() : nullptr;
  if (!sender) {
    if (auto* root = dynamic_cast<libvint::CDisplayObject*>(GetLandscapeStage())) {
      sender = std::dynamic_pointer_cast<libvint::IDisplayObject>(root->shared_from_this());
    }
  }
  if (window != nullptr) window->PostMessage(sender, GM_TNDPOKER_STARTUP_LOAD_LANGUAGE_FILES, CTndVariant());
}

bool CTalmirStartup::CreateLobby() {
  libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
  if (!modules->IsGameModuleRegistered(kLobbyModuleName)) {
    // Until the lobby exists the start-up ends at its hand-over.
    libvint::TndEngineLog("[CTalmirStartup::CreateLobby] No lobby module: the start-up stops at the lobby hand-over");
    return true;
  }
  int64_t id = 0;
  if (modules->CreateGameModule(&id, kLobbyModuleName, nullptr, GetWindow()) != 0) return false;
  m_lobbyId = id;
  return modules->LoadGameModule(id, {}, nullptr) == 0;
}

void CTalmirStartup::OnGameReady(libvint::IEvent* event) {
  const auto* readyId = static_cast<const int64_t*>(event == nullptr ? nullptr : event->GetData());
  if (readyId == nullptr || m_lobbyId == 0 || *readyId != m_lobbyId) return;
  libvint::TndEngineLog("[CTalmirStartup::OnGameReady] The lobby is ready: the start-up ends");
  // The lobby reports from its window's message thread, which the module's
  // destruction waits for: it runs on the main thread instead.
  RunOnMainThread([this] {
    libvint::CGameModulesManager* modules = libvint::CBoss::GetInstance()->GetGameModulesManager();
    // The start-up was made before the lobby, so its id is a lower one.
    for (int64_t id = 1; id < m_lobbyId; ++id) {
      // Kept until the steps are done, so the module outlives its own destruction request.
      std::shared_ptr<libvint::IGameModule> self = modules->GetGameModule(id);
      if (self.get() != this) continue;
      m_keepAlive = self;
      modules->DestroyGameModule(id, true, false);
      return;
    }
  });
}

void CTalmirStartup::ShowProgress(const char* state) {
  if (!m_loadingScreen) return;
  // The screen changes with its stage locked: the render thread lays it out
  // and draws it meanwhile.
  const tndpokerlib::CTndStageLock lock(GetLandscapeStage());
  const size_t count = std::size(kProgressStates);
  for (size_t i = 0; i < count; ++i) {
    if (TTndString<char>(kProgressStates[i]) == state) {
      m_loadingScreen->SetProgress(static_cast<float>(i + 1) / static_cast<float>(count));
      return;
    }
  }
}

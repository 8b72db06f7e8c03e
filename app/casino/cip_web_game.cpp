#include "app/casino/cip_web_game.h"

#include <exception>
#include <utility>

#include "app/common/app_message_ids.h"
#include "browser/poker_web_view.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/tree_lock.h"
#include "libvint/render/video_driver.h"
#include "tndpokerlib/casino/cip_address.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/http_headers.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/guarded_work.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/shell/loading_screen.h"

namespace {

using TndRecord::IsArray;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr const char* kLogScope = "CTndCIPWebGame";
constexpr const char* kResizeEvent = "resize";
constexpr const char* kTechnicalErrorText = "Technical Error";
constexpr const char* kLayouts[] = {"layoutLandscape", "layoutPortrait", "layoutWebGame"};

libvint::CDisplayObject* AsObject(libvint::IStage* stage) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
}

std::shared_ptr<libvint::CDisplayObject> StageObject(libvint::IStage* stage) {
  libvint::CDisplayObject* object = AsObject(stage);
  return object == nullptr ? nullptr : object->shared_from_this();
}

bool IsNonEmptyArray(const CTndVariant& value) { return IsArray(value) && value.Count() > 0; }

// The reply body as a record; empty when it is not JSON.
CTndVariant ParseReply(const TTndString<char>& body) {
  CTndObject reply;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    parser.Parse(reply);
  } catch (const std::exception& error) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndCIPWebGame::OnHttpOperationCompleted] JSON parse error: %s", error.what()));
    return CTndVariant();
  }
  CTndVariant parsed;
  parsed.SetMap(reply.GetEntries());
  return parsed;
}

TTndString<char> TextSetting(tndpokerlib::ITndPokerAppDB* store, const char* guid, const char* key) {
  auto* table = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(store, guid);
  CTndVariant value;
  if (table == nullptr || !table->GetValue(key, value) || value.GetType() != CTndVariant::TYPE_STRING) return {};
  return Text(value);
}

}  // namespace

SCIPWebGameContext TndMakeCIPWebGameContext() {
  SCIPWebGameContext context;
  context.store = [] { return tndpokerlib::TndGetPokerDataStore(); };
  context.httpPool = []() -> tndpokerlib::IHttpListenerPoolService* {
    tndpokerlib::IHttpListenerPoolService* pool = nullptr;
    return tndpokerlib::TndQueryPokerService(tndpokerlib::kHttpListenerPoolServiceGuid, &pool) ? pool : nullptr;
  };
  context.oneWindowMode = [] { return tndpokerlib::TndGetOneWindowModeManager(); };
  context.localizedText = [](const char* langId) -> TTndString<char> {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    libvint::CLangLocalizer* texts = boss == nullptr ? nullptr : boss->GetLocalizer(nullptr);
    const TTndString<char> text = texts == nullptr ? TTndString<char>() : texts->GetText(langId, false);
    return text.empty() ? TTndString<char>(kTechnicalErrorText) : text;
  };
  return context;
}

CTndCIPWebGame::CTndCIPWebGame(SCIPWebGameContext context) : m_context(std::move(context)) {
  m_definitionPath = m_context.definitionPath.empty() ? TTndString<char>(kDefinitionPath) : m_context.definitionPath;
  if (m_context.httpPool) m_httpPool = m_context.httpPool();
}

CTndCIPWebGame::~CTndCIPWebGame() {
  // Waits for a launcher callback that is running, and keeps later ones out.
  m_gate.Close();
  std::shared_ptr<tndpokerlib::CTndHttpListener2> request;
  {
    const std::lock_guard lock(GetModuleMutex());
    request = std::move(m_launcherRequest);
  }
  if (request) request->Abort();
  ReleaseWebView();
  if (const auto stage = StageObject(GetLandscapeStage()); stage && m_resizeListener) {
    stage->RemoveEventListener(m_resizeListener);
  }
  RemoveWebStage();
}

void CTndCIPWebGame::RemoveWebStage() {
  libvint::IStage* stage = nullptr;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (m_webStageObject.expired()) return;
    stage = std::exchange(m_webStage, nullptr);
    m_webStageObject.reset();
  }
  if (stage->GetWindow() != nullptr) stage->GetWindow()->RemoveStage(stage);
}

bool CTndCIPWebGame::Initialize(libvint::IStage* stage, void* params) {
  if (m_httpPool == nullptr) return false;
  if (!CTndAppGameModuleBase::Initialize(stage, params) || !CTndAppGameModuleBase::Start(stage, nullptr)) return false;
  CTndObject parsed;
  try {
    tnddefparser::CTndDefinitionParser2 parser(m_definitionPath);
    if (!parser.LoadBinary(parsed)) return false;
  } catch (const tnddefparser::CTndDefParserException&) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndCIPWebGame::Start] %s cannot be parsed", m_definitionPath.c_str()));
    return false;
  }
  m_definition = CTndVariant(parsed.GetEntries());
  LoadDesignedViewport(m_definition);
  const SDesignedViewport landscape = GetDesignedViewport(kOrientationLandscape);
  stage->SetDesignedSize(landscape.width, landscape.height);
  if (libvint::IStage* portrait = GetPortraitStage()) portrait->SetDesignedSize(landscape.height, landscape.width);
  libvint::IWindow* window = stage->GetWindow();
  libvint::IStage* webStage = window == nullptr ? nullptr : window->CreateStage();
  if (webStage == nullptr) return false;
  webStage->SetInUse(true);
  const std::lock_guard lock(GetModuleMutex());
  m_webStage = webStage;
  m_webStageObject = StageObject(webStage);
  return true;
}

bool CTndCIPWebGame::Load(const TLoadedCallback& onLoaded, void* argument) {
  if (argument == nullptr) return false;
  {
    const std::lock_guard lock(GetModuleMutex());
    m_parameters = *static_cast<const CTndVariant*>(argument);
  }
  const int64_t moduleId = Member(m_parameters, "launchgameid").ToInt64();
  CTndAppGameModuleBase::Start(GetLandscapeStage(), &moduleId);
  libvint::CDisplayObjectsCreator* creator = m_context.creator;
  if (creator == nullptr) {
    libvint::CBoss* boss = libvint::CBoss::FindInstance();
    creator = boss == nullptr ? nullptr : boss->GetDisplayObjectsCreator();
  }
  if (creator == nullptr) return false;
  for (const char* name : kLayouts) {
    if (!IsNonEmptyArray(Member(m_definition, name))) return false;
  }
  SetDeviceOrientation(libvint::CDevice::GetInstance()->GetOrientation());
  if (!BuildLayouts(*creator)) return false;
  libvint::IWindow* window = GetWindow();
  if (libvint::IVideoDriver* driver = window == nullptr ? nullptr : window->GetVideoDriver()) {
    driver->SetDepthTest(false);
    driver->SetDepthWrite(false);
  }
  MakeLoadingScreen();
  MakeMessageBox();
  ListenForOrientationChanges();
  PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_CIP_GAME_INITIALIZED);
  if (onLoaded) onLoaded();
  return true;
}

bool CTndCIPWebGame::BuildLayouts(libvint::CDisplayObjectsCreator& creator) {
  libvint::IWindow* window = GetWindow();
  if (window == nullptr || m_webStageObject.expired()) return false;
  int32_t order = 0;
  if (tndpokerlib::ITndPokerAppOneWindowModeManager* oneWindow = OneWindowMode()) {
    order = oneWindow->GetTopStageZOrder() + 1;
  } else if (const CTndVariant* name = MemberPointer(m_parameters, "fullname");
             name != nullptr && name->GetType() == CTndVariant::TYPE_STRING) {
    window->SetTitle(Text(*name).c_str());
  }
  const int32_t width = window->GetClientWidth();
  const int32_t height = window->GetClientHeight();
  window->WriteLock();
  bool built = BuildStage(GetLandscapeStage(), Member(m_definition, "layoutLandscape"), creator, width, height, order);
  if (built && GetPortraitStage() != nullptr) {
    built = BuildStage(GetPortraitStage(), Member(m_definition, "layoutPortrait"), creator, width, height, order);
  }
  if (built) {
    built = BuildStage(m_webStage, Member(m_definition, "layoutWebGame"), creator, width, height, order + 1);
  }
  if (built) {
    const libvint::CTreeLock lock(*AsObject(m_webStage));
    m_webStage->SetActive(true);
    // Shown with the page's first load, over the loading screen.
    AsObject(m_webStage)->SetVisible(false);
    auto view = std::dynamic_pointer_cast<tndpokerlib::CPokerWebView>(m_webStage->FindObjectByNameShared(kWebViewName));
    const std::lock_guard moduleLock(GetModuleMutex());
    m_webView = std::move(view);
  }
  window->WriteUnlock();
  const std::lock_guard lock(GetModuleMutex());
  return built && m_webView != nullptr;
}

bool CTndCIPWebGame::BuildStage(libvint::IStage* stage, const CTndVariant& layout,
                                libvint::CDisplayObjectsCreator& creator, int32_t width, int32_t height,
                                int32_t order) {
  libvint::CDisplayObject* root = AsObject(stage);
  if (root == nullptr) return false;
  const libvint::CTreeLock lock(*root);
  if (!creator.CreateChildren(root, layout)) return false;
  root->SetSize(width, height);
  stage->SetViewportRect({0, 0, width, height});
  stage->SetOrder(order);
  return true;
}

void CTndCIPWebGame::MakeLoadingScreen() {
  libvint::IStage* stage = GetActiveStage();
  libvint::CDisplayObject* root = AsObject(stage);
  if (root == nullptr) return;
  auto screen = std::make_shared<tndpokerlib::CTndLoadingScreen>();
  screen->SetCreator(m_context.creator);
  const libvint::CTreeLock lock(*root);
  if (!screen->Create(stage->FindObjectByNameShared(tndpokerlib::CTndLoadingScreen::kRootName), {})) return;
  RegisterOrientationView(screen);
  screen->Show(true);
  const std::lock_guard moduleLock(GetModuleMutex());
  m_loadingScreen = std::move(screen);
}

void CTndCIPWebGame::MakeMessageBox() {
  libvint::IStage* stage = GetLandscapeStage();
  libvint::CDisplayObject* root = AsObject(stage);
  if (root == nullptr) return;
  auto box = std::make_shared<tndpokerlib::CTndFullScreenMsgBox>();
  const libvint::CTreeLock lock(*root);
  if (!box->Create(stage->FindObjectByNameShared(kMessageBoxName), {})) return;
  AddMessageCallback(box);
  const std::lock_guard moduleLock(GetModuleMutex());
  m_messageBox = std::move(box);
}

void CTndCIPWebGame::PresentMessageBox(const tndpokerlib::SMessageBoxRequest& request) {
  const std::shared_ptr<tndpokerlib::CTndFullScreenMsgBox> box = GetMessageBox();
  const std::shared_ptr<libvint::CDisplayObject> stage = StageObject(GetLandscapeStage());
  if (!box || !stage) return;
  const libvint::CTreeLock lock(*stage);
  box->ShowMessage(request.text, static_cast<int32_t>(request.buttonCount), request.footerText,
                   [gate = m_gate.State(), this](int32_t button, const CTndVariant&) {
                     const tndpokerlib::CTndCallbackGate::CPass pass(gate);
                     if (pass) OnMessageBoxResult(button);
                   });
}

std::shared_ptr<tndpokerlib::CTndFullScreenMsgBox> CTndCIPWebGame::GetMessageBox() {
  const std::lock_guard lock(GetModuleMutex());
  return m_messageBox;
}

int32_t CTndCIPWebGame::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (CTndAppGameModuleBase::OnMessage(sender, id, data) == 0) return 0;
  libvint::IStage* stage = sender == nullptr ? nullptr : sender->GetStage();
  if (stage == nullptr || (stage != GetLandscapeStage() && stage != GetPortraitStage())) return -1;
  switch (id) {
    case tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST:
      Close();
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_CIP_GAME_INITIALIZED:
      OnLayOut();
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_CIP_GAME_URL_READY:
      LoadGameAddress();
      return 0;
    case GM_TNDPOKER_CIP_WEB_GAME_LAUNCH_FAILED:
      ShowTechnicalError();
      return 0;
    default:
      return -1;
  }
}

void CTndCIPWebGame::Close() {
  {
    const std::lock_guard lock(GetModuleMutex());
    if (m_closing) return;
    m_closing = true;
  }
  if (OneWindowMode() != nullptr) {
    if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
      boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_LOBBY_SHOWN, CTndVariant());
    }
  } else if (libvint::IWindow* window = GetWindow()) {
    window->Show(false);
  }
  // The manager closes a window left with the module's stage alone; the
  // window's queue holds the module itself until this call returns.
  ReleaseWebView();
  RemoveWebStage();
  RemovePortraitStage();
  if (libvint::CGameModulesManager* modules = Modules()) modules->DestroyGameModule(GetModuleId(), true, true);
}

void CTndCIPWebGame::OnLayOut() {
  const std::shared_ptr<libvint::CDisplayObject> stage = StageObject(GetLandscapeStage());
  libvint::IWindow* window = GetWindow();
  if (!stage || window == nullptr) return;
  if (!m_resizeListener) {
    m_resizeListener =
        libvint::CEventListener::Create(kResizeEvent, [this](libvint::IEvent* event) { OnStageResize(event); });
    stage->AddEventListener(m_resizeListener);
  }
  const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
  SetDeviceOrientation(orientation);
  OnStageResize(nullptr);
  ShowStagesByDeviceOrientation(orientation);
  window->Show(true);
  if (libvint::CGameModulesManager* modules = Modules()) modules->NotifyGameReady(GetModuleId());
  if (OneWindowMode() != nullptr)
    window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_SHOWN, CTndVariant());
  TTndString<char> gameId;
  {
    const std::lock_guard lock(GetModuleMutex());
    const CTndVariant& value = Member(m_parameters, "gameid");
    if (value.GetType() == CTndVariant::TYPE_STRING) gameId = Text(value);
  }
  RequestGameLauncher(gameId);
}

bool CTndCIPWebGame::RequestGameLauncher(const TTndString<char>& gameId) {
  tndpokerlib::ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  auto* config =
      tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(store, tndpokerlib::kAppConfigTableGuid);
  auto* token = tndpokerlib::FindTable<tndpokerlib::ITndPokerTokenData>(store, tndpokerlib::kPokerTokenDataTableGuid);
  CTndVariant base;
  if (config == nullptr || token == nullptr || !config->GetValue("pokercapi", base)) return false;
  TTndString<char> url = base.GetType() == CTndVariant::TYPE_STRING ? Text(base) : TTndString<char>();
  // Only an http(s) base: the request carries the player's session token.
  if (!tndpokerlib::TndIsSafeHttpAddress(url)) return false;
  if (url.back() != '/') url += "/";
  url += kLauncherPath;
  std::shared_ptr<tndpokerlib::CTndHttpListener2> client = m_httpPool->GetListener();
  if (!client) return false;
  CTndObject body;
  body.SetString("gameid", gameId);
  const TTndString<char> locale = TextSetting(store, tndpokerlib::kUserSettingsTableGuid, "locale");
  if (!locale.empty()) body.SetString("locale", locale);
  body.SetString("platformtype", "desktop");
  body.SetString("playerid", token->GetPlayerId());
  body.SetString("tandutoken", token->GetSessionToken());
  client->SetCompletedCallback([gate = m_gate.State(), this](tndpokerlib::CTndHttpListener2* done, int32_t status) {
    const tndpokerlib::CTndCallbackGate::CPass pass(gate);
    if (pass) {
      tndpokerlib::TndRunGuarded(kLogScope, "OnHttpOperationCompleted", [&] { OnLauncherCompleted(done, status); });
    }
  });
  client->SetFailedCallback([gate = m_gate.State(), this](tndpokerlib::CTndHttpListener2* done, int32_t, int32_t) {
    const tndpokerlib::CTndCallbackGate::CPass pass(gate);
    if (pass) OnLauncherFailed(done);
  });
  // Held across the post, so that an answer that comes at once finds it.
  const std::lock_guard lock(GetModuleMutex());
  m_launcherRequest = client;
  if (client->Post(url, TndObjectToJson(body), tndpokerlib::TndContentTypeJsonHeaders)) return true;
  m_launcherRequest.reset();
  return false;
}

void CTndCIPWebGame::OnLauncherCompleted(tndpokerlib::CTndHttpListener2* listener, int32_t httpStatus) {
  bool launched = false;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (listener == nullptr || m_launcherRequest.get() != listener) return;
    launched = httpStatus == 200 && TakeLaunchAddress(listener->GetResponseBody());
    m_launcherRequest.reset();
  }
  // The window's thread loads the page or shows the box.
  PostToSelf(launched ? tndpokerlib::VRM_TNDPOKERLIB_CIP_GAME_URL_READY : GM_TNDPOKER_CIP_WEB_GAME_LAUNCH_FAILED);
}

void CTndCIPWebGame::OnLauncherFailed(tndpokerlib::CTndHttpListener2* listener) {
  {
    const std::lock_guard lock(GetModuleMutex());
    if (listener == nullptr || m_launcherRequest.get() != listener) return;
    m_launcherRequest.reset();
  }
  PostToSelf(GM_TNDPOKER_CIP_WEB_GAME_LAUNCH_FAILED);
}

bool CTndCIPWebGame::TakeLaunchAddress(const TTndString<char>& body) {
  const CTndVariant reply = ParseReply(body);
  if (MemberPointer(reply, "errorcode") != nullptr) return false;
  const CTndVariant* ticket = MemberPointer(reply, "ticket");
  if (ticket == nullptr || ticket->GetType() != CTndVariant::TYPE_STRING || Text(*ticket).empty()) return false;
  const CTndVariant* url = MemberPointer(reply, "url");
  const TTndString<char> address =
      url != nullptr && url->GetType() == CTndVariant::TYPE_STRING ? Text(*url) : TTndString<char>();
  // The page runs with the client's bridge: only a web address may load.
  if (address.size() < kMinGameAddressLength || !tndpokerlib::TndIsSafeHttpAddress(address)) return false;
  m_gameAddress = address + "&homeurl=" + kHomeAddress;
  return true;
}

void CTndCIPWebGame::ShowTechnicalError() {
  tndpokerlib::SMessageBoxRequest request;
  request.text =
      m_context.localizedText ? m_context.localizedText(kErrorTextId) : TTndString<char>(kTechnicalErrorText);
  request.buttonCount = 1;
  request.resultFunction = [gate = m_gate.State(), this](int32_t, const CTndVariant&) {
    const tndpokerlib::CTndCallbackGate::CPass pass(gate);
    if (pass) PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
  };
  if (tndpokerlib::ITndPokerAppOneWindowModeManager* oneWindow = OneWindowMode()) {
    oneWindow->ShowMessageBox(std::move(request));
    return;
  }
  QueueMessageBox(request);
}

void CTndCIPWebGame::LoadGameAddress() {
  std::shared_ptr<tndpokerlib::CPokerWebView> view;
  TTndString<char> address;
  {
    const std::lock_guard lock(GetModuleMutex());
    view = m_webView;
    address = m_gameAddress;
    if (!view || address.empty()) return;
    if (!m_stopLoadingListener) {
      m_stopLoadingListener = libvint::CEventListener::Create(
          tndpokerlib::kWebViewStopLoading, [this](libvint::IEvent* event) { OnWebViewStopLoading(event); });
      view->AddEventListener(m_stopLoadingListener);
    }
    if (!m_navigateListener) {
      m_navigateListener = libvint::CEventListener::Create(
          tndpokerlib::kWebViewNavigateTo, [this](libvint::IEvent* event) { OnWebViewNavigateTo(event); });
      view->AddEventListener(m_navigateListener);
    }
  }
  const std::shared_ptr<libvint::CDisplayObject> webStage = m_webStageObject.lock();
  if (!webStage) return;
  const libvint::CTreeLock lock(*webStage);
  view->LoadUrl(address);
  view->CreateBrowser();
}

void CTndCIPWebGame::OnWebViewStopLoading(libvint::IEvent*) {
  std::shared_ptr<tndpokerlib::CPokerWebView> view;
  std::shared_ptr<libvint::CEventListener> listener;
  std::shared_ptr<tndpokerlib::CTndLoadingScreen> screen;
  CTndVariant gameId;
  {
    const std::lock_guard lock(GetModuleMutex());
    view = m_webView;
    listener = std::move(m_stopLoadingListener);
    screen = m_loadingScreen;
    gameId = Member(m_parameters, "gameid");
  }
  if (!view || !listener) return;
  // Later loads are the game's own navigation.
  view->RemoveEventListener(listener);
  if (const std::shared_ptr<libvint::CDisplayObject> webStage = m_webStageObject.lock()) {
    const libvint::CTreeLock lock(*webStage);
    view->SetVisible(true);
    webStage->SetVisible(true);
  }
  if (const auto stage = StageObject(GetActiveStage()); stage && screen) {
    const libvint::CTreeLock lock(*stage);
    screen->Show(false);
  }
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
    boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_CIP_GAME_STATE, gameId);
  }
}

void CTndCIPWebGame::OnWebViewNavigateTo(libvint::IEvent* event) {
  if (event == nullptr || event->GetData() == nullptr) return;
  if (TTndString<char>(static_cast<const char*>(event->GetData())) != kHomeAddress) return;
  ReleaseWebView();
  PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
}

void CTndCIPWebGame::ReleaseWebView() {
  std::shared_ptr<tndpokerlib::CPokerWebView> view;
  std::shared_ptr<libvint::CEventListener> stopLoading;
  std::shared_ptr<libvint::CEventListener> navigate;
  {
    const std::lock_guard lock(GetModuleMutex());
    view = std::move(m_webView);
    stopLoading = std::move(m_stopLoadingListener);
    navigate = std::move(m_navigateListener);
  }
  if (!view) return;
  for (const auto& listener : {stopLoading, navigate}) {
    if (listener) view->RemoveEventListener(listener);
  }
  view->CloseBrowser();
}

void CTndCIPWebGame::OnStageResize(libvint::IEvent* event) {
  libvint::SRect rect{};
  if (event != nullptr && event->GetData() != nullptr) {
    const auto* size = static_cast<const int32_t*>(event->GetData());
    rect = {0, 0, size[0], size[1]};
  } else if (libvint::IWindow* window = GetWindow()) {
    rect = {0, 0, window->GetClientWidth(), window->GetClientHeight()};
  }
  libvint::SRect viewport{};
  ComputeStageViewport(rect, viewport);
  ApplyStageRect(viewport);
}

void CTndCIPWebGame::SetTileableGameModuleArea(const libvint::SRect& area) {
  libvint::SRect rect = area;
  if (rect.left == rect.right && rect.top == rect.bottom) {
    libvint::IWindow* window = GetWindow();
    rect = window == nullptr ? libvint::SRect{}
                             : libvint::SRect{0, 0, window->GetClientWidth(), window->GetClientHeight()};
  }
  {
    const std::lock_guard lock(GetModuleMutex());
    m_tileArea = rect;
  }
  libvint::SRect viewport{};
  ComputeStageViewport(rect, viewport);
  ApplyStageRect(viewport);
}

void CTndCIPWebGame::ApplyStageRect(const libvint::SRect& rect) {
  const int32_t width = rect.right - rect.left;
  const int32_t height = rect.bottom - rect.top;
  for (libvint::IStage* stage : {GetLandscapeStage(), GetPortraitStage()}) {
    const std::shared_ptr<libvint::CDisplayObject> root = StageObject(stage);
    if (!root) continue;
    const libvint::CTreeLock lock(*root);
    root->SetSize(width, height);
    stage->SetViewportRect(rect);
    root->RequestLayout();
  }
  libvint::IStage* stage = GetWebStage();
  const std::shared_ptr<libvint::CDisplayObject> webStage = StageObject(stage);
  if (!webStage) return;
  const libvint::CTreeLock lock(*webStage);
  webStage->SetSize(width, height);
  stage->SetViewportRect(rect);
  if (const std::shared_ptr<tndpokerlib::CPokerWebView> view = GetWebView()) {
    // The stage's viewport already places the page in the window.
    view->SetPosition(0, 0);
    view->SetSize(width, height);
  }
}

bool CTndCIPWebGame::ConfirmExit() {
  if (OneWindowMode() == nullptr) return true;
  PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST);
  return false;
}

bool CTndCIPWebGame::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || out == nullptr) return false;
  if (TTndString<char>(interfaceId) == tndpokerlib::ITndTileableGameModule::kInterfaceId) {
    *out = static_cast<tndpokerlib::ITndTileableGameModule*>(this);
    return true;
  }
  return CTndAppGameModuleBase::QueryInterface(interfaceId, out);
}

void CTndCIPWebGame::PostToSelf(uint32_t id) {
  const std::shared_ptr<libvint::CDisplayObject> stage = StageObject(GetLandscapeStage());
  if (stage) stage->PostMessage(id, CTndVariant());
}

TTndString<char> CTndCIPWebGame::GetGameAddress() {
  const std::lock_guard lock(GetModuleMutex());
  return m_gameAddress;
}

std::shared_ptr<tndpokerlib::CPokerWebView> CTndCIPWebGame::GetWebView() {
  const std::lock_guard lock(GetModuleMutex());
  return m_webView;
}

libvint::IStage* CTndCIPWebGame::GetWebStage() {
  const std::lock_guard lock(GetModuleMutex());
  return m_webStageObject.expired() ? nullptr : m_webStage;
}

std::shared_ptr<tndpokerlib::CTndLoadingScreen> CTndCIPWebGame::GetLoadingScreen() {
  const std::lock_guard lock(GetModuleMutex());
  return m_loadingScreen;
}

bool CTndCIPWebGame::IsLauncherPending() {
  const std::lock_guard lock(GetModuleMutex());
  return m_launcherRequest != nullptr;
}

tndpokerlib::ITndPokerAppOneWindowModeManager* CTndCIPWebGame::OneWindowMode() const {
  return m_context.oneWindowMode ? m_context.oneWindowMode() : nullptr;
}

libvint::CGameModulesManager* CTndCIPWebGame::Modules() const {
  if (m_context.modules) return m_context.modules();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetGameModulesManager();
}

#include "app/lobby/in_app_web_browser_game_module.h"

#include <map>
#include <utility>

#include "app/common/app_message_ids.h"
#include "app/common/operator_web_ui_view.h"
#include "browser/poker_web_view.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/render/video_driver.h"
#include "libvint/display/tree_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/window_record.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"

namespace {

constexpr const char* kResizeEvent = "resize";

// Every module's definitions, parsed once per path for the process.
std::recursive_mutex g_definitionCacheMutex;
std::map<TTndString<char>, CTndVariant> g_definitionCache;

using TndRecord::Member;

std::shared_ptr<libvint::CDisplayObject> StageObject(libvint::IStage* stage) {
  auto* object = stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  return object == nullptr ? nullptr : object->shared_from_this();
}

}  // namespace

CInAppWebBrowserGameModule::CInAppWebBrowserGameModule(SInAppWebBrowserModuleContext context)
    : m_context(std::move(context)) {
  m_desktop = m_context.deviceKind == 1;
  m_definitionPath = !m_context.definitionPath.empty() ? m_context.definitionPath
                     : m_desktop                       ? kDesktopDefinition
                                                       : kMobileDefinition;
}

CInAppWebBrowserGameModule::~CInAppWebBrowserGameModule() {
  const std::lock_guard lock(m_mutex);
  if (m_pageView && m_titleListener) m_pageView->RemoveEventListener(m_titleListener);
  // The window's message queue may release the module after its stage went.
  const std::shared_ptr<libvint::CDisplayObject> stage = LiveStage();
  if (!stage) return;
  if (m_resizeListener) stage->RemoveEventListener(m_resizeListener);
  const libvint::CTreeLock stageLock(*stage);
  m_pageView.reset();
}

bool CInAppWebBrowserGameModule::Initialize(libvint::IStage* stage, void* params) {
  return Start(stage, static_cast<const int64_t*>(params));
}

bool CInAppWebBrowserGameModule::Load(const TLoadedCallback& onLoaded, void*) {
  if (!Build()) return false;
  if (onLoaded) onLoaded();
  return true;
}

bool CInAppWebBrowserGameModule::Start(libvint::IStage* stage, const int64_t* moduleId) {
  if (stage == nullptr) return false;
  {
    const std::lock_guard lock(m_mutex);
    m_stage = stage;
    m_stageObject = StageObject(stage);
    if (moduleId != nullptr) m_moduleId = *moduleId;
  }
  return LoadDefinition();
}

bool CInAppWebBrowserGameModule::LoadDefinition() {
  const std::lock_guard lock(m_mutex);
  {
    const std::lock_guard cache(g_definitionCacheMutex);
    const auto found = g_definitionCache.find(m_definitionPath);
    if (found != g_definitionCache.end()) {
      m_definition = found->second;
      return true;
    }
  }
  CTndObject parsed;
  try {
    tnddefparser::CTndDefinitionParser2 parser(m_definitionPath);
    if (!parser.LoadBinary(parsed)) {
      libvint::TndEngineLog(TTndString<char>::Format(
          "[CInAppWebBrowserGameModule::LoadDefinition] %s is missing or empty", m_definitionPath.c_str()));
      return false;
    }
  } catch (const tnddefparser::CTndDefParserException&) {
    libvint::TndEngineLog(TTndString<char>::Format("[CInAppWebBrowserGameModule::LoadDefinition] %s cannot be parsed",
                                                   m_definitionPath.c_str()));
    return false;
  }
  m_definition = CTndVariant(parsed.GetEntries());
  const std::lock_guard cache(g_definitionCacheMutex);
  g_definitionCache[m_definitionPath] = m_definition;
  return true;
}

void CInAppWebBrowserGameModule::ClearDefinitionCache() {
  const std::lock_guard cache(g_definitionCacheMutex);
  g_definitionCache.clear();
}

bool CInAppWebBrowserGameModule::Build() {
  const std::lock_guard lock(m_mutex);
  const CTndVariant& layout = Member(m_definition, "layout");
  if (layout.GetType() != CTndVariant::TYPE_VECTOR || layout.Count() == 0) return false;
  libvint::CDisplayObjectsCreator* creator = m_context.creator;
  if (creator == nullptr) creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  const std::shared_ptr<libvint::CDisplayObject> root = LiveStage();
  libvint::IWindow* window = root ? m_stage->GetWindow() : nullptr;
  if (creator == nullptr || root == nullptr || window == nullptr) return false;
  m_resizeListener =
      libvint::CEventListener::Create(kResizeEvent, [this](libvint::IEvent* event) { OnWindowResize(event); });
  root->AddEventListener(m_resizeListener);
  tndpokerlib::TndApplyWindowRecord(window, Member(m_definition, "window"));
  window->WriteLock();
  root->Lock();
  const bool created = creator->CreateChildren(root.get(), layout);
  const int32_t width = window->GetClientWidth();
  const int32_t height = window->GetClientHeight();
  root->SetSize(width, height);
  m_stage->SetViewportRect({0, 0, width, height});
  root->Unlock();
  window->WriteUnlock();
  if (!created) return false;
  // The page is drawn flat over the stage, like the lobby.
  if (libvint::IVideoDriver* driver = window->GetVideoDriver()) {
    driver->SetDepthTest(false);
    driver->SetDepthWrite(false);
  }
  if (!BuildPageView(*root)) return false;
  if (m_context.jurisdiction) m_jurisdiction = m_context.jurisdiction();
  window->Show(true);
  if (libvint::CGameModulesManager* modules = Modules()) modules->NotifyGameReady(m_moduleId);
  return true;
}

bool CInAppWebBrowserGameModule::BuildPageView(libvint::CDisplayObject& root) {
  const libvint::CTreeLock stageLock(root);
  std::shared_ptr<libvint::IDisplayObject> parent = m_stage->FindObjectByNameShared(COperatorWebUIView::kRootName);
  auto view = std::make_shared<COperatorWebUIView>();
  view->SetCreator(m_context.creator);
  if (!parent || !view->Create(parent, m_definition)) {
    libvint::TndEngineLog("[CInAppWebBrowserGameModule::Build] The page view could not be created");
    return false;
  }
  view->SetLoginMode(COperatorWebUIView::kOrdinaryPage);
  m_titleListener = libvint::CEventListener::Create(tndpokerlib::kWebViewTitleChanged,
                                                    [this](libvint::IEvent* event) { OnTitleChanged(event); });
  view->AddEventListener(m_titleListener);
  m_pageView = view;
  m_stage->SetActive(true);
  root.SetVisible(true);
  return true;
}

void CInAppWebBrowserGameModule::OpenUrl(const TTndString<char>& url) {
  const std::lock_guard lock(m_mutex);
  const std::shared_ptr<libvint::CDisplayObject> stage = LiveStage();
  if (!m_pageView || !stage) return;
  const libvint::CTreeLock stageLock(*stage);
  m_pageView->SetUrl(url);
  m_pageView->Show(true);
}

void CInAppWebBrowserGameModule::SetTitle(const TTndString<char>& title) {
  {
    const std::lock_guard lock(m_titleMutex);
    m_fixedTitle = title;
  }
  SetNativeTitle(title);
}

void CInAppWebBrowserGameModule::SetNativeTitle(const TTndString<char>& title) {
  const std::shared_ptr<libvint::CDisplayObject> stage = LiveStage();
  if (!m_desktop || !stage) return;
  if (libvint::IWindow* window = m_stage->GetWindow()) window->SetTitle(title.c_str());
}

void CInAppWebBrowserGameModule::OnTitleChanged(libvint::IEvent* event) {
  if (event == nullptr || event->GetData() == nullptr) return;
  {
    const std::lock_guard lock(m_titleMutex);
    if (!m_fixedTitle.empty()) return;
  }
  SetNativeTitle(static_cast<const char*>(event->GetData()));
}

void CInAppWebBrowserGameModule::OnWindowResize(libvint::IEvent* event) {
  // Raised under the stage's lock: the module mutex is not taken here.
  const std::shared_ptr<libvint::CDisplayObject> root = LiveStage();
  if (!root) return;
  libvint::IWindow* window = m_stage->GetWindow();
  int32_t width = 0;
  int32_t height = 0;
  if (event != nullptr && event->GetData() != nullptr) {
    const auto* size = static_cast<const int32_t*>(event->GetData());
    width = size[0];
    height = size[1];
  } else if (window != nullptr) {
    width = window->GetClientWidth();
    height = window->GetClientHeight();
  }
  const libvint::CTreeLock stageLock(*root);
  root->SetSize(width, height);
  m_stage->SetViewportRect({0, 0, width, height});
  root->Invalidate(true);
}

int32_t CInAppWebBrowserGameModule::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  std::shared_ptr<COperatorWebUIView> view;
  int64_t moduleId = 0;
  bool fromStage = false;
  {
    const std::lock_guard lock(m_mutex);
    view = m_pageView;
    moduleId = m_moduleId;
    fromStage = sender != nullptr && m_stage != nullptr && sender->GetStage() == m_stage;
  }
  if (fromStage && id == kMouseDownMessage && m_context.markUserActivity) m_context.markUserActivity();
  if (fromStage && id == GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN) {
    // The window's queue holds the module until this call returns.
    if (libvint::CGameModulesManager* modules = Modules()) modules->DestroyGameModule(moduleId, true, true);
    return 0;
  }
  if (!view) return -1;
  return view->OnMessage(sender, id, data) == 0 ? 0 : -1;
}

bool CInAppWebBrowserGameModule::ConfirmExit() {
  const std::lock_guard lock(m_mutex);
  if (m_jurisdiction == nullptr || !m_jurisdiction->IsStarted() || !m_pageView) return true;
  const std::shared_ptr<libvint::CDisplayObject> stage = LiveStage();
  if (!stage) return true;
  const libvint::CTreeLock stageLock(*stage);
  if (!m_pageView->IsShown()) return true;
  // A page that never answers must not keep the window open: a second
  // request soon after the first closes it.
  const auto now = Now();
  if (m_exitAskedAt && now - *m_exitAskedAt < kExitAnswerTime) return true;
  if (!m_pageView->SendMessageToPage(tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_VIEW_CONFIRM_EXIT, CTndVariant()))
    return true;
  m_exitAskedAt = now;
  return false;
}

void CInAppWebBrowserGameModule::SetActive(bool active) {
  const std::lock_guard lock(m_mutex);
  const std::shared_ptr<libvint::CDisplayObject> root = LiveStage();
  if (!root) return;
  const libvint::CTreeLock stageLock(*root);
  root->SetVisible(active);
  // A hidden page view closes the browser, so leaving only hides the stage.
  if (m_pageView && active) m_pageView->Show(true);
}

void CInAppWebBrowserGameModule::GetStages(std::vector<libvint::IStage*>& stages) {
  const std::lock_guard lock(m_mutex);
  if (m_stage != nullptr) stages.push_back(m_stage);
}

bool CInAppWebBrowserGameModule::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || out == nullptr) return false;
  const TTndString<char> id = interfaceId;
  if (id == IInAppWebBrowserGameModule::kInterfaceId) {
    *out = static_cast<IInAppWebBrowserGameModule*>(this);
    return true;
  }
  if (id == kSelfInterfaceId) {
    *out = this;
    return true;
  }
  return false;
}

std::shared_ptr<COperatorWebUIView> CInAppWebBrowserGameModule::GetPageView() {
  const std::lock_guard lock(m_mutex);
  return m_pageView;
}

libvint::CGameModulesManager* CInAppWebBrowserGameModule::Modules() const {
  if (m_context.modules) return m_context.modules();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetGameModulesManager();
}

std::shared_ptr<libvint::CDisplayObject> CInAppWebBrowserGameModule::LiveStage() const { return m_stageObject.lock(); }

std::chrono::steady_clock::time_point CInAppWebBrowserGameModule::Now() const {
  return m_context.now ? m_context.now() : std::chrono::steady_clock::now();
}

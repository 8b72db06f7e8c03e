#include "app/shell/detached_specific_mtt_lobby_game_module.h"

#include <utility>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_priority_errors_view.h"
#include "app/lobby/lobby_view_factories.h"
#include "app/mtt/lobby_mtt_specific_legend_view.h"
#include "app/mtt/talmir_lobby_mtt_specific.h"
#include "app/selectors/lobby_selector_services.h"
#include "foundation/file.h"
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
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_mtt_buy_in_popup.h"
#include "tndpokerlib/popups/compliance/priority_error_kind.h"
#include "tndpokerlib/shell/window_record.h"

namespace {

using TndRecord::Member;
using TndRecord::MemberPointer;

constexpr const char* kResizeEvent = "resize";

libvint::CDisplayObject* StageObject(libvint::IStage* stage) {
  return stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
}

void Log(const char* operation, const TTndString<char>& text) {
  libvint::TndEngineLog(
      TTndString<char>::Format("[CDetachedSpecificMttLobbyGameModule::%s] %s", operation, text.c_str()));
}

}  // namespace

CDetachedSpecificMttLobbyGameModule::CDetachedSpecificMttLobbyGameModule(SDetachedMttLobbyModuleContext context)
    : m_context(std::move(context)) {
  m_definitionPath = m_context.definitionPath.empty() ? TTndString<char>(kDefinitionPath) : m_context.definitionPath;
}

CDetachedSpecificMttLobbyGameModule::~CDetachedSpecificMttLobbyGameModule() {
  libvint::CDisplayObject* root = StageObject(GetLandscapeStage());
  if (root != nullptr && m_resizeListener) root->RemoveEventListener(m_resizeListener);
  // The view ends its tournament's subscriptions without touching its
  // objects; the popups let theirs go under the stage's lock while it lives.
  const tndpokerlib::CTndStageLock lock(GetLandscapeStage());
  m_view.reset();
  m_legend.reset();
  m_buyIn.reset();
  m_priorityErrors.reset();
}

bool CDetachedSpecificMttLobbyGameModule::Initialize(libvint::IStage* stage, void* params) {
  const auto* launch = static_cast<const SDetachedMttLobbyParams*>(params);
  if (launch == nullptr || launch->tournamentId == 0) return false;
  m_tournamentId = launch->tournamentId;
  if (!Start(stage, &launch->moduleId)) return false;
  if (!ReadDefinition()) return false;
  CTndVariant lists;
  for (const char* key : {"textures", "fonts"})
    if (m_definition.HasKey(key)) lists.SetKey(key, Member(m_definition, key));
  SetAssetLists(lists);
  return true;
}

bool CDetachedSpecificMttLobbyGameModule::ReadDefinition() {
  CTndFile file(m_definitionPath.c_str(), kTndFileRead | kTndFileBinary);
  std::vector<uint8_t> bytes(file.IsOpen() ? file.GetSize() : 0);
  CTndObject definition;
  if (bytes.empty() || file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size() ||
      !definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()))) {
    Log("ReadDefinition", m_definitionPath + " cannot be read");
    return false;
  }
  m_definition = CTndVariant(definition.GetEntries());
  return true;
}

bool CDetachedSpecificMttLobbyGameModule::Load(const TLoadedCallback& onLoaded, void*) {
  libvint::IWindow* window = GetWindow();
  if (window == nullptr) return false;
  tndpokerlib::TndApplyWindowRecord(window, Member(m_definition, "window"));
  {
    const std::lock_guard lock(GetModuleMutex());
    m_loadAsked = true;
  }
  if (!BuildWhenLoaded()) return false;
  if (onLoaded) onLoaded();
  return true;
}

bool CDetachedSpecificMttLobbyGameModule::BuildWhenLoaded() {
  {
    const std::lock_guard lock(GetModuleMutex());
    if (!m_loadAsked || m_built || m_closing) return true;
  }
  if (!PollAssetsLoading()) return true;
  return Build();
}

bool CDetachedSpecificMttLobbyGameModule::Build() {
  const std::lock_guard lock(GetModuleMutex());
  const CTndVariant& layout = Member(m_definition, "layout");
  libvint::CDisplayObjectsCreator* creator =
      m_context.creator != nullptr ? m_context.creator : libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  libvint::IStage* stage = GetLandscapeStage();
  libvint::CDisplayObject* root = StageObject(stage);
  libvint::IWindow* window = GetWindow();
  if (creator == nullptr || root == nullptr || window == nullptr || !TndRecord::IsArray(layout)) return false;
  m_built = true;
  m_resizeListener =
      libvint::CEventListener::Create(kResizeEvent, [this](libvint::IEvent* event) { OnWindowResize(event); });
  root->AddEventListener(m_resizeListener);
  window->WriteLock();
  root->Lock();
  const bool created = creator->CreateChildren(root, layout);
  root->SetSize(window->GetClientWidth(), window->GetClientHeight());
  stage->SetViewportRect({0, 0, window->GetClientWidth(), window->GetClientHeight()});
  root->Unlock();
  window->WriteUnlock();
  if (!created) {
    Log("Build", "The layout cannot be made");
    return false;
  }
  // Drawn flat over the stage, like the lobby.
  if (libvint::IVideoDriver* driver = window->GetVideoDriver()) {
    driver->SetDepthTest(false);
    driver->SetDepthWrite(false);
  }
  if (!BuildView(*stage)) return false;
  m_buyIn =
      std::dynamic_pointer_cast<tndpokerlib::CTndPokerMttBuyInPopup>(MakePopup("CTndPokerMttBuyInPopup", kBuyInObject));
  SetActive(true);
  {
    const tndpokerlib::CTndStageLock stageLock(stage);
    root->SetVisible(true);
  }
  window->Show(true);
  if (libvint::CGameModulesManager* modules = Modules()) modules->NotifyGameReady(GetModuleId());
  return true;
}

bool CDetachedSpecificMttLobbyGameModule::BuildView(libvint::IStage& stage) {
  m_view = m_context.makeView
               ? m_context.makeView()
               : std::make_shared<CTalmirLobbyMttSpecific>(MttLobbyServicesFrom(TalmirDefaultSelectorServices()));
  bool created = false;
  {
    const tndpokerlib::CTndStageLock lock(&stage);
    created = m_view && m_view->Create(stage.FindObjectByNameShared(kViewObject), m_definition);
  }
  if (!created) {
    Log("BuildView", "The tournament lobby cannot be made");
    m_view.reset();
    return false;
  }
  m_view->SetOwnWindowMode(true);
  m_view->SetTournament(m_tournamentId);
  AddMessageCallback(m_view);
  AddModuleComponent(m_view);
  if (m_view->Show(true)) return true;
  Log("BuildView",
      TTndString<char>::Format("Tournament %llu cannot be shown", static_cast<unsigned long long>(m_tournamentId)));
  return false;
}

std::shared_ptr<tndpokerlib::ITndAppCommonUIView> CDetachedSpecificMttLobbyGameModule::MakePopup(
    const std::string& className, const char* objectName) {
  libvint::IStage* stage = GetLandscapeStage();
  std::shared_ptr<tndpokerlib::ITndAppCommonUIView> popup =
      m_context.makePopup ? m_context.makePopup(className) : TalmirGetLobbyViewFactories().Make(className);
  if (!popup || stage == nullptr) return nullptr;
  {
    const tndpokerlib::CTndStageLock lock(stage);
    if (!popup->Create(stage->FindObjectByNameShared(objectName), m_definition)) {
      Log("MakePopup", TTndString<char>(className.c_str()) + " cannot be made");
      return nullptr;
    }
  }
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(popup)) AddMessageCallback(callback);
  AddModuleComponent(popup);
  return popup;
}

int32_t CDetachedSpecificMttLobbyGameModule::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                       const CTndVariant& data) {
  {
    // Not held over the chain below: its views lock their stage, which the
    // render thread holds while it raises the resize.
    const std::lock_guard lock(GetModuleMutex());
    if (m_closing || OnOwnMessage(sender, id, data) == 0) return 0;
  }
  const int32_t answer = CTndAppGameModuleBase::OnMessage(sender, id, data);
  if (!BuildWhenLoaded()) {
    const std::lock_guard lock(GetModuleMutex());
    Close();
  }
  return answer;
}

int32_t CDetachedSpecificMttLobbyGameModule::OnOwnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                          const CTndVariant& data) {
  switch (id) {
    case GM_TNDPOKER_SHOW_MTT_LOBBY_LEGEND:
      ShowLegend(data);
      return 0;
    case GM_TNDPOKER_HIDE_MTT_LOBBY_LEGEND:
      if (m_legend) m_legend->Show(false);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_BUYIN_POPUP:
      ShowBuyIn(data);
      return 0;
    case tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED:
      ShowPriorityError(data);
      return -1;
    case GM_TNDPOKER_MTT_LOBBY_VIEW_HIDDEN:
      // Its own lobby hid: the close button, or the connection went.
      if (sender == nullptr || sender->GetStage() != GetLandscapeStage()) return -1;
      Close();
      return 0;
    default:
      return -1;
  }
}

void CDetachedSpecificMttLobbyGameModule::ShowLegend(const CTndVariant& data) {
  if (!m_legend) {
    m_legend =
        std::dynamic_pointer_cast<CLobbyMttSpecificLegendView>(MakePopup("CLobbyMttSpecificLegendView", kLegendObject));
    if (!m_legend) return;
  }
  {
    const tndpokerlib::CTndStageLock lock(GetLandscapeStage());
    m_legend->SetTournament(data.ToUInt64());
  }
  if (m_legend->Show(true)) RegisterOneTouchCloseItem(m_legend);
}

void CDetachedSpecificMttLobbyGameModule::ShowBuyIn(const CTndVariant& data) {
  // {"gameId", "ticketId"}, or the tournament id alone.
  const bool record = TndRecord::IsMap(data);
  const int64_t tournamentId = (record ? Member(data, "gameId") : data).ToInt64();
  const int64_t ticketId = record ? Member(data, "ticketId").ToInt64() : 0;
  if (!m_buyIn || tournamentId <= 0) return;
  m_buyIn->Open(static_cast<uint64_t>(tournamentId), ticketId > 0 ? static_cast<uint64_t>(ticketId) : 0);
}

// Only for this window's tournament: the lobby window tells of the others.
void CDetachedSpecificMttLobbyGameModule::ShowPriorityError(const CTndVariant& data) {
  const CTndVariant* trid = MemberPointer(data, "trid");
  const CTndVariant* code = MemberPointer(data, "errorcode");
  if (trid == nullptr || trid->ToUInt64() != m_tournamentId || code == nullptr) return;
  const uint32_t kind = tndpokerlib::TndPriorityErrorKind(code->ToString());
  if (kind == tndpokerlib::kTndPriorityErrorNone) return;
  if (!m_priorityErrors) m_priorityErrors = MakePopup("CPriorityErrorsFrMessageBox", kPriorityErrorsObject);
  auto* box = dynamic_cast<ITalmirLobbyPriorityErrorsView*>(m_priorityErrors.get());
  if (box == nullptr) return;
  const tndpokerlib::CTndStageLock lock(GetLandscapeStage());
  if (box->SetErrorKind(kind)) m_priorityErrors->Show(true);
}

void CDetachedSpecificMttLobbyGameModule::Close() {
  if (m_closing) return;
  m_closing = true;
  // The window's queue holds the module until this message's call returns.
  if (libvint::CGameModulesManager* modules = Modules()) modules->DestroyGameModule(GetModuleId(), true, true);
}

void CDetachedSpecificMttLobbyGameModule::OnWindowResize(libvint::IEvent* event) {
  // Raised under the stage's lock: the module mutex is not taken here.
  libvint::IStage* stage = GetLandscapeStage();
  libvint::CDisplayObject* root = StageObject(stage);
  libvint::IWindow* window = GetWindow();
  if (root == nullptr || window == nullptr) return;
  int32_t width = window->GetClientWidth();
  int32_t height = window->GetClientHeight();
  if (event != nullptr && event->GetData() != nullptr) {
    const auto* size = static_cast<const int32_t*>(event->GetData());
    width = size[0];
    height = size[1];
  }
  const tndpokerlib::CTndStageLock lock(stage);
  root->SetSize(width, height);
  stage->SetViewportRect({0, 0, width, height});
  root->Invalidate(true);
}

libvint::CGameModulesManager* CDetachedSpecificMttLobbyGameModule::Modules() const {
  if (m_context.modules) return m_context.modules();
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss == nullptr ? nullptr : boss->GetGameModulesManager();
}

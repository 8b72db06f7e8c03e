#include "app/lobby/lobby_sdi_container.h"

#include <utility>

#include "app/common/app_message_ids.h"
#include "app/lobby/lobby_sdi_container_main_menu_data_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/istage.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/pager_strip.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ivalid_user_startup_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

namespace {

using Text = TTndString<char>;

constexpr uint32_t kListSelectedItemClicked = libvint::CListView::kMessageSelectedItemClicked;
constexpr uint32_t kLanguageLoaded = 4108;

using TndRecord::MemberPointer;
using TndRecord::TextOf;

bool IsRecord(const CTndVariant& value) { return value.GetType() == CTndVariant::TYPE_MAP; }

// Integer keys: numbers (floats truncated), bools and decimal strings.
bool ReadInteger(const CTndVariant* value, int32_t& out) {
  if (value == nullptr) return false;
  const int32_t type = value->GetType();
  if (type == CTndVariant::TYPE_EMPTY || type == CTndVariant::TYPE_VECTOR || type == CTndVariant::TYPE_MAP)
    return false;
  out = value->ToInt32();
  return true;
}

std::vector<int32_t> IntegerList(const CTndVariant* value) {
  std::vector<int32_t> ids;
  if (value == nullptr || value->GetType() != CTndVariant::TYPE_VECTOR) return ids;
  for (const TndVariantPtr& element : value->GetVector()) {
    int32_t id = 0;
    if (element && ReadInteger(element.get(), id)) ids.push_back(id);
  }
  return ids;
}

// A bool sets both orientations; a list sets portrait, then landscape.
void ReadOrientationFlags(const CTndVariant* value, bool (&flags)[2]) {
  if (value == nullptr) return;
  if (value->GetType() == CTndVariant::TYPE_BOOL) {
    flags[0] = flags[1] = value->ToBool();
    return;
  }
  if (value->GetType() != CTndVariant::TYPE_VECTOR) return;
  const TndVariantVector& elements = value->GetVector();
  for (size_t i = 0; i < elements.size() && i < 2; ++i) {
    if (elements[i]) flags[i] = elements[i]->ToBool();
  }
}

CTndVariant CopyOf(const CTndVariant* value) {
  return value != nullptr ? CTndVariant().DeepCopyFrom(*value) : CTndVariant();
}

// The default settings value of a type.
const char* DefaultSettingsValue(int32_t viewType) {
  switch (viewType) {
    case 2:
      return "cashGame";
    case 3:
      return "sng";
    case 4:
      return "mtt";
    case 5:
      return "lumora20";
    default:
      return "tridora";
  }
}

int32_t OrientationIndex() { return libvint::CDevice::GetInstance()->GetOrientation() == 1 ? 0 : 1; }

libvint::CDisplayObject* Under(libvint::IStage* stage, const Text& name, const libvint::CDisplayObject* root) {
  return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(name, root));
}

template <class TInterface>
TInterface* Service(const char* guid) {
  TInterface* service = nullptr;
  tndpokerlib::TndQueryPokerService(guid, &service);
  return service;
}

}  // namespace

SLobbySDIContainerContext TalmirMakeLobbySDIContainerContext() {
  SLobbySDIContainerContext context;
  context.userSettings = []() -> tndpokerlib::ITndCommonDBUserSettingsTable* {
    const auto container = tndpokerlib::TndGetPokerServiceContainer();
    tndpokerlib::ITndPokerAppDB* store = container ? container->GetDataStore() : nullptr;
    return tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(store,
                                                                              tndpokerlib::kUserSettingsTableGuid);
  };
  context.startupGate = [] {
    return Service<tndpokerlib::ITndPokerValidUserStartupService>(tndpokerlib::kValidUserStartupServiceGuid);
  };
  context.launchParameters = [] {
    auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
    return app == nullptr ? CTndVariant() : app->GetLaunchParameters();
  };
  context.texts = [] { return libvint::TndFindLocalizer(); };
  context.childViews = &TalmirGetLobbySDIContainerChildViews();
  return context;
}

CLobbySDIContainer::CLobbySDIContainer(SLobbySDIContainerContext context) : m_context(std::move(context)) {
  if (m_context.userSettings) m_userSettings = m_context.userSettings();
  if (m_context.startupGate) m_startupGate = m_context.startupGate();
  if (m_context.texts) m_texts = m_context.texts();
}

CLobbySDIContainer::~CLobbySDIContainer() {
  if (m_provider) m_provider->DetachContainer();
  const std::lock_guard lock(m_viewCacheMutex);
  m_currentView.reset();
  m_viewCache.clear();
}

bool CLobbySDIContainer::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                const CTndVariant& configuration) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(parent.get());
  if (object == nullptr || object->GetStage() == nullptr) return false;
  if (object->GetName().empty()) return false;
  const CTndVariant* id = MemberPointer(object->GetTag(), "configurationId");
  if (id == nullptr) return false;
  const CTndVariant* record = MemberPointer(configuration, TextOf(id).c_str());
  if (record == nullptr) return false;
  m_name = object->GetName();
  if (IsRecord(*record)) {
    m_lastVisitedKey = TextOf(MemberPointer(*record, "settingsKeyStoreMainMenuLastVisitedViewValue"));
    const CTndVariant* views = MemberPointer(*record, "supportedViews");
    m_supportedViews = views != nullptr && views->GetType() == CTndVariant::TYPE_VECTOR ? views : nullptr;
    m_refreshMessageIds = IntegerList(MemberPointer(*record, "messagesRefreshAvailableViews"));
    if (const CTndVariant* prefix = MemberPointer(*record, "mainMenuDataProviderPrefix")) {
      m_provider = std::make_shared<CLobbySDIContainerMainMenuDataProvider>(this, m_texts, m_context.creator);
      if (!m_provider->Setup(configuration, TextOf(prefix))) {
        libvint::TndEngineLog("[CLobbySDIContainer::Create] The main menu could not be set up");
        m_provider.reset();
      }
    }
    const CTndVariant* touchAreas = MemberPointer(*record, "mainMenuExtraTouchAreaData");
    if (touchAreas != nullptr && touchAreas->GetType() == CTndVariant::TYPE_VECTOR) {
      const TndVariantVector& areas = touchAreas->GetVector();
      for (size_t i = 0; i < areas.size() && i < 2; ++i) {
        if (!areas[i]) continue;
        const CTndVariant* baseHeight = MemberPointer(*areas[i], "originalHeightValue");
        const CTndVariant* extendedHeight = MemberPointer(*areas[i], "extendedHeightValue");
        if (baseHeight == nullptr || extendedHeight == nullptr) continue;
        STouchArea& area = m_touchAreas[i];
        area.valid = true;
        area.baseHeight = baseHeight->ToFloat();
        area.extendedHeight = extendedHeight->ToFloat();
        if (const CTndVariant* top = MemberPointer(*areas[i], "originalTopMarginValue"))
          area.baseTopMargin = top->ToFloat();
        if (const CTndVariant* top = MemberPointer(*areas[i], "extendedTopMarginValue"))
          area.extendedTopMargin = top->ToFloat();
      }
    }
  }
  m_configuration = &configuration;
  m_stage = object->GetStage();
  return true;
}

void CLobbySDIContainer::BindLayout(libvint::IStage* stage) {
  m_layouts.Bind(stage, [&](SLayout& layout) {
    layout.frame = tndpokerlib::TndFindStageChild(stage, m_name, "");
    if (layout.frame == nullptr) return false;
    layout.mainMenuContainer = Under(stage, m_name + "MainMenuContainer", layout.frame);
    layout.mainMenu = dynamic_cast<libvint::CPagerStrip*>(Under(stage, m_name + "MainMenu", layout.frame));
    layout.pageView = Under(stage, m_name + "PageView", layout.frame);
    return true;
  });
}

bool CLobbySDIContainer::FindEntry(int32_t viewType, SViewEntry** out) {
  for (const auto& entry : m_entries) {
    if (entry->viewType != viewType) continue;
    if (out != nullptr) *out = entry.get();
    return true;
  }
  return false;
}

void CLobbySDIContainer::BuildEntries() {
  if (!m_entries.empty() || m_supportedViews == nullptr) return;
  m_mainMenu.clear();
  m_showMessages.clear();
  const TndVariantVector& records = m_supportedViews->GetVector();
  for (size_t i = 0; i < records.size(); ++i) {
    if (!records[i] || !IsRecord(*records[i])) continue;
    const CTndVariant& record = *records[i];
    const CTndVariant* filter = MemberPointer(record, "availabilityFilter");
    if (filter != nullptr && !tndpokerlib::TndEvaluateLobbyFilters(*filter, true)) continue;
    int32_t viewType = 0;
    if (!ReadInteger(MemberPointer(record, "viewType"), viewType) || !IsValidViewType(viewType)) continue;
    auto entry = std::make_unique<SViewEntry>();
    entry->index = static_cast<int32_t>(i);
    entry->viewType = viewType;
    if (const CTndVariant* menu = MemberPointer(record, "availableInMainMenu")) entry->inMainMenu = menu->ToBool();
    entry->menuTitleId = TextOf(MemberPointer(record, "menuTitleLangId"));
    entry->settingsValue = TextOf(MemberPointer(record, "settingsStoreValue"));
    ReadOrientationFlags(MemberPointer(record, "bannerVisible"), entry->bannerVisible);
    ReadOrientationFlags(MemberPointer(record, "avatarVisible"), entry->avatarVisible);
    ReadInteger(MemberPointer(record, "avatarPlacementSet"), entry->avatarPlacementSet);
    entry->closeMessageIds = IntegerList(MemberPointer(record, "messagesToClose"));
    entry->creationData = CopyOf(MemberPointer(record, "viewCreationData"));
    entry->showData = CopyOf(MemberPointer(record, "viewShowData"));
    if (entry->inMainMenu) m_mainMenu.push_back(m_entries.size());
    for (const int32_t id : IntegerList(MemberPointer(record, "messagesToShow"))) m_showMessages[id] = viewType;
    m_entries.push_back(std::move(entry));
  }
}

void CLobbySDIContainer::ClearEntries() {
  m_currentEntry = nullptr;
  m_entries.clear();
  m_mainMenu.clear();
  m_showMessages.clear();
}

const CLobbySDIContainer::SViewEntry* CLobbySDIContainer::GetMainMenuEntry(int32_t position) const {
  if (position < 0 || static_cast<size_t>(position) >= m_mainMenu.size()) return nullptr;
  return m_entries[m_mainMenu[static_cast<size_t>(position)]].get();
}

int32_t CLobbySDIContainer::GetCurrentViewType() const {
  return m_currentEntry != nullptr ? m_currentEntry->viewType : -1;
}

std::shared_ptr<ILobbySDIContainerChildView> CLobbySDIContainer::GetCachedView(int32_t viewType) const {
  const std::lock_guard lock(m_viewCacheMutex);
  const auto found = m_viewCache.find(viewType);
  return found != m_viewCache.end() ? found->second : nullptr;
}

int32_t CLobbySDIContainer::FirstMainMenuType() const {
  return m_mainMenu.empty() ? -1 : m_entries[m_mainMenu.front()]->viewType;
}

int32_t CLobbySDIContainer::ReturnViewType() {
  const int32_t lastVisited = GetLastVisitedViewType();
  return lastVisited >= 1 ? lastVisited : FirstMainMenuType();
}

bool CLobbySDIContainer::GateWaits() const { return m_startupGate != nullptr && m_startupGate->IsWaiting(); }

void CLobbySDIContainer::Post(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stageObject = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
    stageObject->PostMessage(id, data);
  }
}

bool CLobbySDIContainer::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    BindLayout(m_stage);
    BuildEntries();
    if (SLayout* layout = Current()) {
      if (layout->mainMenuContainer != nullptr) layout->mainMenuContainer->SetVisible(!m_mainMenu.empty());
      if (m_provider && layout->mainMenu != nullptr) {
        m_provider->SetOrientation(libvint::CDevice::GetInstance()->GetOrientation());
        layout->mainMenu->SetDataProvider(m_provider);
      }
    }
    int32_t viewType = m_pendingViewType;
    if (viewType < 1) viewType = ReturnViewType();
    m_shown = true;
    ShowChildView(viewType);
  } else {
    if (m_currentView) m_currentView->Show(false);
    m_currentView.reset();
    m_pendingViewType = -1;
    if (SLayout* layout = Current(); layout != nullptr && layout->mainMenu != nullptr) {
      layout->mainMenu->SetDataProvider(nullptr);
    }
    ClearEntries();
    m_shown = false;
  }
  if (SLayout* layout = Current(); layout != nullptr && layout->frame != nullptr) layout->frame->SetVisible(show);
  Post(show ? GM_TNDPOKER_SDI_CONTAINER_SHOWN : GM_TNDPOKER_SDI_CONTAINER_HIDDEN);
  return true;
}

void CLobbySDIContainer::SetOrientation(int32_t orientation, int32_t extra) {
  {
    const std::lock_guard lock(m_viewCacheMutex);
    for (const auto& [type, view] : m_viewCache) view->SetOrientation(orientation, extra);
  }
  SLayout* layout = Current();
  if (!m_shown || layout == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (layout->frame != nullptr) layout->frame->SetVisible(false);
  if (layout->mainMenu != nullptr) layout->mainMenu->SetDataProvider(nullptr);
}

void CLobbySDIContainer::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_stage = stage;
  if (m_shown) {
    const tndpokerlib::CTndStageLock lock(stage);
    BindLayout(stage);
    SLayout* layout = Current();
    if (m_provider && layout->mainMenu != nullptr) {
      ApplyMainMenuLayout(m_currentEntry);
      m_provider->SetOrientation(orientation);
      layout->mainMenu->SetDataProvider(m_provider);
      layout->mainMenu->SetVisible(true);
    }
    if (layout->mainMenuContainer != nullptr) layout->mainMenuContainer->SetVisible(!m_mainMenu.empty());
    if (layout->frame != nullptr) layout->frame->SetVisible(true);
  }
  const std::lock_guard lock(m_viewCacheMutex);
  for (const auto& [type, view] : m_viewCache) view->Resize(orientation, stage);
}

std::shared_ptr<libvint::IDisplayObject> CLobbySDIContainer::GetRootObject() {
  SLayout* layout = Current();
  if (layout == nullptr || layout->frame == nullptr) {
    libvint::CDisplayObject* frame = tndpokerlib::TndFindStageChild(m_stage, m_name, "");
    return frame != nullptr ? frame->GetSharedPtr() : nullptr;
  }
  return layout->frame->GetSharedPtr();
}

bool CLobbySDIContainer::IsBannerVisible() const {
  return m_currentEntry == nullptr || m_currentEntry->bannerVisible[OrientationIndex()];
}

bool CLobbySDIContainer::IsAvatarVisible() const {
  return m_currentEntry == nullptr || m_currentEntry->avatarVisible[OrientationIndex()];
}

int32_t CLobbySDIContainer::GetAvatarPlacementSet() const {
  return m_currentEntry != nullptr ? m_currentEntry->avatarPlacementSet : 0;
}

void CLobbySDIContainer::ShowView(int32_t viewType, const CTndVariant& data, bool force) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (m_entries.empty()) BuildEntries();
  SViewEntry* entry = nullptr;
  if (!FindEntry(viewType, &entry)) {
    // Entries are built only while shown.
    if (!m_shown) ClearEntries();
    return;
  }
  if (data.GetType() != CTndVariant::TYPE_EMPTY) entry->pendingShowData.DeepCopyFrom(data);
  if (!m_shown) {
    m_pendingViewType = viewType;
    Show(true);
    return;
  }
  SViewEntry* previous = m_currentEntry;
  if (force) m_currentEntry = nullptr;
  // A forced request whose view cannot be had leaves the shown view current.
  if (!ShowChildView(viewType) && m_currentEntry == nullptr) m_currentEntry = previous;
}

std::shared_ptr<ILobbySDIContainerChildView> CLobbySDIContainer::CreateChildView(const SViewEntry& entry) {
  if (!IsValidViewType(entry.viewType) || m_context.childViews == nullptr || m_configuration == nullptr) return nullptr;
  SLayout* layout = Current();
  libvint::CDisplayObject* parent = nullptr;
  if (layout != nullptr) parent = layout->pageView != nullptr ? layout->pageView : layout->frame;
  if (parent == nullptr) return nullptr;
  std::shared_ptr<ILobbySDIContainerChildView> view = m_context.childViews->Make(entry.viewType);
  if (!view) {
    libvint::TndEngineLog(
        Text::Format("[CLobbySDIContainer::CreateChildView] This client has no view of type %d", entry.viewType));
    return nullptr;
  }
  view->SetViewCreationData(entry.creationData);
  if (!view->Create(parent->GetSharedPtr(), *m_configuration)) {
    libvint::TndEngineLog(
        Text::Format("[CLobbySDIContainer::CreateChildView] The view of type %d could not be created", entry.viewType));
    return nullptr;
  }
  return view;
}

bool CLobbySDIContainer::ShowChildView(int32_t viewType) {
  if (m_currentEntry != nullptr && m_currentEntry->viewType == viewType) return false;
  SViewEntry* entry = nullptr;
  FindEntry(viewType, &entry);
  std::shared_ptr<ILobbySDIContainerChildView> view;
  {
    const std::lock_guard lock(m_viewCacheMutex);
    const auto cached = m_viewCache.find(viewType);
    if (cached != m_viewCache.end()) {
      view = cached->second;
    } else if (entry != nullptr) {
      view = CreateChildView(*entry);
      if (view) m_viewCache[viewType] = view;
    }
  }
  // A cached view whose type is no longer available is not shown.
  if (!view || entry == nullptr) return false;
  if (m_currentView && m_currentView != view) m_currentView->Show(false);
  m_currentEntry = entry;
  m_currentView = view;
  CTndVariant showData = CopyOf(&entry->showData);
  const CTndVariant& pending = entry->pendingShowData;
  if (pending.GetType() != CTndVariant::TYPE_EMPTY) {
    if (IsRecord(showData) && IsRecord(pending)) {
      for (const auto& [key, value] : pending.GetMap()) {
        if (value) showData.SetKey(key.c_str(), CTndVariant().DeepCopyFrom(*value));
      }
    } else if (showData.GetType() == CTndVariant::TYPE_EMPTY) {
      showData.DeepCopyFrom(pending);
    }
    entry->pendingShowData = CTndVariant();
  }
  view->SetViewShowData(showData);
  view->Show(true);
  StoreLastVisitedView(viewType);
  if (m_provider) {
    ApplyMainMenuLayout(entry);
    m_provider->SetSelectedViewType(viewType);
    m_provider->NotifyDataSetChanged();
  }
  Post(GM_TNDPOKER_SDI_CHILD_VIEW_SHOWN);
  Post(entry->inMainMenu ? GM_TNDPOKER_SDI_CHILD_VIEW_SHOWN_WITH_DATA : GM_TNDPOKER_SDI_CHILD_VIEW_SHOWN_NO_DATA);
  return true;
}

void CLobbySDIContainer::RefreshAvailableViews() {
  if (m_entries.empty()) return;
  const int32_t oldType = m_currentEntry != nullptr ? m_currentEntry->viewType : -1;
  const bool oldInMenu = m_currentEntry != nullptr && m_currentEntry->inMainMenu;
  ClearEntries();
  if (!m_shown) return;
  BuildEntries();
  int32_t viewType = oldInMenu ? GetLastVisitedViewType() : oldType;
  if (!FindEntry(viewType)) viewType = FirstMainMenuType();
  if (m_provider && Current() != nullptr && Current()->mainMenu != nullptr) m_provider->NotifyDataSetChanged();
  ShowChildView(viewType);
}

int32_t CLobbySDIContainer::GetLastVisitedViewType() {
  if (m_userSettings == nullptr) return -1;
  if (m_firstRequest && !GateWaits()) {
    const CTndVariant parameters = m_context.launchParameters ? m_context.launchParameters() : CTndVariant();
    if (const CTndVariant* target = MemberPointer(parameters, "targetLobbyPage")) {
      m_userSettings->SetValue(m_lastVisitedKey.c_str(), *target);
    }
    m_firstRequest = false;
  }
  CTndVariant* stored = nullptr;
  if (!m_userSettings->GetValuePtr(m_lastVisitedKey.c_str(), &stored) || stored == nullptr) return -1;
  const Text value = TextOf(stored);
  static const struct {
    const char* value;
    int32_t type;
  } kDefaults[] = {{"cashGame", 2}, {"sng", 3}, {"mtt", 4}, {"lumora20", 5}, {"tridora", 1}};
  for (const size_t position : m_mainMenu) {
    const SViewEntry& entry = *m_entries[position];
    if (!entry.settingsValue.empty() && entry.settingsValue == value) return entry.viewType;
    for (const auto& known : kDefaults) {
      if (value == known.value && entry.viewType == known.type) return entry.viewType;
    }
  }
  return -1;
}

void CLobbySDIContainer::StoreLastVisitedView(int32_t viewType) {
  if (m_userSettings == nullptr || GateWaits()) return;
  bool found = false;
  Text value;
  for (const size_t position : m_mainMenu) {
    const SViewEntry& entry = *m_entries[position];
    if (entry.viewType != viewType) continue;
    found = true;
    if (!entry.settingsValue.empty()) value = entry.settingsValue;
  }
  if (!found) return;
  if (value.empty()) value = DefaultSettingsValue(viewType);
  m_userSettings->SetValue(m_lastVisitedKey.c_str(), CTndVariant(value));
}

void CLobbySDIContainer::ApplyMainMenuLayout(const SViewEntry* entry) {
  SLayout* layout = Current();
  if (!m_provider || layout == nullptr || layout->mainMenu == nullptr) return;
  const int32_t orientation = OrientationIndex();
  const STouchArea& area = m_touchAreas[orientation];
  const bool banner = entry != nullptr && entry->bannerVisible[orientation];
  if (area.valid) {
    if (libvint::CLayoutParams* params = layout->mainMenu->GetLayoutParams()) {
      const float height = banner ? area.extendedHeight : area.baseHeight;
      const float top = banner ? area.extendedTopMargin : area.baseTopMargin;
      params->m_layoutHeight = static_cast<int32_t>(height);
      params->m_topMarginUnit = libvint::kMarginUnitPixels;
      params->m_topMarginValue = top;
      params->m_topMargin = static_cast<int32_t>(top);
      params->m_changed = true;
      layout->mainMenu->RequestLayout();
    }
  }
  m_provider->SetExtraTouchAreaVisible(area.valid && banner);
}

int32_t CLobbySDIContainer::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SLayout* layout = Current();
  if (m_shown && layout != nullptr) {
    if (sender != nullptr && sender->GetStage() == m_stage) {
      if (id == kListSelectedItemClicked && layout->mainMenu != nullptr &&
          sender == static_cast<libvint::IDisplayObject*>(layout->mainMenu)) {
        int32_t selection = -1;
        ReadInteger(MemberPointer(data, "selection"), selection);
        const tndpokerlib::CTndStageLock lock(m_stage);
        // A position outside the menu (or an empty menu) selects nothing.
        if (const SViewEntry* entry = GetMainMenuEntry(selection)) ShowChildView(entry->viewType);
        return 0;
      }
      if (id == GM_TNDPOKER_SDI_CONTAINER_SYNC_MENU && m_currentEntry != nullptr) {
        for (size_t i = 0; i < m_mainMenu.size(); ++i) {
          if (m_entries[m_mainMenu[i]]->viewType != m_currentEntry->viewType) continue;
          Post(GM_TNDPOKER_SDI_CONTAINER_MENU_INDEX, CTndVariant(static_cast<int32_t>(i)));
          break;
        }
      }
    }
    if (sender == nullptr && id == kLanguageLoaded && m_provider) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      m_provider->NotifyDataSetChanged();
    }
    for (const int32_t refresh : m_refreshMessageIds) {
      if (static_cast<uint32_t>(refresh) != id) continue;
      const tndpokerlib::CTndStageLock lock(m_stage);
      RefreshAvailableViews();
      break;
    }
    if (m_currentEntry != nullptr) {
      for (const int32_t close : m_currentEntry->closeMessageIds) {
        if (static_cast<uint32_t>(close) != id) continue;
        const tndpokerlib::CTndStageLock lock(m_stage);
        const int32_t viewType = ReturnViewType();
        if (viewType >= 1) ShowView(viewType, CTndVariant(), false);
        break;
      }
    }
  }
  if (m_stage == nullptr) return -1;
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    const auto shown = m_showMessages.find(static_cast<int32_t>(id));
    if (shown != m_showMessages.end()) {
      ShowView(shown->second, data, true);
    } else if (id == tndpokerlib::VRM_TNDPOKERLIB_LOBBY_SHOWN) {
      // While hidden the entries are rebuilt for the answer.
      if (m_entries.empty()) BuildEntries();
      const int32_t viewType = ReturnViewType();
      if (viewType >= 1) ShowView(viewType, CTndVariant(), false);
      if (!m_shown) ClearEntries();
    }
  }
  const std::lock_guard lock(m_viewCacheMutex);
  for (const auto& [type, view] : m_viewCache) {
    if (view->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}

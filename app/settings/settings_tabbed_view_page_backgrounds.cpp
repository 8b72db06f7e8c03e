#include "app/settings/settings_tabbed_view_page_backgrounds.h"

#include <algorithm>

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_player_profile_table.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/server_time.h"

namespace {

using libvint::CDisplayObject;
using libvint::CListView;
using Page = CSettingsTabbedViewPageBackgrounds;
using TndRecord::MemberPointer;

constexpr int32_t kPassed = -1;
constexpr int32_t kLobbyLayout = 0;
constexpr const char* kBackgroundKey = "tableBackground";

tndpokerlib::ITndPokerDBPlayerProfileTable* StoreProfile() {
  std::shared_ptr<tndpokerlib::ITndPokerServiceContainer> container = tndpokerlib::TndGetPokerServiceContainer();
  if (!container) return nullptr;
  return tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPlayerProfileTable>(container->GetDataStore(),
                                                                            tndpokerlib::kPlayerProfileTableGuid);
}

tndpokerlib::CTndPokerTextureServices* ContainerTextures() {
  tndpokerlib::CTndPokerTextureServices* textures = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kTndPokerTextureServicesGuid, &textures);
  return textures;
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsOn(const std::shared_ptr<CDisplayObject>& box) { return box && box->IsSelected(); }

// The creation data's ids for the orientation (1 portrait, 2 landscape); a
// missing element gives none.
std::vector<int32_t> AvailableIds(const CTndVariant& creationData, int32_t orientation) {
  std::vector<int32_t> ids;
  const CTndVariant* available = MemberPointer(creationData, "availableBackgrounds");
  if (available == nullptr || !TndRecord::IsArray(*available)) return ids;
  const TndVariantVector& perOrientation = TndRecord::Elements(*available);
  if (orientation < 1 || static_cast<size_t>(orientation) > perOrientation.size()) return ids;
  for (const TndVariantPtr& id : TndRecord::Elements(TndRecord::Element(*available, orientation - 1))) {
    int32_t value = 0;
    if (TndRecord::ReadNumber(id.get(), value) == TndRecord::ENumberRead::FOUND) ids.push_back(value);
  }
  return ids;
}

// The main window: the engine's first. Posted to as a window, since a
// stage posts nothing for itself.
libvint::IWindow* MainWindow() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::IEngineWindows* windows = boss != nullptr ? boss->GetWindowsManager() : nullptr;
  return windows != nullptr && windows->GetWindowsCount() > 0 ? windows->GetWindowAt(0) : nullptr;
}

}  // namespace

Page::CSettingsTabbedViewPageBackgrounds() : m_profile(StoreProfile()), m_textures(ContainerTextures()) {}

Page::CSettingsTabbedViewPageBackgrounds(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                                         tndpokerlib::ITndPokerDBPlayerProfileTable* profile,
                                         tndpokerlib::CTndPokerTextureServices* textures)
    : CSettingsTabbedViewPageBase(userSettings, nullptr), m_profile(profile), m_textures(textures) {}

// The list views outlive the page in the display tree: they must not keep
// asking a provider that reads the page's entries. A table's page goes
// after its window destroyed the stage: then nothing draws the list, and
// there is no lock to take.
Page::~CSettingsTabbedViewPageBackgrounds() {
  if (m_provider) m_provider->ReleaseThumbnails();
  {
    const tndpokerlib::CTndSharedStageLock lock(StageReference());
    DetachProvider();
  }
  if (m_provider) m_provider->SetEntries(nullptr);
}

bool Page::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) {
  if (!CSettingsTabbedViewPageBase::Create(parent, definitions)) return false;
  const CTndVariant* prefix = MemberPointer(CreationData(), "defPrefixDataProvider");
  if (prefix == nullptr || prefix->GetType() != CTndVariant::TYPE_STRING) return false;
  m_provider = std::make_shared<CSettingsTabbedViewPageBackgroundsListDataProvider>(m_textures);
  if (!m_provider->LoadDefinitions(definitions, prefix->GetStringRef())) {
    m_provider.reset();
    return false;
  }
  m_provider->SetEntries(&m_entries);
  if (const CTndVariant* on = MemberPointer(CreationData(), "applyToAllTablesEnabledByDefault"))
    m_applyToAllDefault = on->ToBool();
  if (const CTndVariant* on = MemberPointer(CreationData(), "applyToOnlyThisTableEnabledByDefault"))
    m_applyToOnlyThisTableDefault = on->ToBool();
  return true;
}

std::unique_ptr<CSettingsTabbedViewPageBase::__SDisplayObjectsSet__> Page::CreateDisplayObjectsSet() {
  return std::make_unique<__SBackgroundsPageDisplayObjectsSet__>();
}

Page::__SBackgroundsPageDisplayObjectsSet__* Page::Set() {
  return static_cast<__SBackgroundsPageDisplayObjectsSet__*>(CurrentSet());
}

void Page::FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& base) {
  auto& set = static_cast<__SBackgroundsPageDisplayObjectsSet__&>(base);
  const bool lobby = GetLayoutType() != kLobbyLayout;
  std::shared_ptr<CDisplayObject>& box = lobby ? set.checkApplyToAll : set.checkApplyToOnlyThisTable;
  box = std::dynamic_pointer_cast<CDisplayObject>(
      stage->FindObjectByNameShared(RootName() + (lobby ? "CheckApplyToAll" : "CheckApplyToOnlyThisTable")));
  if (box) box->SetVisible(true);
  set.listView = std::dynamic_pointer_cast<CListView>(stage->FindObjectByNameShared(RootName() + "ListView"));
}

void Page::RebuildBackgroundEntries() {
  if (m_profile == nullptr) return;
  const std::vector<int32_t> owned = m_profile->GetBackgroundIds();
  const std::vector<int32_t> locked = m_profile->GetLockedBackgroundIds();
  const std::vector<int32_t> fresh = m_profile->GetNewBackgroundIds();
  std::vector<int32_t> available;
  if (GetRootObject()) available = AvailableIds(CreationData(), libvint::CDevice::GetInstance()->GetOrientation());
  m_entries.clear();
  for (const int32_t id : owned) {
    if (Contains(locked, id) || (!available.empty() && !Contains(available, id))) continue;
    m_entries.push_back({id, Contains(fresh, id), false});
  }
}

void Page::PrepareShow() {
  __SBackgroundsPageDisplayObjectsSet__* set = Set();
  if (!m_provider || set == nullptr) return;
  if (set->checkApplyToAll) set->checkApplyToAll->SetSelected(IsResizing() ? m_savedApplyToAll : m_applyToAllDefault);
  if (set->checkApplyToOnlyThisTable) {
    set->checkApplyToOnlyThisTable->SetSelected(IsResizing() ? m_savedApplyToOnlyThisTable
                                                             : m_applyToOnlyThisTableDefault);
  }
  if (!set->listView) return;
  // The provider reads the entries: they change only while it is detached.
  set->listView->SetDataProvider(nullptr);
  RebuildBackgroundEntries();
  if (!m_provider->SetOrientation(libvint::CDevice::GetInstance()->GetOrientation()))
    m_provider->NotifyDataSetChanged();
  CTndVariant stored;
  const bool found = UserSettings() != nullptr && UserSettings()->GetValue(kBackgroundKey, stored);
  if (found) m_provider->SetSelectedId(stored.ToInt32());
  m_provider->SetNotifyTarget(set->listView);
  set->listView->SetDataProvider(m_provider);
  size_t position = 0;
  if (found && stored.ToInt32() != 0) {
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const SBackgroundListEntry& e) { return e.id == stored.ToInt32(); });
    position = static_cast<size_t>(entry - m_entries.begin());
  }
  set->listView->SetSelection(static_cast<int32_t>(position) / m_provider->GetColumnCount());
}

void Page::DetachProvider() {
  __SBackgroundsPageDisplayObjectsSet__* set = Set();
  if (set != nullptr && set->listView) set->listView->SetDataProvider(nullptr);
}

void Page::OnHide() { DetachProvider(); }

void Page::SetOrientation(int32_t orientation, int32_t extra) {
  CSettingsTabbedViewPageBase::SetOrientation(orientation, extra);
  if (Stage() != nullptr) {
    const tndpokerlib::CTndStageLock lock(Stage());
    DetachProvider();
  }
  __SBackgroundsPageDisplayObjectsSet__* set = Set();
  if (set == nullptr) return;
  if (set->checkApplyToAll) m_savedApplyToAll = set->checkApplyToAll->IsSelected();
  if (set->checkApplyToOnlyThisTable) m_savedApplyToOnlyThisTable = set->checkApplyToOnlyThisTable->IsSelected();
}

void Page::OnGridClicked(const CTndVariant& data) {
  __SBackgroundsPageDisplayObjectsSet__& set = *Set();
  const tndpokerlib::CTndStageLock lock(Stage());
  const std::shared_ptr<CDisplayObject> row = set.listView->GetSelectedItemView();
  int32_t rowIndex = -1;
  if (TndRecord::ReadNumberMember(data, "selection", rowIndex) != TndRecord::ENumberRead::FOUND || rowIndex < 0 ||
      !row) {
    return;
  }
  // The list reports the click in the stage's space: its edge is taken there too.
  const int32_t x = TndRecord::Int32Member(data, "x");
  libvint::SRect bounds;
  set.listView->GetBounds(nullptr, bounds);
  int32_t column = -1;
  for (int32_t j = 0; j < row->GetNumChildren() && column < 0; ++j) {
    auto cell = std::dynamic_pointer_cast<CDisplayObject>(row->GetChildAt(j));
    if (cell && x >= bounds.left + cell->GetX() && x <= bounds.left + cell->GetX() + cell->GetWidth()) column = j;
  }
  if (column < 0) return;
  const size_t index =
      static_cast<size_t>(rowIndex) * static_cast<size_t>(m_provider->GetColumnCount()) + static_cast<size_t>(column);
  if (index >= m_entries.size() || m_entries[index].isLocked) return;
  const int32_t id = m_entries[index].id;
  bool write = false;
  bool broadcast = false;
  if (set.checkApplyToAll) {
    write = true;
    broadcast = IsOn(set.checkApplyToAll);
  } else if (set.checkApplyToOnlyThisTable) {
    write = broadcast = !IsOn(set.checkApplyToOnlyThisTable);
  }
  m_provider->SetSelectedId(id);
  if (UserSettings() != nullptr) {
    if (write) UserSettings()->SetValue(kBackgroundKey, CTndVariant(id));
    CTndVariant now;
    now.SetUInt64(static_cast<uint64_t>(std::max<int64_t>(0, tndpokerlib::TndGetServerTime())));
    UserSettings()->SetValue("tableBackgroundChangedAt", now);
  }
  Announce(id, broadcast);
}

void Page::Announce(int32_t id, bool broadcast) {
  CTndVariant payload;
  payload.SetKey("id", id);
  if (broadcast) {
    if (libvint::CBoss* boss = libvint::CBoss::FindInstance())
      boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED, payload);
    return;
  }
  libvint::IWindow* main = MainWindow();
  const bool table = Set()->checkApplyToOnlyThisTable != nullptr;
  auto root = std::dynamic_pointer_cast<CDisplayObject>(GetRootObject());
  if (table && root) root->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED, payload);
  // A table in the main window (one-window mode) has been told already.
  if (main == nullptr || (table && root && Stage()->GetWindow() == main)) return;
  main->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED, payload);
}

int32_t Page::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (CSettingsTabbedViewPageBase::OnMessage(sender, id, data) != kPassed) return 0;
  if (id == tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN) {
    if (m_provider) m_provider->ReleaseThumbnails();
    return kPassed;
  }
  __SBackgroundsPageDisplayObjectsSet__* set = Set();
  if (id == GM_TNDPOKER_SETTINGS_BACKGROUND_THUMBNAIL_LOADED && set != nullptr && set->listView &&
      sender == set->listView.get() && m_provider && Stage() != nullptr) {
    const tndpokerlib::CTndStageLock lock(Stage());
    m_provider->NotifyDataSetChanged();
    return 0;
  }
  if (id != CListView::kMessageSelectedItemClicked || !IsShown() || Stage() == nullptr || set == nullptr ||
      !set->listView || sender != set->listView.get() || !m_provider) {
    return kPassed;
  }
  OnGridClicked(data);
  return 0;
}

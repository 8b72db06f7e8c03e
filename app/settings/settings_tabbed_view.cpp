#include "app/settings/settings_tabbed_view.h"

#include "app/lobby/lobby_messages.h"
#include "app/settings/settings_tabbed_view_page_base.h"
#include "app/settings/settings_tabbed_view_page_backgrounds.h"
#include "app/settings/settings_tabbed_view_page_betting.h"
#include "app/settings/settings_tabbed_view_page_cards.h"
#include "app/settings/settings_tabbed_view_page_lang_time_zone.h"
#include "app/settings/settings_tabbed_view_page_general.h"
#include "app/settings/settings_tabbed_view_page_media.h"
#include "app/settings/settings_tabbed_view_tab_ctrl_data_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using libvint::CDisplayObject;
using TndRecord::MemberPointer;
using TndRecord::TextOf;

constexpr int32_t kPassed = -1;
constexpr int32_t kGeneralPage = 1;
constexpr int32_t kCardsPage = 2;
constexpr int32_t kBackgroundsPage = 5;
constexpr int32_t kLanguagePage = 6;
constexpr int32_t kBettingPage = 7;
constexpr int32_t kMediaPage = 8;

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

libvint::CLangLocalizer* DefaultLocalizer() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss != nullptr ? boss->GetLocalizer(nullptr) : nullptr;
}

libvint::CDisplayObjectsCreator* EngineCreator() {
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  return boss != nullptr ? boss->GetDisplayObjectsCreator() : nullptr;
}

template <class T>
std::shared_ptr<T> Named(libvint::IStage& stage, const TTndString<char>& name) {
  return std::dynamic_pointer_cast<T>(stage.FindObjectByNameShared(name));
}

void SetShown(const std::shared_ptr<CDisplayObject>& object, bool shown) {
  if (object) object->SetVisible(shown);
}

bool ListHolds(const CTndVariant* list, int32_t value) {
  if (list == nullptr) return false;
  for (const TndVariantPtr& element : TndRecord::Elements(*list)) {
    if (element && element->ToInt32() == value) return true;
  }
  return false;
}

}  // namespace

CSettingsTabbedView::CSettingsTabbedView() : m_localizer(DefaultLocalizer()) {}

CSettingsTabbedView::~CSettingsTabbedView() {
  if (m_tabProvider) m_tabProvider->DetachOwner();
}

void CSettingsTabbedView::SetCreationData(const CTndVariant& data) { m_creationData.DeepCopyFrom(data); }

void CSettingsTabbedView::ReleasePages() {
  m_pages.clear();
  m_currentPageType = -1;
  m_currentEntry = -1;
}

bool CSettingsTabbedView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                 const CTndVariant& definitions) {
  if (!parent || definitions.GetType() != CTndVariant::TYPE_MAP || parent->GetName().empty()) return false;
  auto* object = dynamic_cast<CDisplayObject*>(parent.get());
  if (object == nullptr || parent->GetStage() == nullptr) return false;
  const TTndString<char>& configurationId = TextOf(MemberPointer(object->GetTag(), "configurationId"));
  if (configurationId.empty()) return false;
  m_viewName = parent->GetName();
  m_definitions = definitions;
  if (!ApplyConfiguration(configurationId)) return false;
  m_stage = parent->GetStage();
  return true;
}

bool CSettingsTabbedView::ApplyConfiguration(const TTndString<char>& configurationId) {
  if (configurationId.empty()) return false;
  const CTndVariant* configuration = MemberPointer(m_definitions, configurationId.c_str());
  if (configuration == nullptr || configuration->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* tabs = MemberPointer(*configuration, "tabCtrlConfiguration");
  if (tabs == nullptr) return false;
  auto provider = std::make_shared<CSettingsTabbedViewTabCtrlDataProvider>(*this, EngineCreator());
  if (!provider->Initialize(*tabs, m_definitions)) return false;
  m_tabProvider = std::move(provider);
  const CTndVariant* pages = MemberPointer(*configuration, "supportedPages");
  m_hasSupportedPages = pages != nullptr && pages->GetType() == CTndVariant::TYPE_VECTOR;
  if (m_hasSupportedPages) m_supportedPages.DeepCopyFrom(*pages);
  return OnConfigurationRead(*configuration);
}

CSettingsTabbedView::__SViewDisplayObjectsSet__& CSettingsTabbedView::SetOf(libvint::IStage* stage) {
  std::unique_ptr<__SViewDisplayObjectsSet__>& set = m_sets[stage];
  if (!set) set = std::make_unique<__SViewDisplayObjectsSet__>();
  return *set;
}

void CSettingsTabbedView::SelectDisplayObjects(libvint::IStage* stage, int32_t) {
  if (stage == nullptr) return;
  __SViewDisplayObjectsSet__& set = SetOf(stage);
  m_current = &set;
  // A root not found yet is looked for again at the next show.
  if (set.root) return;
  set.root = Named<CDisplayObject>(*stage, m_viewName);
  if (set.root) FindDisplayObjects(stage, set);
}

void CSettingsTabbedView::FindDisplayObjects(libvint::IStage* stage, __SViewDisplayObjectsSet__& set) {
  set.outerQuad = Named<CDisplayObject>(*stage, m_viewName + "OuterQuad");
  set.closeButton = Named<CDisplayObject>(*stage, m_viewName + "ButtonClose");
  set.tabControl = Named<tndpokerlib::CPromoViewTabControl>(*stage, m_viewName + "TabCtrl");
  set.pageTitle = Named<libvint::CTextField>(*stage, m_viewName + "TextPageTitle");
  set.pagesContainer = Named<CDisplayObject>(*stage, m_viewName + "PagesContainer");
}

void CSettingsTabbedView::BuildPageEntries() {
  if (!m_entries.empty() || !m_hasSupportedPages) return;
  const TndVariantVector& records = TndRecord::Elements(m_supportedPages);
  for (size_t index = 0; index < records.size(); ++index) {
    if (!records[index]) continue;
    const CTndVariant& record = *records[index];
    const CTndVariant* type = MemberPointer(record, "pageType");
    if (type == nullptr || !IsSupportedPageType(type->ToInt32())) continue;
    if (const CTndVariant* filter = MemberPointer(record, "filter")) {
      if (ListHolds(MemberPointer(*filter, "excludedLayoutTypes"), m_layoutType)) continue;
      if (m_tableType != -1 && ListHolds(MemberPointer(*filter, "excludedTableTypes"), m_tableType)) continue;
    }
    __SPageEntry__ entry;
    entry.index = static_cast<int32_t>(index);
    entry.pageType = type->ToInt32();
    entry.titleId = TextOf(MemberPointer(record, "pageTitleLangId"));
    entry.icon = TextOf(MemberPointer(record, "icon"));
    if (const CTndVariant* data = MemberPointer(record, "pageCreationData")) entry.creationData.DeepCopyFrom(*data);
    if (const CTndVariant* messages = MemberPointer(record, "messagesToShow")) {
      for (const TndVariantPtr& id : TndRecord::Elements(*messages)) {
        // A text would make ToUInt32 throw: only numbers name messages.
        if (id && id->IsNumber()) m_messageMap[id->ToUInt32()] = entry.pageType;
      }
    }
    m_entries.push_back(std::move(entry));
  }
}

int32_t CSettingsTabbedView::FindPageEntry(int32_t pageType) const {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].pageType == pageType) return static_cast<int32_t>(i);
  }
  return -1;
}

const CSettingsTabbedView::__SPageEntry__* CSettingsTabbedView::CurrentEntry() const {
  if (m_currentEntry < 0 || m_currentEntry >= static_cast<int32_t>(m_entries.size())) return nullptr;
  return &m_entries[static_cast<size_t>(m_currentEntry)];
}

int32_t CSettingsTabbedView::GetCurrentPageType() const { return m_currentPageType; }

CSettingsTabbedViewPageBase* CSettingsTabbedView::GetPage(int32_t pageType) const {
  const auto found = m_pages.find(pageType);
  return found == m_pages.end() ? nullptr : found->second.get();
}

std::shared_ptr<CSettingsTabbedViewPageBase> CSettingsTabbedView::CreatePage(const __SPageEntry__& entry) {
  std::shared_ptr<CSettingsTabbedViewPageBase> page;
  if (entry.pageType == kGeneralPage) page = std::make_shared<CSettingsTabbedViewPageGeneral>();
  if (entry.pageType == kMediaPage) page = std::make_shared<CSettingsTabbedViewPageMedia>();
  if (entry.pageType == kBettingPage) page = std::make_shared<CSettingsTabbedViewPageBetting>();
  if (entry.pageType == kCardsPage) page = std::make_shared<CSettingsTabbedViewPageCards>();
  if (entry.pageType == kBackgroundsPage) page = std::make_shared<CSettingsTabbedViewPageBackgrounds>();
  if (entry.pageType == kLanguagePage) page = std::make_shared<CSettingsTabbedViewPageLangTimeZone>();
  if (!page || m_current == nullptr) return nullptr;
  const std::shared_ptr<CDisplayObject>& parent =
      m_current->pagesContainer ? m_current->pagesContainer : m_current->root;
  page->SetCreationData(entry.creationData);
  page->SetLayoutType(m_layoutType);
  if (!page->Create(parent, m_definitions)) return nullptr;
  return page;
}

bool CSettingsTabbedView::SelectPage(int32_t pageType, bool moveTabSelection) {
  const __SPageEntry__* current = CurrentEntry();
  if (current != nullptr && current->pageType == pageType) return false;
  const int32_t position = FindPageEntry(pageType);
  std::shared_ptr<CSettingsTabbedViewPageBase> page;
  if (const auto made = m_pages.find(pageType); made != m_pages.end()) page = made->second;
  if (!page && position >= 0) {
    page = CreatePage(m_entries[static_cast<size_t>(position)]);
    if (page) m_pages[pageType] = page;
  }
  CSettingsTabbedViewPageBase* shown = GetPage(m_currentPageType);
  if (!page) {
    if (shown != nullptr) shown->Show(false);
    m_currentPageType = -1;
    m_currentEntry = -1;
    m_rememberedPageType = -1;
    UpdatePageTitle(position >= 0 ? &m_entries[static_cast<size_t>(position)] : nullptr);
    return false;
  }
  if (shown != nullptr) shown->Show(false);
  m_currentEntry = position;
  m_currentPageType = pageType;
  m_rememberedPageType = pageType;
  page->Show(true);
  UpdatePageTitle(CurrentEntry());
  if (moveTabSelection && m_current != nullptr && m_current->tabControl) m_current->tabControl->SetSelection(position);
  return true;
}

void CSettingsTabbedView::UpdatePageTitle(const __SPageEntry__* entry) {
  if (m_current == nullptr || !m_current->pageTitle) return;
  TTndString<char> title;
  if (entry != nullptr && m_localizer != nullptr && !entry->titleId.empty()) {
    title = m_localizer->GetText(entry->titleId, false);
  }
  m_current->pageTitle->SetText(title);
}

int32_t CSettingsTabbedView::PageTypeToOpen() const {
  if (m_requestedPageType != -1) return m_requestedPageType;
  const TTndString<char>& showPage = TextOf(MemberPointer(m_creationData, "showPage"));
  if (showPage == "backgrounds") return kBackgroundsPage;
  if (showPage == "cards") return kCardsPage;
  if (m_rememberedPageType != -1) return m_rememberedPageType;
  return m_entries.empty() ? -1 : m_entries.front().pageType;
}

void CSettingsTabbedView::AttachTabs(int32_t orientation) {
  if (!m_tabProvider || m_current == nullptr || !m_current->tabControl) return;
  m_tabProvider->SetOrientation(orientation);
  m_current->tabControl->SetDataProvider(m_tabProvider);
}

bool CSettingsTabbedView::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  if (!show) {
    HideLocked();
    PostFromStage(tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN);
    return true;
  }
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    const int32_t orientation = DeviceOrientation();
    SelectDisplayObjects(m_stage, orientation);
    BuildPageEntries();
    const int32_t pageType = PageTypeToOpen();
    AttachTabs(orientation);
    SelectPage(pageType, true);
    if (m_current != nullptr) {
      SetShown(m_current->pagesContainer, true);
      SetShown(m_current->root, true);
    }
    m_shown = true;
  }
  PostFromStage(tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_SHOWN);
  return true;
}

void CSettingsTabbedView::HideLocked() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (m_current != nullptr && m_current->tabControl) m_current->tabControl->SetDataProvider(nullptr);
  if (CSettingsTabbedViewPageBase* page = GetPage(m_currentPageType)) page->Show(false);
  m_currentPageType = -1;
  m_currentEntry = -1;
  m_requestedPageType = -1;
  m_entries.clear();
  m_messageMap.clear();
  m_creationData = CTndVariant();
  if (m_current != nullptr) {
    SetShown(m_current->pagesContainer, false);
    SetShown(m_current->root, false);
  }
  m_shown = false;
}

void CSettingsTabbedView::PostFromStage(uint32_t id) const {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, CTndVariant());
}

void CSettingsTabbedView::ShowPage(int32_t pageType) {
  BuildPageEntries();
  if (FindPageEntry(pageType) < 0) return;
  if (m_shown) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    SelectPage(pageType, true);
    return;
  }
  m_requestedPageType = pageType;
  Show(true);
}

void CSettingsTabbedView::Close(bool) { Show(false); }

void CSettingsTabbedView::SetOrientation(int32_t orientation, int32_t extra) {
  for (const auto& [type, page] : m_pages) page->SetOrientation(orientation, extra);
  if (!m_shown || m_current == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (m_current->tabControl) {
    m_savedTabSelection = m_current->tabControl->GetSelection();
    m_current->tabControl->SetDataProvider(nullptr);
  }
  SetShown(m_current->root, false);
}

void CSettingsTabbedView::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown && m_stage != nullptr) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    SelectDisplayObjects(m_stage, orientation);
    UpdatePageTitle(CurrentEntry());
    AttachTabs(orientation);
    if (m_current != nullptr) {
      if (m_current->tabControl && m_savedTabSelection >= 0) m_current->tabControl->SetSelection(m_savedTabSelection);
      SetShown(m_current->root, true);
      SetShown(m_current->pagesContainer, true);
    }
  }
  for (const auto& [type, page] : m_pages) page->Resize(orientation, stage);
}

std::shared_ptr<libvint::IDisplayObject> CSettingsTabbedView::GetRootObject() {
  if (m_current == nullptr) return nullptr;
  return m_current->root;
}

int32_t CSettingsTabbedView::OfferToPages(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  for (const auto& [type, page] : m_pages) {
    if (page->OnMessage(sender, id, data) == 0) return 0;
  }
  return kPassed;
}

int32_t CSettingsTabbedView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_shown && m_current != nullptr && sender != nullptr) {
    const bool closer = sender == m_current->closeButton.get() || sender == m_current->outerQuad.get();
    if (id == kTalmirWmLButtonUp && closer) {
      Close(true);
      return 0;
    }
    if (id == libvint::CListView::kMessageItemSelected && sender == m_current->tabControl.get()) {
      const CTndVariant* selection = MemberPointer(data, "selection");
      const int32_t position = selection != nullptr ? selection->ToInt32() : -1;
      if (position >= 0 && position < static_cast<int32_t>(m_entries.size())) {
        const tndpokerlib::CTndStageLock lock(m_stage);
        SelectPage(m_entries[static_cast<size_t>(position)].pageType, false);
      }
      return 0;
    }
  }
  if (m_shown && m_current != nullptr && sender == nullptr && id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    UpdatePageTitle(CurrentEntry());
  }
  int32_t result = kPassed;
  if (m_stage != nullptr) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (const auto mapped = m_messageMap.find(id); mapped != m_messageMap.end()) ShowPage(mapped->second);
    result = OfferToPages(sender, id, data);
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    if (m_shown) Close(false);
    m_rememberedPageType = -1;
  }
  return result;
}

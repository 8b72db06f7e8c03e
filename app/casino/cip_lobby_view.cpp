#include "app/casino/cip_lobby_view.h"

#include <algorithm>
#include <utility>

#include "app/casino/cip_game_icon_loader.h"
#include "app/casino/cip_lobby_view_generic_games_page.h"
#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/tree_lock.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/ipage_switch.h"
#include "libvint/widgets/ipage_switch_adapter.h"
#include "libvint/widgets/page_switch.h"
#include "libvint/widgets/pager_strip.h"
#include "platform/window_messages.h"
#include "tndpokerlib/casino/ipoker_cip_service.h"
#include "tndpokerlib/lobby/generic_pager_strip_data_provider.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr int32_t kLandscape = 2;
constexpr uint32_t kButtonUp = 514;

// An integer, or a numeric text; false for anything else.
bool ReadInt(const CTndVariant* value, int32_t& out) {
  if (value == nullptr || !TndRecord::IsConvertible(*value)) return false;
  if (value->GetType() == CTndVariant::TYPE_STRING) {
    const TTndString<char> text = Text(*value);
    if (text.empty() || text.find_first_not_of("0123456789") != TTndString<char>::npos || text.size() > 9) return false;
  }
  out = value->ToInt32();
  return true;
}

TTndString<char> Upper(TTndString<char> text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

// The strip's entries: one per page record, the title in capitals.
class CCIPLobbyView::CPagerDataProvider : public tndpokerlib::CTndGenericPagerStripDataProvider {
 public:
  explicit CPagerDataProvider(CCIPLobbyView* view) : m_view(view) {}
  int32_t GetCount() override { return m_view == nullptr ? 0 : static_cast<int32_t>(m_view->m_records.size()); }
  bool GetItemText(int32_t index, TTndString<char>& out) override {
    if (m_view == nullptr || index < 0 || index >= GetCount()) return false;
    const SPageRecord& record = m_view->m_records[static_cast<size_t>(index)];
    out = record.menuTitleLangId.empty() || !m_view->m_services.text
              ? TTndString<char>()
              : Upper(m_view->m_services.text(record.menuTitleLangId));
    return true;
  }
  bool GetItemImage(int32_t index, TTndString<char>& out) override {
    if (m_view == nullptr || index < 0 || index >= GetCount()) return false;
    out = m_view->m_records[static_cast<size_t>(index)].menuIconId;
    return !out.empty();
  }
  void Detach() { m_view = nullptr; }

 protected:
  // The entries are the view's records: every one has a tab, its text and
  // image from the hooks above.
  const CTndVariant* Item(int32_t index) const override {
    if (m_view == nullptr || index < 0 || index >= static_cast<int32_t>(m_view->m_records.size())) return nullptr;
    return &m_tab;
  }

 private:
  CCIPLobbyView* m_view;
  CTndVariant m_tab{TndVariantMap{}};
};

class CCIPLobbyView::CPageSwitchAdapter : public libvint::IPageSwitchAdapter {
 public:
  explicit CPageSwitchAdapter(CCIPLobbyView* view) : m_view(view) {}
  int32_t GetPageCount() override { return m_view == nullptr ? 0 : m_view->PageCount(); }
  std::shared_ptr<libvint::CDisplayObject> GetPage(int32_t index) override {
    return m_view == nullptr ? nullptr : m_view->GetPage(index);
  }
  void OnPageHidden(int32_t index, const std::shared_ptr<libvint::CDisplayObject>&) override {
    if (m_view != nullptr) m_view->OnPageHidden(index);
  }
  void Detach() { m_view = nullptr; }

 private:
  CCIPLobbyView* m_view;
};

CCIPLobbyView::CCIPLobbyView() : CCIPLobbyView(TndMakeCIPLobbyServices()) {}

CCIPLobbyView::CCIPLobbyView(SCIPLobbyServices services) : m_services(std::move(services)) {
  if (m_services.casino) m_casino = m_services.casino();
}

CCIPLobbyView::~CCIPLobbyView() {
  if (m_pager) m_pager->Detach();
  if (m_adapter) m_adapter->Detach();
  libvint::CDisplayObject* stage = StageObject();
  if (stage == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  for (auto& [owner, layout] : m_layouts) {
    if (layout.strip != nullptr) {
      layout.strip->SetDataProvider(nullptr);
      if (layout.stripListener) layout.strip->RemoveEventListener(layout.stripListener);
    }
    if (layout.pageSwitch != nullptr) layout.pageSwitch->SetAdapter(nullptr);
  }
  m_pages.clear();
}

libvint::CDisplayObject* CCIPLobbyView::StageObject() const {
  if (m_stage == nullptr || m_stageAlive.expired()) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject());
}

bool CCIPLobbyView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) {
  if (!parent || !IsMap(definitions) || m_stage != nullptr || m_casino == nullptr) return false;
  m_parentName = parent->GetName();
  if (m_parentName.empty()) return false;
  m_prefix = Text(Member(m_creationData, "pageContainerDefPrefix"));
  if (m_prefix.empty()) return false;
  TTndString<char> stripName = Text(Member(m_creationData, "pagerStripDataProviderSuffix"));
  if (stripName.empty()) stripName = kDefaultPagerStrip;
  auto pager = std::make_shared<CPagerDataProvider>(this);
  if (!pager->LoadItems(definitions, stripName)) return false;
  libvint::IStage* stage = parent->GetStage();
  auto* stageObject = stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  if (stageObject == nullptr) return false;
  m_pager = std::move(pager);
  const CTndVariant& section = Member(definitions, Text(Member(m_creationData, "pagesSetupDataSectionId")).c_str());
  m_supportedCategories = Member(section, "supportedCategories");
  m_definition = definitions;
  m_stage = stage;
  m_stageAlive = stageObject->weak_from_this();
  m_adapter = std::make_shared<CPageSwitchAdapter>(this);
  return true;
}

void CCIPLobbyView::Setup(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  if (const auto found = m_layouts.find(stage); found != m_layouts.end()) {
    m_layout = &found->second;
    return;
  }
  m_layout = nullptr;
  const TTndString<char> name = m_prefix + (orientation == kLandscape ? "Landscape" : "Portrait");
  const CTndVariant& definition = Member(m_definition, name.c_str());
  if (!IsMap(definition) || definition.Count() == 0) return;
  auto* container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_parentName));
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  libvint::CDisplayObjectsCreator* creator = boss == nullptr ? nullptr : boss->GetDisplayObjectsCreator();
  if (container == nullptr || creator == nullptr) return;
  SLayout layout;
  layout.root = creator->CreateFromDefinition(definition);
  if (!layout.root) return;
  if (m_rootName.empty()) m_rootName = layout.root->GetName();
  layout.root->SetVisible(false);
  container->AddChild(layout.root, true);
  const auto under = [&](const char* suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByNameUnder(m_rootName + suffix, layout.root.get()));
  };
  layout.strip = dynamic_cast<libvint::CPagerStrip*>(under("PagesSelector"));
  layout.pageSwitch = dynamic_cast<libvint::CPageSwitch*>(under("PageSwitch"));
  layout.closeButton = under("ButtonClose");
  if (layout.strip != nullptr) {
    layout.stripListener = libvint::CEventListener::Create(
        "listview_selected_item_clicked", [this](libvint::IEvent* event) { OnPagerStripItemClicked(event); });
    layout.strip->AddEventListener(layout.stripListener);
  }
  m_layout = &(m_layouts[stage] = std::move(layout));
}

void CCIPLobbyView::BuildPageRecords() {
  if (!m_records.empty()) return;
  m_linkCount = 0;
  std::vector<TTndString<char>> categories;
  if (m_casino != nullptr) m_casino->GetCategories(categories);
  const TndVariantVector* entries =
      m_supportedCategories.GetType() == CTndVariant::TYPE_VECTOR ? &m_supportedCategories.GetVector() : nullptr;
  if (entries == nullptr) return;
  for (size_t index = 0; index < entries->size(); ++index) {
    if (!(*entries)[index]) continue;
    const CTndVariant& entry = *(*entries)[index];
    if (const CTndVariant* filter = MemberPointer(entry, "availabilityFilter")) {
      if (m_services.filtersPass && !m_services.filtersPass(*filter)) continue;
    }
    SPageRecord record;
    if (!ReadInt(MemberPointer(entry, "pageType"), record.pageType)) continue;
    record.category = Text(Member(entry, "category"));
    record.linkId = Text(Member(entry, "linkId"));
    if (record.pageType == kGamesPage) {
      if (record.category.empty() ||
          std::find(categories.begin(), categories.end(), record.category) == categories.end())
        continue;
    } else if (record.pageType == kLinkPage) {
      if (record.linkId.empty()) continue;
      ++m_linkCount;
    } else {
      continue;
    }
    record.index = static_cast<int32_t>(index);
    record.menuTitleLangId = Text(Member(entry, "menuTitleLangId"));
    record.menuIconId = Text(Member(entry, "menuIconId"));
    record.pageCreationData = Member(entry, "pageCreationData");
    m_records.push_back(std::move(record));
  }
}

int32_t CCIPLobbyView::PageCount() const { return static_cast<int32_t>(m_records.size()) - m_linkCount; }

bool CCIPLobbyView::Show(bool show) {
  libvint::CDisplayObject* stage = StageObject();
  if (show == m_shown || stage == nullptr) return false;
  const libvint::CTreeLock lock(*stage);
  if (show) {
    const int32_t orientation = libvint::CDevice::GetInstance()->GetOrientation();
    Setup(m_stage, orientation);
    BuildPageRecords();
    // Nothing to show: the view stays hidden and says nothing.
    if (m_records.empty()) return false;
    if (m_layout != nullptr && m_layout->strip != nullptr) {
      if (!m_pager->SetOrientation(orientation)) m_pager->NotifyDataSetChanged();
      m_layout->strip->SetDataProvider(m_pager);
      m_layout->strip->SetSelection(0);
      m_layout->strip->SetVisible(m_pager->GetCount() > 1);
    }
    if (m_layout != nullptr && m_layout->pageSwitch != nullptr) m_layout->pageSwitch->SetAdapter(m_adapter);
    SelectPage(0);
  }
  if (m_layout != nullptr && m_layout->root) m_layout->root->SetVisible(show);
  if (!show) {
    if (m_layout != nullptr && m_layout->strip != nullptr) {
      m_layout->strip->SetDataProvider(nullptr);
      m_layout->strip->SetVisible(false);
    }
    if (m_layout != nullptr && m_layout->pageSwitch != nullptr) m_layout->pageSwitch->SetAdapter(nullptr);
    m_currentPage = -1;
    HideAllPages();
    if (libvint::CAssetsManager* assets = libvint::TndFindAssetsManager()) {
      assets->RemoveGroupResourcesByName(CCIPGameIconLoader::kAssetGroup, true);
    }
  }
  m_shown = show;
  Post(show ? tndpokerlib::VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_SHOWN
            : tndpokerlib::VRM_TNDPOKERLIB_CASINO_LOBBY_VIEW_HIDDEN);
  return true;
}

void CCIPLobbyView::SelectPage(int32_t index) {
  if ((!m_shown && m_currentPage != -1) || index < 0 || index >= static_cast<int32_t>(m_records.size())) return;
  if (m_layout == nullptr) return;
  if (m_layout->pageSwitch != nullptr) {
    m_layout->pageSwitch->SetCurrentPage(index);
    // A switch already on that page reports no change.
    if (m_layout->pageSwitch->GetCurrentPage() == index) m_currentPage = index;
  }
  if (m_layout->strip != nullptr) m_layout->strip->SetSelection(index);
}

void CCIPLobbyView::HideAllPages() {
  for (auto& [type, pages] : m_pages) {
    for (SCachedPage& cached : pages) {
      if (cached.page) cached.page->Show(false);
      cached.boundIndex = -1;
    }
  }
}

void CCIPLobbyView::SetOrientation(int32_t orientation, int32_t extra) {
  m_changingOrientation = true;
  for (auto& [type, pages] : m_pages) {
    for (SCachedPage& cached : pages) {
      if (cached.page) cached.page->SetOrientation(orientation, extra);
    }
  }
  libvint::CDisplayObject* stage = StageObject();
  if (!m_shown || stage == nullptr || m_layout == nullptr) return;
  const libvint::CTreeLock lock(*stage);
  if (m_layout->root) m_layout->root->SetVisible(false);
  if (m_layout->strip != nullptr) m_layout->strip->SetDataProvider(nullptr);
  if (m_layout->pageSwitch != nullptr) m_layout->pageSwitch->SetAdapter(nullptr);
}

void CCIPLobbyView::Resize(int32_t orientation, libvint::IStage* stage) {
  auto* object = stage == nullptr ? nullptr : dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject());
  if (object == nullptr) {
    m_changingOrientation = false;
    return;
  }
  m_stage = stage;
  m_stageAlive = object->weak_from_this();
  if (m_shown) {
    const libvint::CTreeLock lock(*object);
    Setup(stage, orientation);
    if (m_layout != nullptr) {
      if (m_layout->strip != nullptr) {
        m_pager->SetOrientation(orientation);
        m_layout->strip->SetDataProvider(m_pager);
        m_layout->strip->SetVisible(m_pager->GetCount() > 1);
      }
      if (m_layout->pageSwitch != nullptr) m_layout->pageSwitch->SetAdapter(m_adapter);
      const int32_t current = m_currentPage;
      m_currentPage = -1;
      if (current != -1) SelectPage(current);
      if (m_layout->root) m_layout->root->SetVisible(true);
    }
  }
  for (auto& [type, pages] : m_pages) {
    for (SCachedPage& cached : pages) {
      if (cached.page) cached.page->Resize(orientation, stage);
    }
  }
  m_changingOrientation = false;
}

std::shared_ptr<libvint::IDisplayObject> CCIPLobbyView::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

libvint::CPagerStrip* CCIPLobbyView::GetPagerStrip() const { return m_layout != nullptr ? m_layout->strip : nullptr; }

std::shared_ptr<CCIPLobbyViewGenericGamesPage> CCIPLobbyView::CreatePage(const SPageRecord& record) {
  if (record.pageType != kGamesPage || m_layout == nullptr) return nullptr;
  auto page = std::make_shared<CCIPLobbyViewGenericGamesPage>(m_services);
  page->SetPageData(record.pageCreationData);
  std::shared_ptr<libvint::IDisplayObject> parent;
  if (m_layout->pageSwitch != nullptr) {
    parent = std::dynamic_pointer_cast<libvint::IDisplayObject>(m_layout->pageSwitch->shared_from_this());
  } else {
    parent = m_layout->root;
  }
  return page->Create(parent, m_definition) ? page : nullptr;
}

std::shared_ptr<libvint::CDisplayObject> CCIPLobbyView::GetPage(int32_t index) {
  if (index < 0 || index >= PageCount()) return nullptr;
  const SPageRecord& record = m_records[static_cast<size_t>(index)];
  std::vector<SCachedPage>& pages = m_pages[record.pageType];
  SCachedPage* chosen = nullptr;
  for (SCachedPage& cached : pages) {
    if (cached.boundIndex == index) chosen = &cached;
  }
  for (SCachedPage& cached : pages) {
    if (chosen == nullptr && m_currentPage != -1 && cached.boundIndex != m_currentPage) chosen = &cached;
  }
  for (SCachedPage& cached : pages) {
    if (chosen == nullptr && cached.boundIndex == -1) chosen = &cached;
  }
  if (chosen == nullptr) {
    auto page = CreatePage(record);
    if (!page) return nullptr;
    pages.push_back({std::move(page), -1});
    chosen = &pages.back();
  }
  // A page moving to another index shows that index's category.
  if (chosen->boundIndex != index && chosen->page->IsShown()) chosen->page->Show(false);
  chosen->boundIndex = index;
  CTndVariant showData;
  showData.SetKey("gamesCategory", record.category.c_str());
  chosen->page->SetPageShowData(showData);
  chosen->page->Show(true);
  const std::shared_ptr<libvint::IDisplayObject> root = chosen->page->GetRootObject();
  return std::dynamic_pointer_cast<libvint::CDisplayObject>(root);
}

void CCIPLobbyView::OnPageHidden(int32_t index) {
  if (m_changingOrientation || index < 0 || index >= static_cast<int32_t>(m_records.size())) return;
  for (SCachedPage& cached : m_pages[m_records[static_cast<size_t>(index)].pageType]) {
    if (cached.boundIndex == index && cached.page) cached.page->Show(false);
  }
}

CCIPLobbyViewGenericGamesPage* CCIPLobbyView::GetBoundPage(int32_t index) const {
  for (const auto& [type, pages] : m_pages) {
    for (const SCachedPage& cached : pages) {
      if (cached.boundIndex == index) return cached.page.get();
    }
  }
  return nullptr;
}

int32_t CCIPLobbyView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  libvint::CDisplayObject* stage = StageObject();
  if (m_shown && stage != nullptr && m_layout != nullptr && sender != nullptr && sender->GetStage() == m_stage) {
    if (id == libvint::CListView::kMessageSelectedItemClicked && m_layout->strip != nullptr &&
        sender == static_cast<libvint::IDisplayObject*>(m_layout->strip)) {
      int32_t selection = -1;
      const libvint::CTreeLock lock(*stage);
      // A selection outside the entries is ignored.
      if (!ReadInt(MemberPointer(data, "selection"), selection) || selection < 0 ||
          selection >= static_cast<int32_t>(m_records.size())) {
        return 0;
      }
      if (m_records[static_cast<size_t>(selection)].pageType == kLinkPage) {
        m_layout->strip->SetSelection(m_currentPage);
      } else {
        SelectPage(selection);
      }
      return 0;
    }
    if (id == libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED && m_layout->pageSwitch != nullptr &&
        sender == static_cast<libvint::IDisplayObject*>(m_layout->pageSwitch)) {
      const libvint::CTreeLock lock(*stage);
      int32_t page = -1;
      if (ReadInt(&data, page)) m_currentPage = page;
      if (m_layout->strip != nullptr) m_layout->strip->SetSelection(m_currentPage);
      return 0;
    }
    if (id == kButtonUp && m_layout->closeButton != nullptr &&
        sender == static_cast<libvint::IDisplayObject*>(m_layout->closeButton)) {
      // The container hides the view on this message.
      Post(GM_TNDPOKER_CASINO_LOBBY_VIEW_STEP);
      return 0;
    }
  }
  for (auto& [type, pages] : m_pages) {
    for (SCachedPage& cached : pages) {
      if (cached.page && cached.page->OnMessage(sender, id, data) == 0) return 0;
    }
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    if (m_layout != nullptr && m_layout->pageSwitch != nullptr && stage != nullptr) {
      const libvint::CTreeLock lock(*stage);
      m_layout->pageSwitch->SetAdapter(nullptr);
    }
    m_records.clear();
  }
  return -1;
}

void CCIPLobbyView::OnPagerStripItemClicked(libvint::IEvent* event) {
  if (event == nullptr || event->GetData() == nullptr || m_layout == nullptr) return;
  const auto* data = static_cast<const CTndVariant*>(event->GetData());
  int32_t selection = -1;
  if (!ReadInt(MemberPointer(*data, "selection"), selection) || selection < 0 ||
      selection >= static_cast<int32_t>(m_records.size())) {
    return;
  }
  const SPageRecord& record = m_records[static_cast<size_t>(selection)];
  if (record.pageType != kLinkPage) return;
  if (m_services.openLink) m_services.openLink(record.linkId);
  if (m_layout->strip != nullptr) m_layout->strip->SetSelection(m_currentPage);
}

void CCIPLobbyView::Post(uint32_t id) {
  if (libvint::CDisplayObject* stage = StageObject()) stage->PostMessage(id, CTndVariant());
}

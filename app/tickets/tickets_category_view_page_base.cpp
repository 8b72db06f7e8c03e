#include "app/tickets/tickets_category_view_page_base.h"

#include <algorithm>
#include <cstdlib>

#include "app/tickets/ticket_details_view_factories.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_messages.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

using Text = TTndString<char>;

// A payload member as an integer: numbers truncated, truth values 0 or 1,
// texts by their leading digits, anything else 0.
int64_t IntegerOf(const CTndVariant* value) {
  if (value == nullptr) return 0;
  if (value->GetType() == CTndVariant::TYPE_STRING) return std::atoll(TndRecord::Text(*value).c_str());
  return TndRecord::IsNumberOrBool(*value) ? value->ToInt64() : 0;
}

}  // namespace

CTicketsCategoryViewPageBase::CTicketsCategoryViewPageBase(const STalmirSelectorServices& services,
                                                           int32_t categoryType)
    : m_services(services), m_categoryType(categoryType) {}

CTicketsCategoryViewPageBase::~CTicketsCategoryViewPageBase() {
  m_details.reset();
  if (!m_provider) return;
  // The display tree outlives the page: no list keeps asking a provider whose page went.
  for (auto& [stage, set] : m_sets) {
    const tndpokerlib::CTndStageLock lock(stage);
    if (set.listView != nullptr && set.listView->GetDataProvider() == m_provider)
      set.listView->SetDataProvider(nullptr);
  }
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_provider->Detach();
}

libvint::IDisplayObject* CTicketsCategoryViewPageBase::GetPageObject() {
  return m_current != nullptr ? m_current->root.get() : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTicketsCategoryViewPageBase::GetRootObject() {
  return m_current != nullptr ? m_current->root : nullptr;
}

bool CTicketsCategoryViewPageBase::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                          const CTndVariant& definitions) {
  if (!parent || !TndRecord::IsMap(definitions) || m_stage != nullptr || !HasRequiredTables()) return false;
  m_containerName = parent->GetName();
  if (m_containerName.empty()) return false;
  if (NeedsTags()) {
    m_inclusiveTags = TndRecord::ListMember(m_pageData, "ticketsInclusiveTags");
    m_exclusiveTags = TndRecord::ListMember(m_pageData, "ticketsExclusiveTags");
    if (m_inclusiveTags.empty() && m_exclusiveTags.empty()) return false;
  }
  m_prefix = TndRecord::TextMember(m_pageData, "pageContainerDefPrefix");
  if (m_prefix.empty()) return false;
  const CTndVariant* providerPrefix = TndRecord::MemberPointer(m_pageData, "ticketsListDataProviderPrefix");
  if (providerPrefix == nullptr) return false;
  m_provider = MakeProvider();
  if (!m_provider || !m_provider->LoadDefinition(definitions, TndRecord::Text(*providerPrefix))) {
    m_provider.reset();
    return false;
  }
  m_filterItems = TndRecord::ListMember(m_pageData, "ticketsFilterItems");
  m_definitions = &definitions;
  m_stage = parent->GetStage();
  return m_stage != nullptr;
}

void CTicketsCategoryViewPageBase::CreateStageObjects(libvint::IStage* stage, int32_t orientation) {
  if (stage == nullptr) return;
  const auto found = m_sets.find(stage);
  if (found != m_sets.end()) {
    m_current = &found->second;
    return;
  }
  m_current = nullptr;
  const Text entry = m_prefix + (orientation == kLandscape ? "Landscape" : "Portrait");
  const CTndVariant* definition =
      m_definitions != nullptr ? TndRecord::MemberPointer(*m_definitions, entry.c_str()) : nullptr;
  if (definition == nullptr || !TndRecord::IsMap(*definition) || definition->Count() == 0) return;
  libvint::CDisplayObject* container = m_pagesContainer;
  if (container == nullptr)
    container = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_containerName));
  libvint::CDisplayObjectsCreator* creator = m_services.creator;
  if (container == nullptr || creator == nullptr) return;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*definition);
  if (!root) return;
  if (m_rootName.empty()) m_rootName = root->GetName();
  root->SetVisible(false);
  container->AddChild(root, true);
  SDisplayObjectsSet& set = m_sets[stage];
  set.root = root;
  set.closeButton = dynamic_cast<libvint::CDisplayObject*>(
      stage->FindObjectByNameUnder(m_rootName + "ButtonCloseExpandedView", root.get()));
  set.listView =
      dynamic_cast<libvint::CListView*>(stage->FindObjectByNameUnder(m_rootName + "TicketsListView", root.get()));
  set.noTicketsText =
      dynamic_cast<libvint::CTextField*>(stage->FindObjectByNameUnder(m_rootName + "TextNoTickets", root.get()));
  m_current = &set;
}

bool CTicketsCategoryViewPageBase::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (show) {
      const int32_t orientation = m_services.Orientation();
      CreateStageObjects(m_stage, orientation);
      RebuildStacks();
      OnShowing(orientation);
      if (m_current != nullptr && m_current->listView != nullptr) m_current->listView->SetDataProvider(m_provider);
    }
    if (m_current != nullptr) m_current->root->SetVisible(show);
    m_shown = show;
    if (!show) {
      if (m_details) m_details->Show(false);
      if (m_current != nullptr && m_current->listView != nullptr) m_current->listView->SetDataProvider(nullptr);
      m_expanded = false;
      if (m_current != nullptr && m_current->closeButton != nullptr) m_current->closeButton->SetVisible(false);
    }
  }
  PostToStage(show ? ShownMessage() : HiddenMessage(), CTndVariant());
  return true;
}

void CTicketsCategoryViewPageBase::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_details) m_details->SetOrientation(orientation, extra);
  if (!m_shown || m_current == nullptr) return;
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_current->root->SetVisible(false);
  // Detached, the list drops the rows it recycled for the other orientation.
  if (m_current->listView != nullptr) m_current->listView->SetDataProvider(nullptr);
}

void CTicketsCategoryViewPageBase::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown && stage != nullptr) {
    const tndpokerlib::CTndStageLock lock(stage);
    CreateStageObjects(stage, orientation);
    if (m_current != nullptr) {
      LockStacks();
      const bool empty = DisplayedStackCount() == 0;
      UnlockStacks();
      if (m_current->noTicketsText != nullptr) m_current->noTicketsText->SetVisible(empty);
      if (m_current->listView != nullptr) {
        m_provider->SetOrientation(orientation);
        m_current->listView->SetDataProvider(m_provider);
      }
      if (m_current->closeButton != nullptr) m_current->closeButton->SetVisible(m_expanded);
      m_current->root->SetVisible(true);
      if (m_details) m_details->SetParentObject(m_current->root.get());
    }
  }
  if (m_details) m_details->Resize(orientation, stage);
}

int32_t CTicketsCategoryViewPageBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_details && m_details->OnMessage(sender, id, data) == 0) return 0;
  if (!m_shown || m_stage == nullptr || m_current == nullptr) return -1;
  if (sender != nullptr) {
    if (id == libvint::CListView::kMessageSelectedItemClicked) return sender == m_current->listView ? OnTap(data) : -1;
    if (id == platform::kMsgLeftButtonUp) {
      if (m_current->closeButton == nullptr || sender != m_current->closeButton) return -1;
      OnCloseButton();
      return 0;
    }
    return -1;
  }
  if (id == TicketsChangedMessage()) {
    RebuildStacks();
    return -1;
  }
  if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) OnLanguageLoaded();
  return -1;
}

void CTicketsCategoryViewPageBase::OnLanguageLoaded() { m_provider->NotifyDataSetChanged(); }

void CTicketsCategoryViewPageBase::OnCloseButton() {
  const tndpokerlib::CTndStageLock lock(m_stage);
  RebuildStacks();
  if (m_current->closeButton != nullptr) m_current->closeButton->SetVisible(false);
}

int32_t CTicketsCategoryViewPageBase::OnTap(const CTndVariant& data) {
  const std::shared_ptr<libvint::CDisplayObject> item = m_current->listView->GetSelectedItemView();
  if (!item) return -1;
  const int64_t x = IntegerOf(TndRecord::MemberPointer(data, "x"));
  const CTndVariant* selectionValue = TndRecord::MemberPointer(data, "selection");
  if (selectionValue == nullptr) return 0;
  const int64_t selection = IntegerOf(selectionValue);
  if (selection < 0) return 0;
  const tndpokerlib::CTndStageLock lock(m_stage);
  // The stack index counts GetItemsPerRow cards per row, as the provider fills
  // them; only the cards the row has can be hit.
  const int32_t perRow = m_provider->GetItemsPerRow();
  const int32_t cards = std::min(perRow, item->GetNumChildren());
  libvint::IDisplayObject* stageObject = &m_stage->GetStageObject();
  int32_t hit = -1;
  for (int32_t i = 0; i < cards && hit < 0; ++i) {
    const std::shared_ptr<libvint::IDisplayObject> card = item->GetChildAt(i);
    if (!card) continue;
    libvint::SRect bounds;
    card->GetBounds(stageObject, bounds);
    if (bounds.left <= x && x <= bounds.right) hit = i;
  }
  if (hit < 0) return 0;
  LockStacks();
  const int64_t index = selection * perRow + hit;
  if (index >= static_cast<int64_t>(DisplayedStackCount())) {
    UnlockStacks();
    return 0;
  }
  TapStack(static_cast<size_t>(index));
  return 0;
}

bool CTicketsCategoryViewPageBase::ShowTicketDetails(uint64_t ticketId) {
  if (ticketId == 0) return false;
  libvint::CDisplayObject* root = m_current != nullptr ? m_current->root.get() : nullptr;
  if (!m_details) {
    m_details = TalmirGetTicketDetailsViewFactories().Make(m_categoryType, m_services);
    if (!m_details) return false;
    m_details->SetParentObject(root);
    const std::shared_ptr<libvint::IDisplayObject> container =
        m_stage != nullptr ? m_stage->FindObjectByNameShared(DetailsViewName()) : nullptr;
    if (m_definitions == nullptr || !m_details->Create(container, *m_definitions)) {
      m_details.reset();
      return false;
    }
  }
  m_details->SetParentObject(root);
  m_details->SetTicketId(ticketId);
  m_details->Show(true);
  return true;
}

void CTicketsCategoryViewPageBase::PublishDisplay(bool empty) {
  const tndpokerlib::CTndStageLock lock(m_stage);
  m_expanded = false;
  if (m_current != nullptr && m_current->closeButton != nullptr) m_current->closeButton->SetVisible(false);
  if (m_current != nullptr && m_current->noTicketsText != nullptr) m_current->noTicketsText->SetVisible(empty);
  if (!m_provider->SetOrientation(m_services.Orientation())) m_provider->NotifyDataSetChanged();
}

void CTicketsCategoryViewPageBase::MarkExpanded() {
  m_expanded = true;
  if (m_current != nullptr && m_current->closeButton != nullptr) m_current->closeButton->SetVisible(true);
  m_provider->NotifyDataSetChanged();
}

void CTicketsCategoryViewPageBase::PostToStage(uint32_t id, const CTndVariant& data) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) stage->PostMessage(id, data);
}

void CTicketsCategoryViewPageBase::HideShownDetails() {
  if (m_details && m_details->IsShown()) m_details->Show(false);
}

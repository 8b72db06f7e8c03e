#include "tndpokerlib/promotions/views/generic_missions_promo_view_pages.h"

#include <cstdlib>

#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/widgets/page_switch.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/generic_missions_promo_view_sub_pages.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace tndpokerlib {

namespace {

TTndString<char> StringOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

void SetMargins(libvint::CDisplayObject* object, int32_t left, int32_t top) {
  if (object == nullptr) return;
  object->SetProperty("layout_marginLeft", CTndVariant(left));
  object->SetProperty("layout_marginTop", CTndVariant(top));
}

}  // namespace

int32_t CGenericMissionsPromoViewPages::CPageSwitchAdapter::GetPageCount() {
  return static_cast<int32_t>(m_page->PhaseCount());
}

std::shared_ptr<libvint::CDisplayObject> CGenericMissionsPromoViewPages::CPageSwitchAdapter::GetPage(int32_t index) {
  if (index < 0 || index >= GetPageCount() || m_page->m_pool.size() < 2) return nullptr;
  CGenericMissionsPromoViewPages& page = *m_page;
  int32_t slot = -1;
  for (int32_t i = 0; i < 2 && slot < 0; ++i) {
    if (page.m_poolKeys[i] == index) slot = i;
  }
  for (int32_t i = 0; i < 2 && slot < 0; ++i) {
    if (page.m_currentPhase >= 0 ? page.m_poolKeys[i] != page.m_currentPhase : page.m_poolKeys[i] == -1) slot = i;
  }
  if (slot < 0) return nullptr;
  std::shared_ptr<IGenericMissionsPromoViewDetailsPage>& entry = page.m_pool[slot];
  if (!entry) entry = page.CreateDetailsPage();
  if (!entry) return nullptr;
  page.m_poolKeys[slot] = index;
  entry->SetMission(page.m_missionId, index + 1);
  entry->SetItem(page.m_item);
  entry->Show(true);
  return entry->GetRootObject();
}

void CGenericMissionsPromoViewPages::CPageSwitchAdapter::OnPageHidden(int32_t index,
                                                                      const std::shared_ptr<libvint::CDisplayObject>&) {
  for (size_t i = 0; i < m_page->m_pool.size(); ++i) {
    if (m_page->m_poolKeys[i] == index && m_page->m_pool[i]) m_page->m_pool[i]->Show(false);
  }
}

CGenericMissionsPromoViewPages::CGenericMissionsPromoViewPages(ITndPokerAppDB* store)
    : m_self(std::make_shared<CGenericMissionsPromoViewPages*>(this)), m_store(store) {}

CGenericMissionsPromoViewPages::~CGenericMissionsPromoViewPages() {
  const CTndStageLock lock(m_stage);
  m_self.reset();
  m_tweenA.reset();
  m_tweenB.reset();
  for (auto& [stage, container] : m_containers) {
    if (container->pageSwitch != nullptr) container->pageSwitch->SetAdapter(nullptr);
  }
  m_adapter.reset();
}

bool CGenericMissionsPromoViewPages::Create(IPromotionProviderItem* item,
                                            const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  const CTndVariant* view = TndFindKey(item->GetCustomDefData(), "view");
  if (view == nullptr || view->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* prefix = TndFindKey(*view, "containerDefPrefix");
  const CTndVariant* containerId = TndFindKey(*view, "containerId");
  if (prefix == nullptr || containerId == nullptr) return false;
  m_containerDefPrefix = StringOf(prefix);
  m_containerId = StringOf(containerId);
  m_customData = item->GetCustomDefData();
  if (!TakeParent(item, parent, params)) return false;
  m_item = nullptr;
  SelectItem(item);
  m_missionsTable = FindTable<ITndPokerDBMissionsTable>(m_store, kMissionsTableGuid);
  return true;
}

void CGenericMissionsPromoViewPages::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr) return;
  auto found = m_containers.find(stage);
  if (found == m_containers.end()) {
    m_container = nullptr;
    const CTndVariant* definition =
        TndFindKey(*m_params, (m_containerDefPrefix + (orientation == 2 ? "Landscape" : "Portrait")).c_str());
    if (definition == nullptr || definition->GetType() != CTndVariant::TYPE_MAP || definition->Count() == 0) return;
    auto* parent = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_parentName));
    libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (parent == nullptr || creator == nullptr) return;
    const std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*definition);
    if (!root) return;
    if (m_containerId.empty()) m_containerId = root->GetName();
    root->SetVisible(false);
    parent->AddChild(root, true);
    auto record = std::make_unique<SContainer>();
    record->root = root.get();
    found = m_containers.emplace(stage, std::move(record)).first;
  }
  SContainer& record = *found->second;
  if (record.root == nullptr) {
    record.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_containerId));
  }
  if (record.pageSwitch == nullptr) {
    record.pageSwitch =
        dynamic_cast<libvint::CPageSwitch*>(stage->FindObjectByName(m_containerId + "DetailsPagesSwitch"));
  }
  m_container = &record;
}

bool CGenericMissionsPromoViewPages::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_container == nullptr) return false;
    m_missionRecord = m_missionsTable != nullptr ? m_missionsTable->GetMission(m_missionId) : nullptr;
    ShowCurrentPhase();
    TndSetShown(m_container->root, true);
    m_shown = true;
    return false;
  }
  if (m_container != nullptr) {
    TndSetShown(m_container->root, false);
    ResetSubPages();
    if (m_contextPage && m_contextPage->IsShown()) m_contextPage->Show(false);
  }
  m_shown = false;
  return false;
}

bool CGenericMissionsPromoViewPages::ShowSubPage(int32_t index) {
  const CTndStageLock lock(m_stage);
  if (index < 0 || index >= static_cast<int32_t>(PhaseCount())) return false;
  if (!m_adapter) {
    std::shared_ptr<IGenericMissionsPromoViewDetailsPage> first = CreateDetailsPage();
    if (!first) return false;
    m_adapter = std::make_shared<CPageSwitchAdapter>(this);
    m_pool = {first, nullptr};
    m_poolKeys = {index, -1};
    m_currentSlot = 0;
    m_currentPhase = index;
  }
  libvint::CPageSwitch* pageSwitch = m_container != nullptr ? m_container->pageSwitch : nullptr;
  if (pageSwitch != nullptr) {
    if (pageSwitch->GetAdapter() != m_adapter) pageSwitch->SetAdapter(m_adapter);
    pageSwitch->SetCurrentPage(index);
  }
  if (m_contextPage && m_contextPage->IsShown()) {
    SlideToDetails();
  } else if (pageSwitch != nullptr) {
    pageSwitch->SetVisible(true);
  }
  return false;
}

bool CGenericMissionsPromoViewPages::ShowContextPage() {
  if (!m_contextPage) {
    if (m_container == nullptr) return false;
    const auto& make = TndGetPromotionDetailFactories().missionsContextPage;
    std::shared_ptr<IGenericMissionsPromoViewContextPage> page = make ? make() : nullptr;
    if (!page || !page->Create(m_container->root->shared_from_this(), m_params, m_customData)) return false;
    m_contextPage = page;
    // The slides write pixel margins; the definition's units decide the distance.
    if (std::shared_ptr<libvint::CDisplayObject> root = page->GetRootObject()) {
      m_contextLeftUnit = root->GetLayoutParams()->m_leftMarginUnit;
      m_contextTopUnit = root->GetLayoutParams()->m_topMarginUnit;
    }
  }
  m_contextPage->SetMission(m_missionId);
  m_contextPage->SetItem(m_item);
  const CTndStageLock lock(m_stage);
  const bool detailsShown = m_currentSlot >= 0 && static_cast<size_t>(m_currentSlot) < m_pool.size() &&
                            m_pool[m_currentSlot] && m_pool[m_currentSlot]->IsShown();
  if (detailsShown) {
    SlideToContext();
    return true;
  }
  if (std::shared_ptr<libvint::CDisplayObject> root = m_contextPage->GetRootObject()) {
    root->SetProperty("layout_marginLeft", CTndVariant(0));
    root->SetProperty("layout_marginBottom", CTndVariant(0));
  }
  m_contextPage->Show(true);
  return true;
}

void CGenericMissionsPromoViewPages::SetOrientation(uint32_t) {
  const CTndStageLock lock(m_stage);
  if (m_contextPage) m_contextPage->HideRoot();
  for (const auto& page : m_pool) {
    if (page) page->HideRoot();
  }
  if (!m_shown) return;
  for (std::shared_ptr<libvint::CTween> tween : {m_tweenA, m_tweenB}) {
    if (tween) tween->Finish();
  }
  m_tweenA.reset();
  m_tweenB.reset();
  if (m_container == nullptr) return;
  if (m_container->pageSwitch != nullptr) m_savedSwitchVisible = m_container->pageSwitch->IsVisible();
  m_savedPhase = m_currentPhase;
  ResetSubPages();
  TndSetShown(m_container->root, false);
}

void CGenericMissionsPromoViewPages::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  const CTndStageLock lock(m_stage);
  if (m_shown) BindStage(stage, orientation);
  if (m_contextPage) m_contextPage->SetOrientation(orientation, stage);
  for (const auto& page : m_pool) {
    if (page) page->SetOrientation(orientation, stage);
  }
  if (!m_shown || m_container == nullptr) return;
  if (!IsContextPageShown()) {
    if (m_container->pageSwitch != nullptr) m_container->pageSwitch->SetVisible(m_savedSwitchVisible);
    ShowSubPage(m_savedPhase);
  }
  TndSetShown(m_container->root, true);
}

void CGenericMissionsPromoViewPages::SelectItem(IPromotionProviderItem* item) {
  if (item == m_item) return;
  m_item = item;
  if (item == nullptr) {
    m_missionId = 0;
    return;
  }
  TTndString<char> key;
  item->GetDataKey(key);
  m_missionId = static_cast<uint32_t>(std::atoi(key.c_str()));
  if (!m_shown) return;
  m_missionRecord = m_missionsTable != nullptr ? m_missionsTable->GetMission(m_missionId) : nullptr;
  const CTndStageLock lock(m_stage);
  ResetSubPages();
  ShowCurrentPhase();
}

bool CGenericMissionsPromoViewPages::HasContextPage() { return m_missionRecord && PhaseCount() > 1; }

bool CGenericMissionsPromoViewPages::IsContextPageShown() { return m_contextPage && m_contextPage->IsShown(); }

int32_t CGenericMissionsPromoViewPages::GetSubPageCount() {
  if (IsContextPageShown()) return 1;
  return static_cast<int32_t>(PhaseCount());
}

int32_t CGenericMissionsPromoViewPages::GetProgressIndex() {
  return m_missionRecord ? m_missionRecord->GetCurrentPhase() - 2 : -1;
}

bool CGenericMissionsPromoViewPages::GetProgressLabels(std::vector<TTndString<char>>& out) {
  const int32_t count = GetSubPageCount();
  for (int32_t label = 1; label <= count; ++label) out.push_back(TTndString<char>::Format("%d", label));
  return true;
}

bool CGenericMissionsPromoViewPages::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

std::shared_ptr<IGenericMissionsPromoViewDetailsPage> CGenericMissionsPromoViewPages::CreateDetailsPage() {
  const auto& make = TndGetPromotionDetailFactories().missionsDetailsPage;
  std::shared_ptr<IGenericMissionsPromoViewDetailsPage> page = make ? make() : nullptr;
  if (!page || m_container == nullptr) return nullptr;
  libvint::CDisplayObject* parent = m_container->pageSwitch != nullptr ? m_container->pageSwitch : m_container->root;
  if (!page->Create(parent->shared_from_this(), m_params, m_customData)) return nullptr;
  return page;
}

void CGenericMissionsPromoViewPages::OnSlideOutFinished(const CTndVariant& side) {
  const CTndStageLock lock(m_stage);
  m_tweenA.reset();
  if (!side.ToBool()) {
    if (m_contextPage) m_contextPage->Show(false);
    return;
  }
  if (m_container != nullptr && m_container->pageSwitch != nullptr) {
    m_container->pageSwitch->SetAdapter(nullptr);
    m_container->pageSwitch->SetVisible(false);
  }
  HideDetailsPages();
}

void CGenericMissionsPromoViewPages::OnSlideInStarted(const CTndVariant& side) {
  const CTndStageLock lock(m_stage);
  if (!side.ToBool()) {
    if (m_contextPage) m_contextPage->Show(true);
    return;
  }
  if (m_currentSlot < 0) return;
  if (static_cast<size_t>(m_currentSlot) < m_pool.size() && m_pool[m_currentSlot]) m_pool[m_currentSlot]->Show(true);
  if (m_container != nullptr && m_container->pageSwitch != nullptr) m_container->pageSwitch->SetVisible(true);
}

void CGenericMissionsPromoViewPages::OnSlideInFinished(const CTndVariant& side) {
  const CTndStageLock lock(m_stage);
  m_tweenB.reset();
  const bool details = side.ToBool();
  if (!details && m_container != nullptr && m_container->pageSwitch != nullptr) {
    m_container->pageSwitch->SetVisible(false);
    SetMargins(m_container->pageSwitch, 0, 0);
  }
  TndPostPromotionThroughStage(
      m_stage, details ? VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED : VRM_TNDPOKERLIB_PROMOTIONS_VIEW_STEP_111244,
      CTndVariant());
}

void CGenericMissionsPromoViewPages::ShowCurrentPhase() {
  if (m_contextPage) m_contextPage->Show(false);
  const int32_t phase = m_missionRecord ? m_missionRecord->GetCurrentPhase() : 0;
  if (phase >= 1) ShowSubPage(phase - 1);
}

void CGenericMissionsPromoViewPages::HideDetailsPages() {
  for (const auto& page : m_pool) {
    if (page) page->Show(false);
  }
}

void CGenericMissionsPromoViewPages::ResetSubPages() {
  if (m_container != nullptr && m_container->pageSwitch != nullptr) m_container->pageSwitch->SetAdapter(nullptr);
  HideDetailsPages();
  if (!m_poolKeys.empty()) m_poolKeys = {-1, -1};
  m_currentPhase = -1;
}

int32_t CGenericMissionsPromoViewPages::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (m_contextPage && m_contextPage->OnMessage(sender, id, data) == 0) return 0;
  for (const auto& page : m_pool) {
    if (page && page->OnMessage(sender, id, data) == 0) return 0;
  }
  if (!m_shown || sender == nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_MISSIONS_SELECTION) {
    const CTndVariant* selection = TndFindKey(data, "selection");
    if (selection == nullptr) return 0;
    ShowSubPage(selection->GetType() == CTndVariant::TYPE_STRING ? std::atoi(selection->GetStringRef().c_str())
                                                                 : selection->ToInt32());
    return 0;
  }
  if (id != libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED || m_container == nullptr ||
      m_container->pageSwitch == nullptr || sender != static_cast<libvint::IDisplayObject*>(m_container->pageSwitch)) {
    return -1;
  }
  const CTndStageLock lock(m_stage);
  const int32_t index = data.ToInt32();
  m_currentPhase = index;
  for (size_t i = 0; i < m_pool.size(); ++i) {
    const bool selected = m_poolKeys[i] == index;
    if (selected) m_currentSlot = static_cast<int32_t>(i);
    if (m_pool[i]) m_pool[i]->Show(selected);
  }
  TndPostPromotionThroughStage(m_stage, VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED, CTndVariant());
  return -1;
}

uint32_t CGenericMissionsPromoViewPages::PhaseCount() const {
  return m_missionRecord ? m_missionRecord->GetPhaseCount() : 0;
}

int32_t CGenericMissionsPromoViewPages::SlideDistance(libvint::CDisplayObject& root, int32_t marginUnit,
                                                      bool horizontal) const {
  return TndSlideDistance(m_stage, root, marginUnit, horizontal);
}

libvint::CTween::TCallback CGenericMissionsPromoViewPages::Handler(TSlideHandler handler) {
  std::weak_ptr<CGenericMissionsPromoViewPages*> alive = m_self;
  libvint::IStage* stage = m_stage;
  // The juggler may still run a tween's callback while the page goes away:
  // the page is reached only under the stage lock its destructor takes.
  return [alive, stage, handler](const CTndVariant& side) {
    const CTndStageLock lock(stage);
    if (const auto self = alive.lock()) ((*self)->*handler)(side);
  };
}

std::shared_ptr<libvint::CTween> CGenericMissionsPromoViewPages::MakeTween(libvint::CDisplayObject* target) {
  return std::make_shared<libvint::CTween>(target->shared_from_this(), m_slideDurationMs, m_transition);
}

void CGenericMissionsPromoViewPages::StartTweens() {
  libvint::IWindow* window = m_stage->GetWindow();
  libvint::IJuggler* juggler = window != nullptr ? window->GetJuggler() : nullptr;
  if (juggler == nullptr) return;
  juggler->Add(m_tweenA);
  juggler->Add(m_tweenB);
}

void CGenericMissionsPromoViewPages::SlideToDetails() {
  std::shared_ptr<libvint::CDisplayObject> context = m_contextPage->GetRootObject();
  libvint::CPageSwitch* pageSwitch = m_container != nullptr ? m_container->pageSwitch : nullptr;
  if (!context || pageSwitch == nullptr) return;
  SetMargins(context.get(), 0, 0);
  const int32_t distance = SlideDistance(*context, m_contextLeftUnit, true);
  m_tweenA = MakeTween(context.get());
  m_tweenA->Animate("layout_marginLeft", CTndVariant(-distance));
  m_tweenA->SetOnComplete(Handler(&CGenericMissionsPromoViewPages::OnSlideOutFinished), CTndVariant(false));
  SetMargins(pageSwitch, distance, 0);
  m_tweenB = MakeTween(pageSwitch);
  m_tweenB->Animate("layout_marginLeft", CTndVariant(0));
  m_tweenB->SetOnStart(Handler(&CGenericMissionsPromoViewPages::OnSlideInStarted), CTndVariant(true));
  m_tweenB->SetOnComplete(Handler(&CGenericMissionsPromoViewPages::OnSlideInFinished), CTndVariant(true));
  StartTweens();
}

void CGenericMissionsPromoViewPages::SlideToContext() {
  std::shared_ptr<libvint::CDisplayObject> context = m_contextPage->GetRootObject();
  libvint::CPageSwitch* pageSwitch = m_container != nullptr ? m_container->pageSwitch : nullptr;
  if (!context || pageSwitch == nullptr) return;
  const int32_t distance = SlideDistance(*context, m_contextTopUnit, false);
  SetMargins(context.get(), 0, -distance);
  m_tweenB = MakeTween(context.get());
  m_tweenB->Animate("layout_marginTop", CTndVariant(0));
  m_tweenB->SetOnStart(Handler(&CGenericMissionsPromoViewPages::OnSlideInStarted), CTndVariant(false));
  m_tweenB->SetOnComplete(Handler(&CGenericMissionsPromoViewPages::OnSlideInFinished), CTndVariant(false));
  SetMargins(pageSwitch, 0, 0);
  m_tweenA = MakeTween(pageSwitch);
  m_tweenA->Animate("layout_marginTop", CTndVariant(distance));
  m_tweenA->SetOnComplete(Handler(&CGenericMissionsPromoViewPages::OnSlideOutFinished), CTndVariant(true));
  StartTweens();
}

}  // namespace tndpokerlib

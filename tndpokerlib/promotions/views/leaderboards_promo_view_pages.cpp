#include "tndpokerlib/promotions/views/leaderboards_promo_view_pages.h"

#include <cstdlib>

#include "libvint/core/device.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/widgets/page_switch.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/leaderboards_promo_view_sub_pages.h"
#include "tndpokerlib/promotions/views/promotion_view_factories.h"

namespace tndpokerlib {

namespace {

void SetMargins(libvint::CDisplayObject* object, int32_t left, int32_t top) {
  if (object == nullptr) return;
  object->SetProperty("layout_marginLeft", CTndVariant(left));
  object->SetProperty("layout_marginTop", CTndVariant(top));
}

int32_t SelectionOf(const CTndVariant& selection) {
  if (selection.GetType() == CTndVariant::TYPE_STRING) return std::atoi(selection.GetStringRef().c_str());
  return selection.ToInt32();
}

}  // namespace

int32_t CLeaderboardsPromoViewPages::CPageSwitchAdapter::GetPageCount() { return m_page->LeaderboardCount(); }

std::shared_ptr<libvint::CDisplayObject> CLeaderboardsPromoViewPages::CPageSwitchAdapter::GetPage(int32_t index) {
  CLeaderboardsPromoViewPages& page = *m_page;
  if (index < 0 || index >= GetPageCount() || page.m_pool.size() < 2) return nullptr;
  int32_t entry = -1;
  for (int32_t i = 0; i < 2 && entry < 0; ++i) {
    if (page.m_poolLeaderboards[i] == index) entry = i;
  }
  for (int32_t i = 0; i < 2 && entry < 0 && page.m_currentLeaderboard >= 0; ++i) {
    if (page.m_poolLeaderboards[i] != page.m_currentLeaderboard) entry = i;
  }
  // Nothing to recycle: never the page on screen when there is one.
  if (entry < 0) entry = page.m_currentEntry == 0 ? 1 : 0;
  std::shared_ptr<ILeaderboardsPromoViewDetailsPage>& details = page.m_pool[entry];
  if (!details) details = page.CreateDetailsPage();
  if (!details) return nullptr;
  page.m_poolLeaderboards[entry] = index;
  STndPokerDBLeaderboardRecord record;
  page.m_contextPage->GetLeaderboard(index, record);
  details->SetLeaderboardId(record.id);
  details->Show(true);
  return details->GetRootObject();
}

void CLeaderboardsPromoViewPages::CPageSwitchAdapter::OnPageHidden(int32_t index,
                                                                   const std::shared_ptr<libvint::CDisplayObject>&) {
  for (size_t i = 0; i < m_page->m_pool.size(); ++i) {
    if (m_page->m_poolLeaderboards[i] == index && m_page->m_pool[i]) m_page->m_pool[i]->Show(false);
  }
}

CLeaderboardsPromoViewPages::CLeaderboardsPromoViewPages()
    : m_self(std::make_shared<CLeaderboardsPromoViewPages*>(this)) {}

CLeaderboardsPromoViewPages::~CLeaderboardsPromoViewPages() {
  const CTndStageLock lock(m_stage);
  m_self.reset();
  m_tweenOut.reset();
  m_tweenIn.reset();
  for (auto& [stage, view] : m_views) {
    if (view->pageSwitch != nullptr) view->pageSwitch->SetAdapter(nullptr);
  }
  m_adapter.reset();
}

bool CLeaderboardsPromoViewPages::Create(IPromotionProviderItem* item,
                                         const std::shared_ptr<libvint::IDisplayObject>& parent,
                                         const CTndVariant* params) {
  if (!parent || params == nullptr || item == nullptr || m_stage != nullptr || parent->GetName().empty()) return false;
  const CTndVariant* view = TndFindKey(item->GetCustomDefData(), "view");
  const CTndVariant* prefix = view != nullptr ? TndFindKey(*view, "containerDefPrefix") : nullptr;
  if (prefix == nullptr || prefix->GetType() != CTndVariant::TYPE_STRING) return false;
  if (!TakeParent(item, parent, params)) return false;
  m_containerDefPrefix = prefix->GetStringRef();
  m_customData = item->GetCustomDefData();
  m_item = item;
  return true;
}

void CLeaderboardsPromoViewPages::BindStage(libvint::IStage* stage, uint32_t orientation) {
  m_view = nullptr;
  if (stage == nullptr) return;
  auto found = m_views.find(stage);
  if (found == m_views.end()) {
    const std::shared_ptr<libvint::CDisplayObject> root =
        TndBuildPageRoot(stage, m_parentName, *m_params, m_containerDefPrefix, orientation);
    if (!root) return;
    if (m_rootName.empty()) m_rootName = root->GetName();
    auto view = std::make_unique<SStageView>();
    view->root = root.get();
    found = m_views.emplace(stage, std::move(view)).first;
  }
  SStageView& view = *found->second;
  if (view.root == nullptr) view.root = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(m_rootName));
  if (view.pageSwitch == nullptr) {
    view.pageSwitch = dynamic_cast<libvint::CPageSwitch*>(stage->FindObjectByName(m_rootName + "DetailsPagesSwitch"));
  }
  m_view = &view;
}

bool CLeaderboardsPromoViewPages::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_view == nullptr) return false;
    if (!m_contextPage) {
      if (!CreateContextPage()) return false;
      m_contextPage->Show(true);
    }
    libvint::CPageSwitch* pageSwitch = PageSwitch();
    if (m_restoreContext) {
      if (pageSwitch != nullptr) pageSwitch->SetVisible(false);
      m_contextPage->Show(true);
    } else {
      if (pageSwitch != nullptr) pageSwitch->SetVisible(true);
      ShowSubPage(m_currentLeaderboard);
    }
  } else {
    m_restoreContext = IsContextPageShown();
    if (m_restoreContext) m_contextPage->Show(false);
    if (PageSwitch() != nullptr) PageSwitch()->SetAdapter(nullptr);
  }
  if (m_view != nullptr && m_view->root != nullptr) m_view->root->SetVisible(show);
  m_shown = show;
  return false;
}

bool CLeaderboardsPromoViewPages::ShowSubPage(int32_t index) {
  if (!m_contextPage) return false;
  const CTndStageLock lock(m_stage);
  if (index < 0 || index >= LeaderboardCount()) return false;
  if (!m_adapter) {
    std::shared_ptr<ILeaderboardsPromoViewDetailsPage> first = CreateDetailsPage();
    if (!first) return false;
    m_adapter = std::make_shared<CPageSwitchAdapter>(this);
    m_pool = {first, nullptr};
    m_poolLeaderboards = {index, -1};
    m_currentEntry = 0;
    m_currentLeaderboard = index;
  }
  if (m_currentLeaderboard < 0) m_currentLeaderboard = index;
  if (libvint::CPageSwitch* pageSwitch = PageSwitch()) {
    if (pageSwitch->GetAdapter() != m_adapter) pageSwitch->SetAdapter(m_adapter);
    pageSwitch->SetCurrentPage(index);
  }
  if (m_contextPage->IsShown()) SlideToDetails();
  return true;
}

bool CLeaderboardsPromoViewPages::ShowContextPage() {
  if (!m_contextPage && !CreateContextPage()) return false;
  const CTndStageLock lock(m_stage);
  if (IsCurrentDetailsShown()) {
    SlideToContext();
    return true;
  }
  ResetContextPageLayout();
  m_contextPage->Show(true);
  return true;
}

void CLeaderboardsPromoViewPages::SetOrientation(uint32_t) {
  const CTndStageLock lock(m_stage);
  // A running slide ends first, so the visibility kept below is the one it
  // leaves behind.
  if (m_shown) {
    for (const std::shared_ptr<libvint::CTween>& tween : {m_tweenOut, m_tweenIn}) {
      if (tween) tween->Finish();
    }
    m_tweenOut.reset();
    m_tweenIn.reset();
  }
  m_savedDetailsVisible.assign(m_pool.size(), false);
  for (size_t i = 0; i < m_pool.size(); ++i) m_savedDetailsVisible[i] = m_pool[i] && m_pool[i]->IsShown();
  if (m_contextPage) m_contextPage->HideRoot();
  for (const auto& page : m_pool) {
    if (page) page->HideRoot();
  }
  if (!m_shown || m_view == nullptr) return;
  if (libvint::CPageSwitch* pageSwitch = PageSwitch()) {
    m_savedSwitchVisible = pageSwitch->IsVisible();
    pageSwitch->SetAdapter(nullptr);
  }
  if (m_view->root != nullptr) m_view->root->SetVisible(false);
}

void CLeaderboardsPromoViewPages::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  const CTndStageLock lock(m_stage);
  BindStage(stage, orientation);
  if (m_contextPage) m_contextPage->SetOrientation(orientation, stage);
  for (const auto& page : m_pool) {
    if (page) page->SetOrientation(orientation, stage);
  }
  if (!m_shown || m_view == nullptr) return;
  for (size_t i = 0; i < m_pool.size() && i < m_savedDetailsVisible.size(); ++i) {
    if (m_pool[i]) m_pool[i]->Show(m_savedDetailsVisible[i]);
  }
  // A hidden page switch stays empty: paging it would show a details page
  // under the list.
  libvint::CPageSwitch* pageSwitch = PageSwitch();
  if (pageSwitch != nullptr) pageSwitch->SetVisible(m_savedSwitchVisible);
  if (pageSwitch != nullptr && m_savedSwitchVisible) {
    pageSwitch->SetAdapter(m_adapter);
    if (m_adapter && m_currentLeaderboard >= 0) pageSwitch->SetCurrentPage(m_currentLeaderboard);
  }
  if (m_view->root != nullptr) m_view->root->SetVisible(true);
}

bool CLeaderboardsPromoViewPages::IsContextPageShown() { return m_contextPage && m_contextPage->IsShown(); }

int32_t CLeaderboardsPromoViewPages::GetSubPageCount() {
  if (IsContextPageShown()) return 1;
  return m_adapter ? m_adapter->GetPageCount() : 0;
}

bool CLeaderboardsPromoViewPages::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

std::shared_ptr<ILeaderboardsPromoViewDetailsPage> CLeaderboardsPromoViewPages::CreateDetailsPage() {
  const auto& make = TndGetPromotionDetailFactories().leaderboardsDetailsPage;
  std::shared_ptr<ILeaderboardsPromoViewDetailsPage> page = make ? make() : nullptr;
  if (!page || m_view == nullptr) return nullptr;
  libvint::CDisplayObject* parent = m_view->pageSwitch != nullptr ? m_view->pageSwitch : m_view->root;
  if (parent == nullptr || !page->Create(parent->shared_from_this(), m_params, m_customData)) return nullptr;
  return page;
}

void CLeaderboardsPromoViewPages::ResetContextPageLayout() {
  std::shared_ptr<libvint::CDisplayObject> root = m_contextPage ? m_contextPage->GetRootObject() : nullptr;
  if (!root) return;
  root->SetProperty("layout_marginLeft", CTndVariant(0));
  root->SetProperty("layout_marginBottom", CTndVariant(0));
}

void CLeaderboardsPromoViewPages::OnSlideOutFinished(const CTndVariant& details) {
  const CTndStageLock lock(m_stage);
  m_tweenOut.reset();
  if (!details.ToBool()) {
    if (m_contextPage) m_contextPage->Show(false);
    return;
  }
  if (m_currentEntry < 0) return;
  if (static_cast<size_t>(m_currentEntry) < m_pool.size() && m_pool[m_currentEntry])
    m_pool[m_currentEntry]->Show(false);
  if (libvint::CPageSwitch* pageSwitch = PageSwitch()) {
    pageSwitch->SetAdapter(nullptr);
    pageSwitch->SetVisible(false);
  }
}

void CLeaderboardsPromoViewPages::OnSlideInStarted(const CTndVariant& details) {
  const CTndStageLock lock(m_stage);
  if (!details.ToBool()) {
    if (m_contextPage) m_contextPage->Show(true);
    return;
  }
  if (m_currentEntry < 0) return;
  if (static_cast<size_t>(m_currentEntry) < m_pool.size() && m_pool[m_currentEntry]) m_pool[m_currentEntry]->Show(true);
  if (PageSwitch() != nullptr) PageSwitch()->SetVisible(true);
}

void CLeaderboardsPromoViewPages::OnSlideInFinished(const CTndVariant& details) {
  const CTndStageLock lock(m_stage);
  m_tweenIn.reset();
  const bool toDetails = details.ToBool();
  if (!toDetails && PageSwitch() != nullptr) {
    PageSwitch()->SetVisible(false);
    SetMargins(PageSwitch(), 0, 0);
  }
  TndPostPromotionThroughStage(
      m_stage, toDetails ? VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED : VRM_TNDPOKERLIB_PROMOTIONS_VIEW_STEP_111244,
      CTndVariant());
}

int32_t CLeaderboardsPromoViewPages::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_contextPage && m_contextPage->OnMessage(sender, id, data) == 0) return 0;
  for (const auto& page : m_pool) {
    if (page && page->OnMessage(sender, id, data) == 0) return 0;
  }
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    const CTndStageLock lock(m_stage);
    ResetContextPageLayout();
    m_restoreContext = true;
    m_currentLeaderboard = -1;
    return -1;
  }
  if (!m_shown || m_view == nullptr || sender == nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_LEADERBOARD_SELECTION) {
    const CTndVariant* selection = TndFindKey(data, "selection");
    if (selection != nullptr) ShowSubPage(SelectionOf(*selection));
    return 0;
  }
  if (id != libvint::VRM_LIBVINT_PAGESWITCH_PAGE_SELECTED || PageSwitch() == nullptr ||
      sender != static_cast<libvint::IDisplayObject*>(PageSwitch())) {
    return -1;
  }
  const CTndStageLock lock(m_stage);
  const int32_t index = data.ToInt32();
  m_currentLeaderboard = index;
  for (size_t i = 0; i < m_pool.size(); ++i) {
    const bool selected = m_poolLeaderboards[i] == index;
    if (selected) m_currentEntry = static_cast<int32_t>(i);
    if (m_pool[i]) m_pool[i]->Show(selected);
  }
  TndPostPromotionThroughStage(m_stage, VRM_TNDPOKERLIB_PROMOTIONS_PAGE_CHANGED, CTndVariant());
  return -1;
}

int32_t CLeaderboardsPromoViewPages::LeaderboardCount() const {
  return m_contextPage ? m_contextPage->GetLeaderboardCount() : 0;
}

bool CLeaderboardsPromoViewPages::CreateContextPage() {
  if (m_view == nullptr || m_view->root == nullptr) return false;
  const auto& make = TndGetPromotionDetailFactories().leaderboardsContextPage;
  std::shared_ptr<ILeaderboardsPromoViewContextPage> page = make ? make() : nullptr;
  if (!page || !page->Create(m_view->root->shared_from_this(), m_params, m_customData)) return false;
  m_contextPage = page;
  // The slides write pixel margins; the definition's units decide the distance.
  if (std::shared_ptr<libvint::CDisplayObject> root = page->GetRootObject()) {
    m_contextLeftUnit = root->GetLayoutParams()->m_leftMarginUnit;
    m_contextTopUnit = root->GetLayoutParams()->m_topMarginUnit;
  }
  return true;
}

bool CLeaderboardsPromoViewPages::IsCurrentDetailsShown() const {
  return m_currentEntry >= 0 && static_cast<size_t>(m_currentEntry) < m_pool.size() && m_pool[m_currentEntry] &&
         m_pool[m_currentEntry]->IsShown();
}

libvint::CTween::TCallback CLeaderboardsPromoViewPages::Handler(TSlideHandler handler) {
  std::weak_ptr<CLeaderboardsPromoViewPages*> alive = m_self;
  libvint::IStage* stage = m_stage;
  // The juggler may still run a tween's callback while the page goes away:
  // the page is reached only under the stage lock its destructor takes.
  return [alive, stage, handler](const CTndVariant& details) {
    const CTndStageLock lock(stage);
    if (const auto self = alive.lock()) ((*self)->*handler)(details);
  };
}

std::shared_ptr<libvint::CTween> CLeaderboardsPromoViewPages::MakeTween(libvint::CDisplayObject* target) {
  return std::make_shared<libvint::CTween>(target->shared_from_this(), m_slideDurationMs, m_slideEasing);
}

void CLeaderboardsPromoViewPages::StartTweens() {
  libvint::IWindow* window = m_stage->GetWindow();
  libvint::IJuggler* juggler = window != nullptr ? window->GetJuggler() : nullptr;
  if (juggler == nullptr) return;
  juggler->Add(m_tweenOut);
  juggler->Add(m_tweenIn);
}

void CLeaderboardsPromoViewPages::SlideToDetails() {
  std::shared_ptr<libvint::CDisplayObject> context = m_contextPage->GetRootObject();
  libvint::CPageSwitch* pageSwitch = PageSwitch();
  if (!context || pageSwitch == nullptr) return;
  SetMargins(context.get(), 0, 0);
  const int32_t distance = TndSlideDistance(m_stage, *context, m_contextLeftUnit, true);
  m_tweenOut = MakeTween(context.get());
  m_tweenOut->Animate("layout_marginLeft", CTndVariant(-distance));
  m_tweenOut->SetOnComplete(Handler(&CLeaderboardsPromoViewPages::OnSlideOutFinished), CTndVariant(false));
  SetMargins(pageSwitch, distance, 0);
  m_tweenIn = MakeTween(pageSwitch);
  m_tweenIn->Animate("layout_marginLeft", CTndVariant(0));
  m_tweenIn->SetOnStart(Handler(&CLeaderboardsPromoViewPages::OnSlideInStarted), CTndVariant(true));
  m_tweenIn->SetOnComplete(Handler(&CLeaderboardsPromoViewPages::OnSlideInFinished), CTndVariant(true));
  StartTweens();
}

void CLeaderboardsPromoViewPages::SlideToContext() {
  std::shared_ptr<libvint::CDisplayObject> context = m_contextPage->GetRootObject();
  libvint::CPageSwitch* pageSwitch = PageSwitch();
  if (!context || pageSwitch == nullptr) return;
  const int32_t distance = TndSlideDistance(m_stage, *context, m_contextTopUnit, false);
  SetMargins(pageSwitch, 0, 0);
  m_tweenOut = MakeTween(pageSwitch);
  m_tweenOut->Animate("layout_marginTop", CTndVariant(distance));
  m_tweenOut->SetOnComplete(Handler(&CLeaderboardsPromoViewPages::OnSlideOutFinished), CTndVariant(true));
  SetMargins(context.get(), 0, -distance);
  m_tweenIn = MakeTween(context.get());
  m_tweenIn->Animate("layout_marginTop", CTndVariant(0));
  m_tweenIn->SetOnStart(Handler(&CLeaderboardsPromoViewPages::OnSlideInStarted), CTndVariant(false));
  m_tweenIn->SetOnComplete(Handler(&CLeaderboardsPromoViewPages::OnSlideInFinished), CTndVariant(false));
  StartTweens();
}

}  // namespace tndpokerlib

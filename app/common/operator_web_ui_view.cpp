#include "app/common/operator_web_ui_view.h"

#include "app/common/app_message_ids.h"
#include "app/common/operator_web_ui_page.h"
#include "app/common/view_root.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/tree_lock.h"
#include "tndpokerlib/poker_message_ids.h"

COperatorWebUIView::COperatorWebUIView() = default;

COperatorWebUIView::~COperatorWebUIView() {
  Detach();
  if (m_page) m_page->CloseBrowser();
}

bool COperatorWebUIView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                const CTndVariant& definitions) {
  std::shared_ptr<libvint::CDisplayObject> root = TalmirFindOrBuildViewRoot(parent, definitions, kRootName, m_creator);
  if (!root) return false;
  const std::lock_guard lock(m_mutex);
  m_shown = false;
  m_navigationBarShown = true;
  m_loginMode = kOrdinaryPage;
  return Attach(root);
}

bool COperatorWebUIView::Attach(const std::shared_ptr<libvint::CDisplayObject>& root) {
  auto page = std::dynamic_pointer_cast<COperatorWebUIPage>(TalmirFindInViewShared(root, kPageName));
  if (!page) return false;
  Detach();
  m_root = root;
  m_page = page;
  m_root->SetVisible(m_shown);
  if (libvint::CDisplayObject* bar = TalmirFindInView(m_root, kNavigationBarName))
    bar->SetVisible(m_navigationBarShown);
  const std::weak_ptr<COperatorWebUIView> self = weak_from_this();
  m_closeRequestListener =
      libvint::CEventListener::Create(tndpokerlib::kWebViewCloseRequested, [self](libvint::IEvent* event) {
        if (const auto view = self.lock()) view->OnPageClosing(event);
      });
  m_titleListener = libvint::CEventListener::Create(tndpokerlib::kWebViewTitleChanged, [self](libvint::IEvent* event) {
    if (const auto view = self.lock()) view->OnPageTitle(event);
  });
  m_page->AddEventListener(m_closeRequestListener);
  m_page->AddEventListener(m_titleListener);
  m_closeButton.Bind(m_root, kCloseButtonName, [self] {
    if (const auto view = self.lock()) view->Show(false);
  });
  return true;
}

void COperatorWebUIView::Detach() {
  if (m_page) {
    m_page->RemoveEventListener(m_closeRequestListener);
    m_page->RemoveEventListener(m_titleListener);
  }
  m_closeRequestListener.reset();
  m_titleListener.reset();
  m_closeButton.Unbind();
}

// The page asked to close (main thread): the view takes the closing over,
// so the browser stays for the next show.
void COperatorWebUIView::OnPageClosing(libvint::IEvent* event) {
  event->StopImmediatePropagation();
  std::shared_ptr<libvint::CDisplayObject> root = std::dynamic_pointer_cast<libvint::CDisplayObject>(GetRootObject());
  if (!root) return;
  {
    const libvint::CTreeLock treeLock(*root);
    Show(false);
  }
  root->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_OPERATOR_WEB_UI_CLOSED, CTndVariant());
}

void COperatorWebUIView::OnPageTitle(libvint::IEvent* event) {
  DispatchEventWith(tndpokerlib::kWebViewTitleChanged, false, event->GetData());
}

bool COperatorWebUIView::IsShown() {
  const std::lock_guard lock(m_mutex);
  return m_shown;
}

bool COperatorWebUIView::Show(bool show) {
  std::shared_ptr<libvint::CDisplayObject> root;
  {
    const std::lock_guard lock(m_mutex);
    if (!m_root || m_shown == show) return false;
    m_shown = show;
    root = m_root;
    root->SetVisible(show);
    if (show) {
      // A login page that handed its ticket over hid itself: shown again, it
      // asks for the next login.
      m_page->SetVisible(true);
      m_page->SetEnabled(true);
      TalmirOpenWebPage(root, *m_page);
    }
  }
  root->PostMessage(show ? GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_SHOWN : GM_TNDPOKER_OPERATOR_WEB_UI_VIEW_HIDDEN,
                    CTndVariant());
  return true;
}

void COperatorWebUIView::SetOrientation(int32_t, int32_t) {}

void COperatorWebUIView::Resize(int32_t, libvint::IStage* stage) {
  std::shared_ptr<libvint::CDisplayObject> root = TalmirFindViewRootOnStage(stage, kRootName);
  if (!root) return;
  const std::lock_guard lock(m_mutex);
  if (root == m_root || !Attach(root)) return;
  if (m_shown) TalmirOpenWebPage(m_root, *m_page);
}

std::shared_ptr<libvint::IDisplayObject> COperatorWebUIView::GetRootObject() {
  const std::lock_guard lock(m_mutex);
  return m_root;
}

std::shared_ptr<COperatorWebUIPage> COperatorWebUIView::Page() {
  const std::lock_guard lock(m_mutex);
  return m_page;
}

void COperatorWebUIView::SetLoginMode(int32_t mode) {
  std::shared_ptr<COperatorWebUIPage> page;
  {
    const std::lock_guard lock(m_mutex);
    m_loginMode = mode == kLoginPage ? kLoginPage : kOrdinaryPage;
    page = m_page;
  }
  if (page) page->SetLoginMode(mode == kLoginPage);
}

int32_t COperatorWebUIView::GetLoginMode() {
  const std::lock_guard lock(m_mutex);
  return m_loginMode;
}

void COperatorWebUIView::SetUrl(const TTndString<char>& url) {
  if (const auto page = Page()) page->LoadUrl(url);
}

TTndString<char> COperatorWebUIView::GetCurrentUrl() {
  const auto page = Page();
  return page ? page->GetCurrentUrl() : TTndString<char>();
}

void COperatorWebUIView::SetTitle(const TTndString<char>& title) {
  const std::lock_guard lock(m_mutex);
  TalmirSetViewText(m_root, kTitleName, title);
}

void COperatorWebUIView::ShowNavigationBar(bool show) {
  const std::lock_guard lock(m_mutex);
  m_navigationBarShown = show;
  libvint::CDisplayObject* bar = TalmirFindInView(m_root, kNavigationBarName);
  if (bar == nullptr) return;
  bar->SetVisible(show);
  m_root->RequestLayout();
}

bool COperatorWebUIView::IsNavigationBarShown() {
  const std::lock_guard lock(m_mutex);
  return m_navigationBarShown;
}

void COperatorWebUIView::ClearSession() {
  if (const auto page = Page()) page->ClearSession();
}

bool COperatorWebUIView::SendMessageToPage(uint32_t id, const CTndVariant& payload) {
  const auto page = Page();
  return page && page->SendMessageToPage(id, payload);
}

int32_t COperatorWebUIView::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return 1; }

void COperatorWebUIView::CloseByOutsideTouch() { Show(false); }

bool COperatorWebUIView::ContainsObject(libvint::IDisplayObject* object) {
  const std::lock_guard lock(m_mutex);
  return TalmirViewContains(m_root, object);
}

#include "app/common/rg_intervention_web_view.h"

#include "app/common/view_root.h"
#include "browser/poker_web_view.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/tree_lock.h"

CRGInterventionWebView::CRGInterventionWebView() = default;

CRGInterventionWebView::~CRGInterventionWebView() {
  Detach();
  if (m_page) m_page->CloseBrowser();
}

bool CRGInterventionWebView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                    const CTndVariant& definitions) {
  std::shared_ptr<libvint::CDisplayObject> root = TalmirFindOrBuildViewRoot(parent, definitions, kRootName, m_creator);
  if (!root) return false;
  const std::lock_guard lock(m_mutex);
  m_shown = false;
  return Attach(root);
}

bool CRGInterventionWebView::Attach(const std::shared_ptr<libvint::CDisplayObject>& root) {
  auto page = std::dynamic_pointer_cast<tndpokerlib::CPokerWebView>(TalmirFindInViewShared(root, kPageName));
  if (!page) return false;
  Detach();
  m_root = root;
  m_page = page;
  m_root->SetVisible(m_shown);
  const std::weak_ptr<CRGInterventionWebView> self = weak_from_this();
  m_closeRequestListener =
      libvint::CEventListener::Create(tndpokerlib::kWebViewCloseRequested, [self](libvint::IEvent* event) {
        if (const auto view = self.lock()) view->OnPageClosing(event);
      });
  m_page->AddEventListener(m_closeRequestListener);
  m_closeButton.Bind(m_root, kCloseButtonName, [self] {
    if (const auto view = self.lock()) view->Show(false);
  });
  return true;
}

void CRGInterventionWebView::Detach() {
  if (m_page) m_page->RemoveEventListener(m_closeRequestListener);
  m_closeRequestListener.reset();
  m_closeButton.Unbind();
}

void CRGInterventionWebView::OnPageClosing(libvint::IEvent* event) {
  event->StopImmediatePropagation();
  auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(GetRootObject());
  if (!root) return;
  const libvint::CTreeLock treeLock(*root);
  Show(false);
}

bool CRGInterventionWebView::IsShown() {
  const std::lock_guard lock(m_mutex);
  return m_shown;
}

bool CRGInterventionWebView::Show(bool show) {
  const std::lock_guard lock(m_mutex);
  if (!m_root || m_shown == show) return false;
  m_shown = show;
  m_root->SetVisible(show);
  if (!show) return true;
  m_page->LoadUrl(m_url);
  TalmirOpenWebPage(m_root, *m_page);
  return true;
}

void CRGInterventionWebView::SetOrientation(int32_t, int32_t) {}

void CRGInterventionWebView::Resize(int32_t, libvint::IStage* stage) {
  std::shared_ptr<libvint::CDisplayObject> root = TalmirFindViewRootOnStage(stage, kRootName);
  if (!root) return;
  const std::lock_guard lock(m_mutex);
  if (root == m_root || !Attach(root)) return;
  if (m_shown) TalmirOpenWebPage(m_root, *m_page);
}

std::shared_ptr<libvint::IDisplayObject> CRGInterventionWebView::GetRootObject() {
  const std::lock_guard lock(m_mutex);
  return m_root;
}

void CRGInterventionWebView::SetUrl(const TTndString<char>& url) {
  const std::lock_guard lock(m_mutex);
  m_url = url;
}

void CRGInterventionWebView::SetUrl(const CTndVariant& payload) {
  CTndVariant* url = nullptr;
  const bool isText = payload.TryGet("url", &url) && url->GetType() == CTndVariant::TYPE_STRING;
  SetUrl(isText ? url->GetStringRef() : TTndString<char>());
}

TTndString<char> CRGInterventionWebView::GetUrl() {
  const std::lock_guard lock(m_mutex);
  return m_url;
}

int32_t CRGInterventionWebView::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return 1; }

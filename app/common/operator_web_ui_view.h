#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "app/common/talmir_view_button_listener.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/event_dispatcher.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CEventListener;
class IEvent;
}  // namespace libvint

class COperatorWebUIPage;

// The operator's web page inside the client ("operatorWebUIView"): the
// lobby's login page and internal links, and the in-app browser's page. A
// navigation bar ("navigationBar": a title and a close button) above the
// page ("operatorWebPage", a COperatorWebUIPage). Showing it posts 210341
// to its window and hiding it 210342, the root as sender; a page that closes
// itself hides it and posts 111203. It is its own event dispatcher, on
// which it raises the page's "pokerWebView::WebViewTitleChanged" again (the
// title as data, main thread). State 1 is the login page, 0 any other.
// Made shared and held by its module; call it with the stage locked. Its
// listeners hold it weakly, so nothing reaches it once it is gone, and its
// destruction closes the page's browser.
//   auto view = std::make_shared<COperatorWebUIView>();
//   if (view->Create(modalStageRoot, lobbyDefinition)) { view->SetUrl(url); view->Show(true); }
class COperatorWebUIView : public tndpokerlib::ITndAppCommonUIView,
                           public tndpokerlib::ITndOneTouchCloseLayerUIItem,
                           public libvint::IWindowMessageCallback,
                           public libvint::CEventDispatcher,
                           public std::enable_shared_from_this<COperatorWebUIView> {
 public:
  static constexpr int32_t kOrdinaryPage = 0;
  static constexpr int32_t kLoginPage = 1;
  static constexpr const char* kRootName = "operatorWebUIView";
  static constexpr const char* kPageName = "operatorWebPage";
  static constexpr const char* kNavigationBarName = "navigationBar";
  static constexpr const char* kTitleName = "navigationTitle";
  static constexpr const char* kCloseButtonName = "navigationCloseButton";

  COperatorWebUIView();
  ~COperatorWebUIView() override;

  // Builds or takes the "operatorWebUIView" object (TalmirFindOrBuildViewRoot);
  // starts hidden, in state 0, with the navigation bar shown. False when no
  // root can be had or it holds no operator page.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  // Showing lays the view out and asks for the page's browser when it has
  // none, which then loads the URL set.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra) override;
  // Re-attaches to the object of the new stage, keeping the state.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // kOrdinaryPage or kLoginPage; other values count as kOrdinaryPage.
  void SetLoginMode(int32_t mode);
  int32_t GetLoginMode();
  void SetState(int32_t state) { SetLoginMode(state); }
  int32_t GetState() { return GetLoginMode(); }
  // Loads the URL in the page (now, or when its browser comes).
  void SetUrl(const TTndString<char>& url);
  void LoadUrl(const TTndString<char>& url) { SetUrl(url); }
  // The main frame's last loaded page; "" before one loaded.
  TTndString<char> GetCurrentUrl();
  void SetTitle(const TTndString<char>& title);
  void ShowNavigationBar(bool show);
  bool IsNavigationBarShown();
  // Deletes the cookies of the pages shown since the last clear and forgets
  // the current URL; the next SetUrl loads the page afresh.
  void ClearSession();
  // Runs the page's message handler with the id and the payload as JSON.
  // False without a page, a handler or a browser.
  bool SendMessageToPage(uint32_t id, const CTndVariant& payload);

  // None of the window's messages is the view's: 1 for each.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void CloseByOutsideTouch() override;
  bool ContainsObject(libvint::IDisplayObject* object) override;

  // The creator Create builds with; null (the default) means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

 private:
  bool Attach(const std::shared_ptr<libvint::CDisplayObject>& root);
  void Detach();
  void OnPageClosing(libvint::IEvent* event);
  void OnPageTitle(libvint::IEvent* event);
  std::shared_ptr<COperatorWebUIPage> Page();

  std::recursive_mutex m_mutex;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<COperatorWebUIPage> m_page;
  std::shared_ptr<libvint::CEventListener> m_closeRequestListener;
  std::shared_ptr<libvint::CEventListener> m_titleListener;
  CTalmirViewButtonListener m_closeButton;
  bool m_shown = false;
  bool m_navigationBarShown = true;
  int32_t m_loginMode = kOrdinaryPage;
};

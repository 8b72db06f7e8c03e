#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "app/common/talmir_view_button_listener.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CEventListener;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {
class CPokerWebView;
}

// The responsible-gaming intervention page ("rgInterventionWebView"): a web
// page ("rgInterventionPage") on a panel with a title and a close button.
// The address comes first (SetUrl, from the message's "url"); Show loads it
// and shows the view. The page may close itself, which hides the view.
// Made shared and held by its module, which registers it for window
// messages; call it with the stage locked. Its listeners hold it weakly, and
// its destruction closes the page's browser.
//   view->SetUrl(payload); view->Show(true);
class CRGInterventionWebView : public tndpokerlib::ITndAppCommonUIView,
                               public libvint::IWindowMessageCallback,
                               public std::enable_shared_from_this<CRGInterventionWebView> {
 public:
  static constexpr const char* kRootName = "rgInterventionWebView";
  static constexpr const char* kPageName = "rgInterventionPage";
  static constexpr const char* kCloseButtonName = "rgInterventionCloseButton";

  CRGInterventionWebView();
  ~CRGInterventionWebView() override;

  // Builds or takes the "rgInterventionWebView" object
  // (TalmirFindOrBuildViewRoot); starts hidden. False when no root can be
  // had or it holds no web page.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  // Showing loads the stored address (again, when shown anew) in the page.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Stores the address Show loads.
  void SetUrl(const TTndString<char>& url);
  // The payload's "url"; the empty address when it is not a string.
  void SetUrl(const CTndVariant& payload);
  TTndString<char> GetUrl();

  // None of the window's messages is the view's: 1 for each.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // The creator Create builds with; null (the default) means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

 private:
  bool Attach(const std::shared_ptr<libvint::CDisplayObject>& root);
  void Detach();
  void OnPageClosing(libvint::IEvent* event);

  std::recursive_mutex m_mutex;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<tndpokerlib::CPokerWebView> m_page;
  std::shared_ptr<libvint::CEventListener> m_closeRequestListener;
  CTalmirViewButtonListener m_closeButton;
  TTndString<char> m_url;
  bool m_shown = false;
};

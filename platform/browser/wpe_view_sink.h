#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/browser/list_value.h"

namespace platform::browser {

// What a web engine view tells its browser, on the engine loop's thread:
// the browser moves each call to the UI thread itself.
class IWpeViewSink {
 public:
  virtual ~IWpeViewSink() = default;

  // A new frame was copied; CWpeView::Paint hands it out.
  virtual void OnWpeFrame() = 0;
  // The main frame's document started loading (a redirect included).
  virtual void OnWpeLoadStarted(const std::string& url) = 0;
  // The main frame shows the new document.
  virtual void OnWpeLoadCommitted(const std::string& url) = 0;
  // The main resource's response: its status and header lines as received.
  virtual void OnWpeResponse(const std::string& url, int status, std::multimap<std::string, std::string> headers) = 0;
  // The main frame's document loaded with the HTTP status (0 for pages of
  // no HTTP request such as about:blank).
  virtual void OnWpeLoadFinished(const std::string& url, int status) = 0;
  // The load failed with one of the layer's error codes.
  virtual void OnWpeLoadFailed(const std::string& url, int32_t code, const std::string& text) = 0;
  virtual void OnWpeTitle(const std::string& title) = 0;
  // A navigation to a URL of an allowed scheme waits for
  // CWpeView::DecideNavigation with the decision's number.
  virtual void OnWpeNavigation(uint64_t decision, const std::string& url, bool isRedirect, bool userGesture) = 0;
  // A navigation to a URL that no page may load was refused.
  virtual void OnWpeNavigationRefused(const std::string& url, bool mainFrame) = 0;
  // The page's main frame sent a message (its frame named as
  // CWebMessageCodec::PageFrameIdentifier names it).
  virtual void OnWpeProcessMessage(const std::string& name, std::shared_ptr<CListValue> arguments) = 0;
  // The web process of the page ended without being asked to.
  virtual void OnWpeProcessEnded() = 0;
  // The page asked for a new window.
  virtual void OnWpePopup(const std::string& url, bool userGesture) = 0;
};

}  // namespace platform::browser

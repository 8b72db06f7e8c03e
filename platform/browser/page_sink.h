#pragma once

#include <string>

namespace platform::browser {

// Where a page's script reaches out of the page: title changes, popups,
// navigations and console lines, each for the frame the page is in.
class IPageSink {
 public:
  virtual ~IPageSink() = default;
  virtual void OnPageTitle(const std::string& frameId, const std::string& title) = 0;
  virtual void OnPagePopup(const std::string& frameId, const std::string& url) = 0;
  virtual void OnPageNavigate(const std::string& frameId, const std::string& url) = 0;
  virtual void OnPageConsole(const std::string& frameId, const std::string& text) = 0;
};

}  // namespace platform::browser

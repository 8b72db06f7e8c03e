#pragma once

#include "platform/browser/web_engine.h"

namespace platform::browser {

// The web engine of the module: its context, views and cookie store over
// CWebEngineContext, CWpeView and CWebCookieStore. The module's one object,
// handed out by its entry; any thread but the engine's loop.
class CWpeWebEngine : public IWebEngine {
 public:
  bool Start(const SSettings& settings) override;
  void Stop() override;
  bool IsStarted() const override;
  std::shared_ptr<IWebEngineView> CreateView(std::weak_ptr<IWpeViewSink> sink,
                                             const IWebEngineView::SConfig& config) override;
  bool AddCookie(const std::string& url, const SCookie& cookie) override;
  bool DeleteCookies(const std::string& url, const std::string& name) override;
  std::vector<SCookie> CookiesFor(const std::string& url) override;
  std::vector<SCookie> AllCookies() override;
  bool DeleteCookie(const SCookie& cookie) override;
  void KeepSessionCookies() override;
};

}  // namespace platform::browser

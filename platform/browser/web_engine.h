#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/browser/browser_records.h"
#include "platform/browser/web_engine_view.h"

namespace platform::browser {

class IWpeViewSink;

// The web engine as the engine module offers it to the browser layer: its
// process-wide context, its views and its cookie store. One object for the
// process, made by the module and never freed; any thread except the
// engine's own loop (the cookie calls wait for the engine's answer there).
class IWebEngine {
 public:
  virtual ~IWebEngine() = default;

  // Starts the context every view shares; true when it runs (again).
  virtual bool Start(const SSettings& settings) = 0;
  // Drops the context, which ends the engine's own processes.
  virtual void Stop() = 0;
  virtual bool IsStarted() const = 0;
  // Null when the context is not started or the view cannot open.
  virtual std::shared_ptr<IWebEngineView> CreateView(std::weak_ptr<IWpeViewSink> sink,
                                                     const IWebEngineView::SConfig& config) = 0;

  virtual bool AddCookie(const std::string& url, const SCookie& cookie) = 0;
  // Removes the cookies the URL would be sent, only those of the name when
  // it is not empty.
  virtual bool DeleteCookies(const std::string& url, const std::string& name) = 0;
  // The cookies the engine would send to the URL.
  virtual std::vector<SCookie> CookiesFor(const std::string& url) = 0;
  // Every cookie of every site the store knows.
  virtual std::vector<SCookie> AllCookies() = 0;
  virtual bool DeleteCookie(const SCookie& cookie) = 0;
  // Gives the session cookies a year's life, so that the persistent store
  // keeps them; at shutdown.
  virtual void KeepSessionCookies() = 0;
};

// The entry the engine module exports: its one engine object.
using TTndWebEngineEntry = IWebEngine* (*)();
inline constexpr const char* kWebEngineEntryName = "TndWebEngine";

}  // namespace platform::browser

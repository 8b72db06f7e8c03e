#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "browser/cef_browser_params.h"
#include "browser/cef_engine_settings.h"
#include "browser/tandu_cef_engine_listener.h"
#include "browser/tandu_web_view_service_stub.h"
#include "foundation/string.h"

namespace libvint {
class IDisplayObject;
}

namespace TanduRodado::CEFBrowser {
class ITanduCEFBrowserClient;
}

namespace TanduRodado::CEFEngine {
class ITanduCEFEngine;
}

namespace tndpokerlib {

// The one owner of the browser engine in the client, and the only road by
// which web views reach it: views ask it for browsers, ask it to close
// their clients and hand it every other browser operation as a task; the
// frame pump does all of it on the main thread, between two frames.
//   CTanduWebViewService::Instance()->Start();   // service container, main thread
//   CTanduWebViewService::Instance()->Stop();    // deletes the service
class CTanduWebViewService : public TanduRodado::CEFEngine::ITanduCEFEngineListener, public CTanduWebViewServiceStub {
 public:
  // The service, made unstarted when there is none. Takes no lock; the
  // first call is made on the main thread.
  static CTanduWebViewService* Instance();

  ~CTanduWebViewService() override;

  void OnEngineReady() override;
  // Queues a browser for the view, made on the next pass while the view
  // lives; false when no engine runs. Any thread.
  virtual bool CreateBrowserForView(const TanduRodado::CEFEngine::SCEFBrowserParams& params,
                                    const TTndString<char>& url, std::shared_ptr<libvint::IDisplayObject> view);
  // Queues the client's close for the next pass; null is ignored. Any thread.
  virtual void CloseBrowserClient(TanduRodado::CEFBrowser::ITanduCEFBrowserClient* client);
  virtual void FillEngineSettings(TanduRodado::CEFEngine::SCEFEngineSettings& settings);

  // Closes the queued clients, shuts the engine down (bounded in time) and
  // deletes the service; the pointer must not be used afterwards.
  void Stop() override;
  bool StartEngine() override;
  void ProcessBrowserRequests() override;
  void DoMessageLoopWork() override;
  void ProcessCloseRequests() override;

 private:
  struct SBrowserRequest {
    TanduRodado::CEFEngine::SCEFBrowserParams params;
    TTndString<char> url;
    std::weak_ptr<libvint::IDisplayObject> view;
  };

  CTanduWebViewService() = default;

  std::recursive_mutex m_requestsLock;
  std::deque<SBrowserRequest> m_browserRequests;
  std::deque<TanduRodado::CEFBrowser::ITanduCEFBrowserClient*> m_closeRequests;
  // Read by views on their threads, written on the main thread.
  std::atomic<TanduRodado::CEFEngine::ITanduCEFEngine*> m_engine{nullptr};
};

}  // namespace tndpokerlib

#pragma once

#include <memory>

#include "platform/browser/process_message.h"

namespace platform::browser {

class CBrowser;
class CFrame;
class CContextMenuHandler;
class CDisplayHandler;
class CKeyboardHandler;
class CLifeSpanHandler;
class CLoadHandler;
class CRenderHandler;
class CRequestHandler;

// The browser's owner: hands out the handlers it implements (null for the
// others) and receives the process messages that renderers send. UI thread.
class CClient {
 public:
  virtual ~CClient() = default;

  virtual std::shared_ptr<CContextMenuHandler> GetContextMenuHandler() { return nullptr; }
  virtual std::shared_ptr<CDisplayHandler> GetDisplayHandler() { return nullptr; }
  virtual std::shared_ptr<CKeyboardHandler> GetKeyboardHandler() { return nullptr; }
  virtual std::shared_ptr<CLifeSpanHandler> GetLifeSpanHandler() { return nullptr; }
  virtual std::shared_ptr<CLoadHandler> GetLoadHandler() { return nullptr; }
  virtual std::shared_ptr<CRenderHandler> GetRenderHandler() { return nullptr; }
  virtual std::shared_ptr<CRequestHandler> GetRequestHandler() { return nullptr; }
  virtual bool OnProcessMessageReceived(const std::shared_ptr<CBrowser>&, const std::shared_ptr<CFrame>&, EProcessId,
                                        const std::shared_ptr<CProcessMessage>&) {
    return false;
  }
};

}  // namespace platform::browser

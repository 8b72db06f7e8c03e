#pragma once

#include <memory>
#include <string>

#include "platform/browser/process_message.h"

namespace platform::browser {

// What a frame asks of the process half it lives in: the browser process
// loads and runs script through the renderer, the renderer sends messages
// to the browser process. Operations a half does not support do nothing.
class IFrameHost {
 public:
  virtual ~IFrameHost() = default;
  virtual void NavigateFrame(const std::string& frameId, const std::string& url) = 0;
  virtual void ExecuteScriptInFrame(const std::string& frameId, const std::string& code, const std::string& scriptUrl,
                                    int startLine) = 0;
  virtual void SendProcessMessageFromFrame(const std::string& frameId, EProcessId target,
                                           const std::shared_ptr<CProcessMessage>& message) = 0;
};

}  // namespace platform::browser

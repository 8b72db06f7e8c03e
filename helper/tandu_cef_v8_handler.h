#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/browser/v8_handler.h"

namespace TanduRodado::CEFBrowser {

// The native side of the page functions engine.BindingsReady,
// engine.SendMessage and engine.TriggerEvent: turns a page call into a
// process message from the calling frame to the browser process.
class CTanduCEFV8Handler : public platform::browser::IV8Handler {
 public:
  // "BindingsReady" sends "__bindingsReady" [frame id, 0]; "SendMessage"
  // with arguments sends "__sendMessage" [frame id, 0, the arguments], and
  // nothing without; "TriggerEvent" does nothing. True for these three
  // names, false for any other.
  bool Execute(const std::string& name, const std::shared_ptr<platform::browser::CV8Value>& object,
               const std::vector<std::shared_ptr<platform::browser::CV8Value>>& arguments,
               std::shared_ptr<platform::browser::CV8Value>& retval, std::string& exception) override;
};

}  // namespace TanduRodado::CEFBrowser

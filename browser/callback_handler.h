#pragma once

namespace TanduRodado::CEFBrowser {

class CTanduCEFResponseBuilder;

// One page-callable native function: reads its arguments from the builder,
// calls what it is bound to and appends the result part of the answer.
// The browser client owns it once registered.
class ICallbackHandler {
 public:
  virtual ~ICallbackHandler() = default;
  virtual void Invoke(CTanduCEFResponseBuilder& builder) = 0;
  // The object the handler is bound to.
  virtual void* GetTarget() = 0;
};

}  // namespace TanduRodado::CEFBrowser

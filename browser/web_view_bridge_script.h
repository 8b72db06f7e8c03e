#pragma once

namespace tndpokerlib {

// The script web views run in their pages to complete the page's `engine`
// object (whose natives SendMessage, TriggerEvent and BindingsReady the
// helper's web-process extension provides): an event emitter, deferred results,
// calls to native functions by name, the answer and error events, bound
// native objects, and a mock of the natives for pages shown outside the
// client. With an AMD loader on the page the object is handed to `define`
// instead of being set as `window.engine`. Its last step announces the
// bindings (engine.BindingsReady). ECMAScript 5.
const char* TndWebViewBridgeScript();

}  // namespace tndpokerlib

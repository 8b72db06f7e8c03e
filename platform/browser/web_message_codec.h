#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/browser/process_message.h"

typedef struct _GVariant GVariant;

namespace platform::browser {

// Process messages as the web engine's user messages carry them: the
// message's name is the user message's, its arguments a GVariant "av" whose
// items keep their type (b, i, d, s; "()" for an empty value). Both the
// browser process and the web-process extension use it; the other side is
// not trusted, so anything of another shape reads as null.
class CWebMessageCodec {
 public:
  // A floating reference, for webkit_user_message_new.
  static GVariant* Encode(const CListValue& arguments);
  // Null for parameters of another type than "av".
  static std::shared_ptr<CListValue> Decode(GVariant* parameters);
  // How the web process names a page's main frame in messages; the browser
  // process puts its own frame identifier in its place.
  static std::string PageFrameIdentifier(uint64_t pageId) { return "page." + std::to_string(pageId); }
  // The web process tells each new page's view its process id and the page's
  // number there (an integer and a text) under this name; a navigation may
  // move the page into another process. It never reaches the client.
  static constexpr const char* kProcessIdMessage = "tnd.web-process-id";
};

}  // namespace platform::browser

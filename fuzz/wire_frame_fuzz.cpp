// Bytes as one frame of the browser-renderer socket, after its length
// prefix. No crash or leak; a frame that decodes encodes back to exactly the
// bytes received, behind a length prefix that counts them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/browser/wire_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::browser::CWireFrame frame;
  if (!frame.Decode(data, size)) return 0;
  const platform::browser::EFrameKind kind = frame.GetKind();
  if (!platform::browser::CWireFrame::IsRendererToBrowser(kind) &&
      !platform::browser::CWireFrame::IsBrowserToRenderer(kind)) {
    std::abort();
  }
  std::vector<uint8_t> encoded;
  if (!frame.Encode(encoded)) {
    if (size + 4 <= platform::browser::CWireFrame::kMaxFrameBytes) std::abort();
    return 0;
  }
  if (encoded.size() != size + 4 || std::memcmp(encoded.data() + 4, data, size) != 0) std::abort();
  const uint32_t length = encoded[0] | encoded[1] << 8 | encoded[2] << 16 | static_cast<uint32_t>(encoded[3]) << 24;
  if (length != size) std::abort();
  return 0;
}

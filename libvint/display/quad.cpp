#include "libvint/display/quad.h"

#include <new>

namespace libvint {

std::shared_ptr<CQuad> CQuad::Create() {
  try {
    return std::make_shared<CQuad>();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace libvint

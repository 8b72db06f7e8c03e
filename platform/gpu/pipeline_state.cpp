#include "platform/gpu/pipeline_state.h"

namespace platform::gpu {

bool IsBlendFactorCode(int32_t code) {
  return code == static_cast<int32_t>(EBlendFactor::Zero) || code == static_cast<int32_t>(EBlendFactor::One) ||
         (code >= static_cast<int32_t>(EBlendFactor::SrcColour) &&
          code <= static_cast<int32_t>(EBlendFactor::SrcAlphaSaturate));
}

}  // namespace platform::gpu

#pragma once

#include <cstdint>

#include "platform/gpu/pipeline_state.h"

namespace platform::gpu {

// Writes a span of source pixels (R, G, B, A bytes) into a row of the render
// target as a blend state says. The common states have loops of their own;
// every state gives what the general loop gives: per channel
// min(255, round((source·srcFactor + target·destFactor) / 255)) on 8-bit
// values, with only the channels of the write mask changed.
//   CBlendSpan blend(state); blend.Write(source, nullptr, targetRow + x * 4, count);
class CBlendSpan {
 public:
  explicit CBlendSpan(const SBlendState& state);

  // Pixels whose `live` flag is 0 are left alone; a null `live` writes all.
  void Write(const uint8_t* source, const uint8_t* live, uint8_t* target, uint32_t count) const {
    m_write(m_state, source, live, target, count);
  }

 private:
  using TWrite = void (*)(const SBlendState& state, const uint8_t* source, const uint8_t* live, uint8_t* target,
                          uint32_t count);

  SBlendState m_state;
  TWrite m_write = nullptr;
};

}  // namespace platform::gpu

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "libvint/core/rect.h"
#include "libvint/display/quad.h"

namespace libvint {

// A quad drawn as coloured bands: each band is a rectangle given in percent
// of the object's size (left, top, right, bottom) with its own ARGB colour,
// drawn in the order added; nothing is drawn where no band lies. A band's
// second rectangle marks, by its left and right (percent of the width), the
// core where the band shows its own colour: from the band's left edge to
// the core its colour runs in from halfway between the previous band's and
// its own, and from the core to its right edge it runs out to halfway
// towards the next band's, so that neighbours that both blend meet without
// a step. An empty second rectangle (left = right) draws the band solid;
// the first band has no run-in and the last no run-out.
//   bar->ClearQuads();
//   bar->AddQuad({0, 0, 50, 100}, {0, 0, 40, 0}, 0xFF00FF00);
//   bar->AddQuad({50, 0, 100, 100}, {60, 0, 100, 0}, 0xFFFF0000);
class CQuadMultiColor : public CQuad {
 public:
  struct SBand {
    SRect rect;
    SRect second;
    uint32_t argb = 0;
  };

  // The creator of the definition type "quadmulticolor".
  static std::shared_ptr<CDisplayObject> CreateFromDefinition(const CTndVariant& record);

  void ClearQuads();
  void AddQuad(const SRect& rect, const SRect& second, uint32_t argb);
  const std::vector<SBand>& GetQuads() const { return m_bands; }

  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;

 private:
  // Its run-in, core and run-out.
  void RenderBand(CRenderSupport& renderSupport, float alpha, size_t index);
  // Batches the part of the object from leftPercent to rightPercent and
  // topPercent to bottomPercent, coloured left and right.
  void BatchPart(CRenderSupport& renderSupport, float alpha, float leftPercent, float topPercent, float rightPercent,
                 float bottomPercent, uint32_t leftArgb, uint32_t rightArgb);

  std::vector<SBand> m_bands;
};

}  // namespace libvint

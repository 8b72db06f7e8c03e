#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "libvint/display/quad.h"
#include "libvint/display/rect.h"

namespace libvint {

// A quad drawn as coloured bands: each band is a rectangle given in percent
// of the object's size (left, top, right, bottom) with its own ARGB colour,
// drawn in the order added; nothing is drawn where no band lies.
//   bar->ClearQuads();
//   bar->AddQuad({0, 0, 50, 100}, {0, 0, 50, 0}, 0xFF00FF00);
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
  // The second rectangle is kept with the band for its callers; the band is
  // drawn over the first.
  void AddQuad(const SRect& rect, const SRect& second, uint32_t argb);
  const std::vector<SBand>& GetQuads() const { return m_bands; }

  void RenderSelf(CRenderSupport* renderSupport, float alpha) override;

 private:
  std::vector<SBand> m_bands;
};

}  // namespace libvint

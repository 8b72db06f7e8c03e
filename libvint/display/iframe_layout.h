#pragma once

namespace libvint {

// Marks an object as a frame layout; what CFrameLayout::QueryKind gives for
// the frame-layout kind.
class IFrameLayout {
 public:
  virtual ~IFrameLayout() = default;
};

}  // namespace libvint

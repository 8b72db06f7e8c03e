#pragma once

namespace libvint {

// Marks a display object as a layout: a container that measures and places
// its children (CLayoutBase and the layouts built on it).
class ILayout {
 public:
  virtual ~ILayout() = default;
};

}  // namespace libvint

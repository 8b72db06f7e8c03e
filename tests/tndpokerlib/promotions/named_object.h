#pragma once

#include <memory>
#include <string>

#include "libvint/display/display_object.h"

namespace tndpokerlib::testing {

// A bare display object of the name, standing for a control's part.
inline std::shared_ptr<libvint::CDisplayObject> Named(const std::string& name) {
  auto object = std::make_shared<libvint::CDisplayObject>();
  object->SetName(name.c_str());
  return object;
}

}  // namespace tndpokerlib::testing

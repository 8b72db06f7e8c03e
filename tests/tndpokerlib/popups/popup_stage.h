#pragma once

#include <memory>
#include <string>

#include "libvint/animation/animation_creators.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"

namespace tndpokerlib::testing {

// A stage of its own (no window) holding objects built from definition
// records, as a host's layout holds the generic views' objects.
class CPopupStage {
 public:
  CPopupStage() {
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    stage->SetSize(800, 600);
  }

  std::shared_ptr<libvint::CDisplayObject> Add(const std::string& json) {
    std::shared_ptr<libvint::CDisplayObject> object = m_creator.CreateFromDefinition(ParseJson(json));
    if (object) stage->AddChild(object);
    return object;
  }

  libvint::CDisplayObject* Named(const char* name) const {
    return dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(name));
  }

  std::shared_ptr<libvint::CStage> stage = std::make_shared<libvint::CStage>(nullptr);

 private:
  libvint::CDisplayObjectsCreator m_creator;
};

}  // namespace tndpokerlib::testing

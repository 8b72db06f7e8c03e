#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/animation/animation_creators.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/libvint/core/test_window.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"

namespace tndpokerlib::testing {

// A test window whose message thread delivers what its stages post to a
// recorder, with a stage of 800 x 600 for the lobby controls' objects.
class CLobbyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.Show(true);
    m_window.AddMessageCallback(m_recorder);
    m_stage = dynamic_cast<libvint::CStage*>(m_window.CreateStage());
    ASSERT_NE(m_stage, nullptr);
    m_stage->SetSize(800, 600);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
  }
  void TearDown() override { m_window.StopAndJoinThreads(); }

  std::shared_ptr<libvint::CDisplayObject> Add(const std::string& json, libvint::CStage* stage = nullptr) {
    std::shared_ptr<libvint::CDisplayObject> object = m_creator.CreateFromDefinition(ParseJson(json));
    if (object) (stage != nullptr ? stage : m_stage)->AddChild(object);
    return object;
  }
  libvint::CDisplayObject* Named(const char* name, libvint::IStage* stage = nullptr) const {
    return dynamic_cast<libvint::CDisplayObject*>((stage != nullptr ? stage : m_stage)->FindObjectByName(name));
  }
  // What the stage's objects posted, once `count` messages arrived.
  std::vector<uint32_t> PostedIds(size_t count) {
    EXPECT_TRUE(m_recorder->WaitFor(count));
    return m_recorder->Ids();
  }

  libvint_test::CTestWindow m_window{nullptr};
  std::shared_ptr<libvint_test::CMessageRecorder> m_recorder = std::make_shared<libvint_test::CMessageRecorder>();
  libvint::CStage* m_stage = nullptr;
  libvint::CDisplayObjectsCreator m_creator;
};

}  // namespace tndpokerlib::testing

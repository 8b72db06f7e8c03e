#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/stage.h"
#include "tests/libvint/core/engine_fixture.h"

// Helpers the widget tests share.
namespace widgettest {

inline int32_t Exactly(int32_t size) {
  return libvint::MeasureSpec::MakeMeasureSpec(size, libvint::MeasureSpec::EXACTLY);
}
inline int32_t AtMost(int32_t size) {
  return libvint::MeasureSpec::MakeMeasureSpec(size, libvint::MeasureSpec::AT_MOST);
}
inline int32_t Unspecified() { return libvint::MeasureSpec::MakeMeasureSpec(0, libvint::MeasureSpec::UNSPECIFIED); }

// A pointer record at a stage point.
inline CTndVariant Pointer(int32_t x, int32_t y) {
  CTndVariant record;
  record.SetKey("xstage", x);
  record.SetKey("ystage", y);
  return record;
}

// The value of a definition text.
inline CTndVariant Def(const std::string& text) {
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  CTndVariant value;
  EXPECT_TRUE(parser.ParseVariant(value)) << text;
  return value;
}

// The ids the stage posted to the window after the first `baseline`
// messages, once all have arrived; `baseline` then counts them too.
inline std::vector<uint32_t> PostedIds(libvint::CStage& stage, enginetest::CRunningWindow& window, size_t& baseline) {
  constexpr uint32_t kEnd = 60000;
  stage.PostMessage(kEnd, CTndVariant());
  std::vector<uint32_t> ids;
  for (const auto& message : window.TakeUntil(kEnd, baseline)) ids.push_back(message.id);
  return ids;
}

// An engine with a stage kept locked during each test, on the first window
// when there is one, and the definitions of a file of the widgets' test data.
class CWidgetStageTest : public enginetest::CEngineTest {
 protected:
  void TearDown() override {
    if (m_stage) {
      m_stage->RemoveChildren(0, -1);
      m_stage->Unlock();
      m_stage.reset();
    }
    CEngineTest::TearDown();
  }

  static libvint::CDisplayObjectsCreator& Creator() {
    return *libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  }

  // Starts the engine with the windows and a width x height stage, and
  // reads the definitions file.
  void StartStage(int windows, int32_t width, int32_t height, const std::string& definitionsFile) {
    StartEngine(windows);
    m_stage = std::make_shared<libvint::CStage>(windows > 0 ? Window(0).Get() : nullptr);
    m_stage->SetSize(width, height);
    m_stage->Lock();
    tnddefparser::CTndDefinitionParser2 parser(std::string(TND_TEST_DATA_DIR) + "/widgets/" + definitionsFile);
    ASSERT_TRUE(parser.ParseVariant(m_definitions)) << definitionsFile;
  }

  CTndVariant m_definitions;
  std::shared_ptr<libvint::CStage> m_stage;
};

}  // namespace widgettest

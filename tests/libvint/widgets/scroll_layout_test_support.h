#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/scroll_layout.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/widgets/widget_test_support.h"

namespace scrolltest {

using widgettest::Def;
using widgettest::Exactly;
using widgettest::Pointer;

// A touchable descendant that writes each pointer call it gets into a
// shared journal as "<name>:<call>"; it scrolls vertically when told to.
class CProbe : public libvint::CDisplayObject {
 public:
  CProbe(std::string name, std::vector<std::string>& journal) : m_probeName(std::move(name)), m_journal(journal) {
    SetTouchable(true);
  }

  bool OnTouchBegin(const CTndVariant& record) override { return Note("begin", CDisplayObject::OnTouchBegin(record)); }
  bool OnTouchEnd(const CTndVariant& record) override { return Note("end", CDisplayObject::OnTouchEnd(record)); }
  bool OnTouchMove(const CTndVariant& record) override { return Note("move", CDisplayObject::OnTouchMove(record)); }
  bool OnTouchCancel(const CTndVariant& record) override {
    return Note("cancel", CDisplayObject::OnTouchCancel(record));
  }
  bool OnMouseEnter(const CTndVariant& record) override { return Note("enter", CDisplayObject::OnMouseEnter(record)); }
  bool OnMouseLeave(const CTndVariant& record) override { return Note("leave", CDisplayObject::OnMouseLeave(record)); }
  bool OnMouseWheel(const CTndVariant& record) override { return Note("wheel", CDisplayObject::OnMouseWheel(record)); }
  bool CanScrollVerticallyBy(int32_t) const override { return m_scrollsVertically; }

  bool m_scrollsVertically = false;

 private:
  bool Note(const char* call, bool result) {
    m_journal.push_back(m_probeName + ":" + call);
    return result;
  }

  std::string m_probeName;
  std::vector<std::string>& m_journal;
};

// An engine whose creator knows the widget, list and scroll types, with a
// 1920 x 1080 stage (drag slop 23) on a window whose messages are kept, and
// the scroll-layout definitions of the test data. The stage stays locked
// during each test.
class CScrollLayoutTest : public widgettest::CWidgetStageTest {
 protected:
  void SetUp() override {
    CWidgetStageTest::SetUp();
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterWidgetCreators);
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterListViewCreators);
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterScrollAndPageCreators);
    StartStage(1, 1920, 1080, "scroll_layouts.rdf");
  }

  // The layout of the named definition on the stage at (0, 0), its content
  // at least `contentHeight` high (the layout measures its content's height
  // without a limit, so the content's own layout height does not count),
  // measured and laid out at width x height.
  std::shared_ptr<libvint::CScrollLayout> Make(const char* name, int32_t contentHeight, int32_t width = 400,
                                               int32_t height = 400) {
    CTndVariant* record = nullptr;
    EXPECT_TRUE(m_definitions.TryGet(name, &record)) << name;
    if (!record) return nullptr;
    return MakeFrom(*record, contentHeight, width, height);
  }
  std::shared_ptr<libvint::CScrollLayout> MakeFrom(const CTndVariant& record, int32_t contentHeight,
                                                   int32_t width = 400, int32_t height = 400) {
    auto layout = std::dynamic_pointer_cast<libvint::CScrollLayout>(Creator().CreateFromDefinition(record));
    EXPECT_TRUE(layout);
    if (!layout) return nullptr;
    m_stage->AddChild(layout);
    if (libvint::CDisplayObject* content = Content(*layout)) content->SetMinSize(0, contentHeight);
    Place(*layout, width, height);
    return layout;
  }

  static void Place(libvint::CDisplayObject& layout, int32_t width, int32_t height) {
    layout.ForceLayout();
    layout.Measure(Exactly(width), Exactly(height));
    layout.Layout(0, 0, width, height);
  }

  static libvint::CDisplayObject* Content(const libvint::CScrollLayout& layout) {
    return layout.GetNumChildren() > 0 ? layout.GetChildObjectAt(0) : nullptr;
  }

  // A probe in the layout's content at (left, top), width x height.
  std::shared_ptr<CProbe> AddProbe(libvint::CScrollLayout& layout, const std::string& name, int32_t left, int32_t top,
                                   int32_t width, int32_t height) {
    auto probe = std::make_shared<CProbe>(name, m_journal);
    libvint::CLayoutParams& params = *probe->GetLayoutParams();
    params.m_layoutWidth = width;
    params.m_layoutHeight = height;
    params.m_leftMargin = left;
    params.m_topMargin = top;
    Content(layout)->AddChild(probe, true);
    Place(layout, layout.GetWidth(), layout.GetHeight());
    return probe;
  }

  // The ids of the messages posted so far, in order, once all have arrived.
  std::vector<uint32_t> PostedIds() {
    size_t baseline = 0;
    return widgettest::PostedIds(*m_stage, Window(0), baseline);
  }

  std::vector<std::string> m_journal;
};

}  // namespace scrolltest

#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/widgets/widget_test_support.h"

namespace listtest {

// Rows with ids and main-axis sizes; views are plain display objects sized
// by their layout params. Counts the views it had to make.
class CRowsProvider : public libvint::CTndListDataProviderBase {
 public:
  CRowsProvider(int32_t count, int32_t size, bool vertical = true) : m_size(size), m_vertical(vertical) {
    for (int32_t row = 0; row < count; ++row) m_ids.push_back(row);
  }

  int32_t GetCount() override { return static_cast<int32_t>(m_ids.size()); }
  int32_t GetItemId(int32_t position) override {
    ++m_idCalls;
    return position >= 0 && position < GetCount() ? m_ids[static_cast<size_t>(position)] : position;
  }
  // With m_indexed, as a provider that keeps an index of its ids answers.
  int32_t FindItemIdPosition(int32_t itemId) override {
    if (!m_indexed) return kPositionUnknown;
    const auto found = std::find(m_ids.begin(), m_ids.end(), itemId);
    return found == m_ids.end() ? -1 : static_cast<int32_t>(found - m_ids.begin());
  }
  bool AreAllItemsEnabled() override { return m_disabled.empty(); }
  bool IsEnabled(int32_t position) override {
    for (int32_t disabled : m_disabled) {
      if (disabled == position) return false;
    }
    return true;
  }
  int32_t GetItemViewType(int32_t position) override {
    return m_viewTypes.empty() ? 0 : m_viewTypes[static_cast<size_t>(position) % m_viewTypes.size()];
  }
  int32_t GetViewTypeCount() override { return m_viewTypeCount; }
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override {
    ++m_getViewCalls;
    if (position < 0 || position >= GetCount() || m_emptyViews) return nullptr;
    std::shared_ptr<libvint::CDisplayObject> view = convertView;
    if (!view) {
      view = std::make_shared<libvint::CDisplayObject>();
      ++m_created;
    }
    const int32_t size = SizeOf(position);
    libvint::CLayoutParams& params = *view->GetLayoutParams();
    params.m_layoutWidth = m_vertical ? libvint::kLayoutMatchParent : size;
    params.m_layoutHeight = m_vertical ? size : libvint::kLayoutMatchParent;
    if (size == 0) {
      view->SetMinSize(0, 0);
      params.m_layoutHeight = m_vertical ? libvint::kLayoutWrapContent : libvint::kLayoutMatchParent;
    }
    return view;
  }

  int32_t SizeOf(int32_t position) const {
    if (m_sizes.empty()) return m_size;
    return m_sizes[static_cast<size_t>(position) % m_sizes.size()];
  }

  std::vector<int32_t> m_ids;
  std::vector<int32_t> m_disabled;
  std::vector<int32_t> m_viewTypes;
  std::vector<int32_t> m_sizes;
  int32_t m_viewTypeCount = 1;
  int32_t m_size;
  bool m_vertical;
  bool m_emptyViews = false;
  int32_t m_created = 0;
  int32_t m_getViewCalls = 0;
  int64_t m_idCalls = 0;
  bool m_indexed = false;
};

using widgettest::Exactly;
using widgettest::Pointer;

// The list definitions of the test data, and an engine whose creator knows
// the list types, with a stage (on a window when asked) kept locked.
class CListTest : public widgettest::CWidgetStageTest {
 protected:
  void SetUp() override {
    CWidgetStageTest::SetUp();
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterWidgetCreators);
    libvint::CDisplayObjectsCreator::AddBuiltInTypesRegistrar(libvint::RegisterListViewCreators);
    StartStage(WindowCount(), 1000, 1000, "list_views.rdf");
  }
  virtual int WindowCount() const { return 0; }

  // The list made from the named definition, on the stage at (0, 0), with
  // the provider, measured and laid out at width x height.
  template <class TList = libvint::CListView>
  std::shared_ptr<TList> Make(const char* name, const std::shared_ptr<CRowsProvider>& provider, int32_t width,
                              int32_t height) {
    CTndVariant* record = nullptr;
    EXPECT_TRUE(m_definitions.TryGet(name, &record)) << name;
    if (!record) return nullptr;
    auto list = std::dynamic_pointer_cast<TList>(Creator().CreateFromDefinition(*record));
    EXPECT_TRUE(list) << name;
    if (!list) return nullptr;
    m_stage->AddChild(list);
    list->SetDataProvider(provider);
    Place(*list, width, height);
    return list;
  }

  static void Place(libvint::CDisplayObject& list, int32_t width, int32_t height) {
    list.Measure(Exactly(width), Exactly(height));
    list.Layout(0, 0, width, height);
  }

  // Runs the pending layout at the list's size.
  static void Relayout(libvint::CListView& list) {
    list.ForceLayout();
    list.Measure(Exactly(list.GetWidth()), Exactly(list.GetHeight()));
    list.Layout(0, 0, list.GetWidth(), list.GetHeight());
  }

  static libvint::CDisplayObject& Child(const libvint::CListView& list, int32_t index) {
    return *list.GetChildObjectAt(index);
  }
  static std::vector<int32_t> Tops(const libvint::CListView& list) {
    std::vector<int32_t> tops;
    for (int32_t i = 0; i < list.GetNumChildren(); ++i) tops.push_back(list.GetChildObjectAt(i)->GetY());
    return tops;
  }
  static std::vector<int32_t> Lefts(const libvint::CListView& list) {
    std::vector<int32_t> lefts;
    for (int32_t i = 0; i < list.GetNumChildren(); ++i) lefts.push_back(list.GetChildObjectAt(i)->GetX());
    return lefts;
  }
};

}  // namespace listtest

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "libvint/display/layout_params.h"
#include "libvint/display/measure_spec.h"
#include "libvint/display/quad.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/render_fixture.h"

namespace {

using libvint::CDisplayObject;
using libvint::CLayoutParams;
using libvint::MeasureSpec;

constexpr int32_t kWidth = 60;
constexpr int32_t kHeight = 100;
constexpr int32_t kRowHeight = 30;

// Green rows of one height, each a quad the list draws.
class CGreenRows : public libvint::CTndListDataProviderBase {
 public:
  explicit CGreenRows(int32_t count) : m_count(count) {}

  int32_t GetCount() override { return m_count; }
  bool AreAllItemsEnabled() override { return true; }
  bool IsEnabled(int32_t) override { return true; }
  int32_t GetItemId(int32_t position) override { return position; }
  int32_t GetItemViewType(int32_t) override { return 0; }
  int32_t GetViewTypeCount() override { return 1; }
  std::shared_ptr<CDisplayObject> GetView(int32_t position,
                                          const std::shared_ptr<CDisplayObject>& convertView) override {
    if (position < 0 || position >= m_count) return nullptr;
    if (convertView) return convertView;
    std::shared_ptr<CDisplayObject> row = ColouredQuad(0, 0, kWidth, kRowHeight, 0xFF00FF00);
    CLayoutParams& params = *row->GetLayoutParams();
    params.m_layoutWidth = libvint::kLayoutMatchParent;
    params.m_layoutHeight = kRowHeight;
    return row;
  }

 private:
  int32_t m_count;
};

// A list whose over-scroll header and footer are given here rather than read
// from a definition, which would need the engine's creator.
class CDecoratedList : public libvint::CListView {
 public:
  void Decorate(const std::shared_ptr<CDisplayObject>& header, const std::shared_ptr<CDisplayObject>& footer) {
    m_overscrollHeader = header;
    m_overscrollFooter = footer;
  }
};

// A decoration of the list's width: the list measures decorations at most
// its size, so a "match_parent" one would take only its minimum width.
std::shared_ptr<CDisplayObject> Strip(int32_t height, uint32_t argb, int32_t gravity) {
  std::shared_ptr<CDisplayObject> strip = ColouredQuad(0, 0, kWidth, height, argb);
  CLayoutParams& params = *strip->GetLayoutParams();
  params.m_layoutWidth = kWidth;
  params.m_layoutHeight = height;
  params.m_gravity = gravity;
  return strip;
}

// A 60 x 100 list of 30-pixel green rows with a blue divider of 2, a red
// header of 6 at the top and a white footer of 6 at the bottom.
class CListViewRenderTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(kWidth, kHeight, kWidth, kHeight);
  }

  std::shared_ptr<CDecoratedList> List(int32_t rows) {
    auto list = std::make_shared<CDecoratedList>();
    list->Decorate(Strip(6, 0xFFFF0000, 0x30), Strip(6, 0xFFFFFFFF, 0x50));
    list->SetDivider(Strip(2, 0xFF0000FF, 0x30));
    m_stage->AddChild(list);
    list->SetDataProvider(std::make_shared<CGreenRows>(rows));
    Place(*list);
    return list;
  }

  static void Place(CDisplayObject& list) {
    list.Measure(MeasureSpec::MakeMeasureSpec(kWidth, MeasureSpec::EXACTLY),
                 MeasureSpec::MakeMeasureSpec(kHeight, MeasureSpec::EXACTLY));
    list.Layout(0, 0, kWidth, kHeight);
  }

  static void Save(const platform::gpu::SRgbaImage& frame, const char* name) {
    const std::filesystem::path folder = std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path();
    ASSERT_TRUE(platform::gpu::WritePngFile((folder / name).string(), frame));
  }
};

TEST_F(CListViewRenderTest, DividersSitBetweenRowsAndTheFooterMarksRowsBelow) {
  List(10);
  const platform::gpu::SRgbaImage frame = Frame();
  Save(frame, "list_at_start.png");
  EXPECT_TRUE(AreaIs(frame, 0, 0, kWidth, 30, kGreen)) << "no header while the first row starts at the top";
  EXPECT_TRUE(AreaIs(frame, 0, 30, kWidth, 32, kBlue));
  EXPECT_TRUE(AreaIs(frame, 0, 32, kWidth, 62, kGreen));
  EXPECT_TRUE(AreaIs(frame, 0, 62, kWidth, 64, kBlue));
  EXPECT_TRUE(AreaIs(frame, 0, 64, kWidth, 94, kGreen));
  EXPECT_TRUE(AreaIs(frame, 0, 94, kWidth, kHeight, kWhite)) << "the footer over the rows that go on below";
}

TEST_F(CListViewRenderTest, AtTheEndTheHeaderShowsAndNoDividerOrFooterFollowsTheLastRow) {
  auto list = List(10);
  list->SetSelection(9);
  Place(*list);
  const platform::gpu::SRgbaImage frame = Frame();
  Save(frame, "list_at_end.png");
  ASSERT_GT(list->GetFirstShownPosition(), 0);
  EXPECT_TRUE(AreaIs(frame, 0, 0, kWidth, 6, kRed)) << "the header over the rows that go on above";
  EXPECT_TRUE(AreaIs(frame, 0, 70, kWidth, kHeight, kGreen)) << "the last row ends the list: no divider, no footer";
  EXPECT_TRUE(AreaIs(frame, 0, 68, kWidth, 70, kBlue));
}

TEST_F(CListViewRenderTest, AListThatFitsShowsNeitherEndAndNoDividerAfterItsLastRow) {
  List(2);
  const platform::gpu::SRgbaImage frame = Frame();
  Save(frame, "list_short.png");
  EXPECT_TRUE(AreaIs(frame, 0, 0, kWidth, 30, kGreen));
  EXPECT_TRUE(AreaIs(frame, 0, 30, kWidth, 32, kBlue));
  EXPECT_TRUE(AreaIs(frame, 0, 32, kWidth, 62, kGreen));
  EXPECT_TRUE(AreaIs(frame, 0, 62, kWidth, kHeight, kBlack));
}

}  // namespace

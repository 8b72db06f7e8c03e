#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "libvint/display/display_objects_creator.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"
#include "tndpokerlib/lobby/lobby_control_types.h"

namespace {

using libvint::CDisplayObject;
using libvint::SRect;

constexpr SPixel kBackground{0x1B, 0x24, 0x30, 255};
constexpr SPixel kPageBody{0x2E, 0x7D, 0x32, 255};
constexpr SPixel kPageHeader{0x81, 0xC7, 0x84, 255};
constexpr SPixel kBookmarkBody{0xFB, 0x8C, 0x00, 255};
constexpr SPixel kBookmarkTab{0xFF, 0xEB, 0x3B, 255};

// Pages and bookmarks made from the asset set's records, one per page and kind.
class CDefinitionAdapter : public tndpokerlib::IGameLabSectionPagesAccordionAdapter {
 public:
  CDefinitionAdapter(libvint::CDisplayObjectsCreator& creator, const CTndVariant& definitions)
      : m_creator(creator), m_definitions(definitions) {}
  int32_t GetPageCount() override { return 5; }
  std::shared_ptr<CDisplayObject> GetPageView(int32_t index) override {
    return Made(m_pages[index], "gameLabAccordionPage");
  }
  std::shared_ptr<CDisplayObject> GetBookmarkView(int32_t index) override {
    return Made(m_bookmarks[index], "gameLabAccordionBookmark");
  }
  void OnPageAttached(int32_t, bool) override {}
  void OnPageDetached(int32_t) override {}
  void OnPageValues(int32_t, int32_t, int32_t, int32_t) override {}
  void OnBookmarkChangeStarted(int32_t, bool, bool) override {}
  void OnBookmarkChangeProgress(int32_t, bool, bool, bool, float) override {}
  void OnBookmarkChangeFinished(int32_t, bool, bool) override {}
  void OnSwipeChangeStarted(int32_t, bool, bool) override {}
  void OnSwipeChangeProgress(int32_t, bool, bool, float) override {}
  void OnSwipeChangeFinished(int32_t, bool, bool) override {}
  bool AcceptsObjectText(const void* object, const TTndString<char>& text) override {
    return object != nullptr && !text.empty();
  }

 private:
  std::shared_ptr<CDisplayObject> Made(std::shared_ptr<CDisplayObject>& kept, const char* record) {
    CTndVariant* definition = nullptr;
    if (!kept && m_definitions.TryGet(record, &definition)) kept = m_creator.CreateFromDefinition(*definition);
    return kept;
  }

  libvint::CDisplayObjectsCreator& m_creator;
  const CTndVariant& m_definitions;
  std::map<int32_t, std::shared_ptr<CDisplayObject>> m_pages;
  std::map<int32_t, std::shared_ptr<CDisplayObject>> m_bookmarks;
};

// The asset set's accordion screen on 800 x 600, page 2 of five current.
class GameLabAccordionDrawTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    MakeWindow(800, 600, 800, 600);
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/gameLabAccordion.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_creator.RegisterBuiltInTypes();
    tndpokerlib::TndRegisterLobbyControlTypes(m_creator);
    m_screen = m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    m_stage->RequestLayout();
  }
  void TearDown() override {
    m_adapter.reset();
    CAssetSetTest::TearDown();
  }

  void WritePicture(const platform::gpu::SRgbaImage& frame, const char* file) {
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / file).string();
    ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << file << ": " << picture << "\n";
  }

  libvint::CDisplayObjectsCreator m_creator;
  CTndVariant m_definitions;
  std::shared_ptr<CDefinitionAdapter> m_adapter;
};

TEST_F(GameLabAccordionDrawTest, DrawsTurnedShrunkBookmarksOnBothSides) {
  auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Named("gameLabAccordion"));
  ASSERT_NE(accordion, nullptr) << "made by the creator of \"gameLabAccordion\"";
  m_adapter = std::make_shared<CDefinitionAdapter>(m_creator, m_definitions);
  m_stage->Lock();
  accordion->SetAdapter(m_adapter);
  accordion->SetCurrentPage(2);
  m_stage->Unlock();
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_NO_FATAL_FAILURE(WritePicture(frame, "game_lab_accordion.png"));

  // 456 x 200 centred: the page at x 250-550, y 200-400, its header on top.
  EXPECT_TRUE(AreaIs(frame, 252, 232, 548, 398, kPageBody));
  EXPECT_TRUE(AreaIs(frame, 252, 202, 548, 228, kPageHeader));
  EXPECT_TRUE(AreaIs(frame, 250, 180, 550, 198, kBackground)) << "nothing above the page";

  // Bookmarks stand upright, their left end (the yellow tab) turned to the
  // bottom, 38 x 190 beside the page and 36 x 180 further out.
  struct SBookmark {
    int32_t centreX;
    int32_t halfWidth;
    int32_t halfHeight;
  };
  for (const SBookmark& b :
       {SBookmark{229, 19, 95}, SBookmark{571, 19, 95}, SBookmark{190, 18, 90}, SBookmark{610, 18, 90}}) {
    SCOPED_TRACE(::testing::Message() << "bookmark at x " << b.centreX);
    const int32_t tabTop = 300 + b.halfHeight - (b.halfHeight * 30) / 100;
    EXPECT_TRUE(AreaIs(frame, b.centreX - b.halfWidth + 2, 300 - b.halfHeight + 2, b.centreX + b.halfWidth - 2,
                       tabTop - 2, kBookmarkBody));
    EXPECT_TRUE(AreaIs(frame, b.centreX - b.halfWidth + 2, tabTop + 2, b.centreX + b.halfWidth - 2,
                       300 + b.halfHeight - 2, kBookmarkTab));
    EXPECT_TRUE(
        AreaIs(frame, b.centreX - 3, 300 - b.halfHeight - 8, b.centreX + 3, 300 - b.halfHeight - 2, kBackground))
        << "shrunk: shorter than the page";
  }
  // The 2 px margins between neighbours stay clear.
  EXPECT_TRUE(AreaIs(frame, 208, 250, 210, 350, kBackground));
  EXPECT_TRUE(AreaIs(frame, 248, 250, 250, 350, kBackground));
  EXPECT_TRUE(AreaIs(frame, 550, 250, 552, 350, kBackground));
  EXPECT_TRUE(AreaIs(frame, 590, 250, 592, 350, kBackground));
  EXPECT_TRUE(AreaIs(frame, 0, 0, 170, 600, kBackground)) << "nothing left of the outermost bookmark";

  // An animated change over two pages with the asset set's channel tables:
  // the pictures move in between, and the end is the layout of page 4.
  m_stage->Lock();
  accordion->ChangePage(4, false);
  m_stage->Unlock();
  bool moved = false;
  for (int32_t elapsed = 0; elapsed <= 1200; elapsed += 50) {
    m_stage->Lock();
    m_stage->AdvanceTime(elapsed == 0 ? 0 : 50);
    m_stage->Unlock();
    const platform::gpu::SRgbaImage between = Frame();
    if (elapsed == 600) {
      ASSERT_NO_FATAL_FAILURE(WritePicture(between, "game_lab_accordion_changing.png"));
    }
    // The incoming page slides over the neighbouring bookmark on its way.
    moved = moved || AreaIs(between, 553, 250, 589, 350, kPageBody);
  }
  m_stage->Lock();
  m_stage->AdvanceTime(0);
  m_stage->Unlock();
  EXPECT_FALSE(accordion->IsAnimating());
  EXPECT_EQ(accordion->GetCurrentPage(), 4);
  EXPECT_TRUE(moved) << "the page covered its neighbour while it changed";
  const platform::gpu::SRgbaImage after = Frame();
  ASSERT_NO_FATAL_FAILURE(WritePicture(after, "game_lab_accordion_page4.png"));
  // Four bookmarks on the left now, the page on the right of them, centred.
  const int32_t pageLeft = accordion->GetStoredView(4)->GetX();
  SRect bounds;
  accordion->GetStoredView(4)->GetBounds(nullptr, bounds);
  EXPECT_TRUE(AreaIs(after, bounds.left + 2, bounds.top + 32, bounds.right - 2, bounds.bottom - 2, kPageBody));
  EXPECT_GT(pageLeft, 0);
  accordion->GetStoredView(3)->GetBounds(nullptr, bounds);
  EXPECT_TRUE(AreaIs(after, bounds.left + 2, bounds.top + 2, bounds.right - 2, bounds.top + 20, kBookmarkBody));
}

}  // namespace

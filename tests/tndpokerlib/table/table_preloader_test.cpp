#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/display/display_objects_creator.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/libvint/media/media_test_files.h"

namespace {

constexpr int32_t kPreloaderWidth = 640;
constexpr int32_t kPreloaderHeight = 360;
constexpr SPixel kGround{14, 20, 30, 255};
constexpr SPixel kFelt{24, 110, 56, 255};
constexpr SPixel kRail{110, 62, 30, 255};
constexpr SPixel kTrack{60, 60, 60, 255};

class TablePreloaderTest : public CStageRenderTest {};

// The asset set's preloader, drawn on a 640 x 360 stage as a table window
// shows it from its first frame: needing no asset, it is complete at once.
TEST_F(TablePreloaderTest, DrawsTheGroundTheFeltWithItsRailAndTheTrack) {
  MakeWindow(kPreloaderWidth, kPreloaderHeight, kPreloaderWidth, kPreloaderHeight);
  const std::vector<uint8_t> bytes =
      mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/table/tablePreloader-Desktop.rdf.bin");
  ASSERT_FALSE(bytes.empty()) << "build the assets target first";
  CTndObject definition;
  ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
  CTndVariant records(definition.GetEntries());
  libvint::CDisplayObjectsCreator creator;
  creator.RegisterBuiltInTypes();
  m_stage->Lock();
  ASSERT_TRUE(creator.CreateChildren(m_stage.get(), *records.GetOrAdd("stageTablePreloaderLandscape")));
  m_stage->RequestLayout();
  m_stage->Unlock();

  const platform::gpu::SRgbaImage frame = Frame();
  const std::string picture =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "table_preloader.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(picture, frame));
  std::cout << "table preloader: " << picture << "\n";

  // The ground at the corners; the felt (64vw x 50vh) in the middle inside a
  // rail (70vw x 60vh); the track (40vw x 2vh) 8vh above the bottom.
  for (auto [x, y] : {std::pair{2, 2}, std::pair{kPreloaderWidth - 3, 2}, std::pair{2, kPreloaderHeight - 3}}) {
    EXPECT_EQ(PixelAt(frame, x, y), kGround) << x << "," << y;
  }
  EXPECT_TRUE(AreaIs(frame, 130, 100, 510, 260, kFelt));
  EXPECT_EQ(PixelAt(frame, 100, kPreloaderHeight / 2), kRail) << "left of the felt";
  EXPECT_EQ(PixelAt(frame, kPreloaderWidth / 2, 80), kRail) << "above the felt";
  EXPECT_EQ(PixelAt(frame, kPreloaderWidth / 2, 40), kGround) << "above the rail";
  EXPECT_EQ(PixelAt(frame, kPreloaderWidth / 2, kPreloaderHeight - 32), kTrack);
  EXPECT_EQ(PixelAt(frame, 150, kPreloaderHeight - 32), kGround) << "the track is 40vw wide";
}

}  // namespace

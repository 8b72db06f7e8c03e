#include "libvint/display/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "libvint/display/query_kind.h"
#include "libvint/media/sub_texture.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/display/render_fixture.h"

namespace libvint {
namespace {

// One quad as left, top, right, bottom and its texture coordinates u0, v0, u1, v1.
struct SQuadBox {
  float left, top, right, bottom, u0, v0, u1, v1;
};

SQuadBox BoxOf(const CVertexData2D& vertices, int32_t quad) {
  TRenderQuad corners;
  EXPECT_TRUE(vertices.GetQuad(quad, corners));
  return {corners[0].x, corners[0].y, corners[3].x, corners[3].y,
          corners[0].u, corners[0].v, corners[3].u, corners[3].v};
}

void ExpectBox(const SQuadBox& actual, const SQuadBox& expected) {
  EXPECT_NEAR(actual.left, expected.left, 1e-4);
  EXPECT_NEAR(actual.top, expected.top, 1e-4);
  EXPECT_NEAR(actual.right, expected.right, 1e-4);
  EXPECT_NEAR(actual.bottom, expected.bottom, 1e-4);
  EXPECT_NEAR(actual.u0, expected.u0, 1e-4);
  EXPECT_NEAR(actual.v0, expected.v0, 1e-4);
  EXPECT_NEAR(actual.u1, expected.u1, 1e-4);
  EXPECT_NEAR(actual.v1, expected.v1, 1e-4);
}

class ImageTest : public CStageRenderTest {
 protected:
  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(16, 16, 16, 16);
  }

  std::shared_ptr<ITexture> Solid(int32_t width, int32_t height, const SPixel& colour) {
    std::vector<uint8_t> pixels;
    for (int32_t i = 0; i < width * height; ++i) {
      pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    return Texture(pixels, width, height);
  }

  std::shared_ptr<CImage> Image(const std::shared_ptr<ITexture>& texture, int32_t width, int32_t height) {
    auto image = std::make_shared<CImage>();
    image->SetTexture(texture);
    image->SetSize(width, height);
    return image;
  }
};

TEST_F(ImageTest, EachScaleTypePlacesAndCropsThePicture) {
  struct SCase {
    int32_t scaleType;
    int32_t viewWidth;
    int32_t viewHeight;
    SQuadBox expected;
  };
  // A 20 x 10 picture.
  const std::vector<SCase> cases = {
      {kScaleFitXY, 40, 40, {0, 0, 40, 40, 0, 0, 1, 1}},
      {kScaleFitStart, 40, 40, {0, 0, 40, 20, 0, 0, 1, 1}},
      {kScaleFitCenter, 40, 40, {0, 10, 40, 30, 0, 0, 1, 1}},
      {kScaleFitEnd, 40, 40, {0, 20, 40, 40, 0, 0, 1, 1}},
      {kScaleCenter, 40, 40, {10, 15, 30, 25, 0, 0, 1, 1}},
      {kScaleCenter, 10, 4, {0, 0, 10, 4, 0.25f, 0.3f, 0.75f, 0.7f}},
      {kScaleCenterCrop, 40, 40, {0, 0, 40, 40, 0.25f, 0, 0.75f, 1}},
      {kScaleStartCrop, 40, 40, {0, 0, 40, 40, 0, 0, 0.5f, 1}},
      {kScaleEndCrop, 40, 40, {0, 0, 40, 40, 0.5f, 0, 1, 1}},
      {kScaleCenterInside, 40, 40, {10, 15, 30, 25, 0, 0, 1, 1}},
      {kScaleCenterInside, 10, 10, {0, 3, 10, 8, 0, 0, 1, 1}},
  };
  auto image = Image(Solid(20, 10, kRed), 0, 0);
  for (const SCase& entry : cases) {
    SCOPED_TRACE(testing::Message() << "type " << entry.scaleType << " in " << entry.viewWidth << " x "
                                    << entry.viewHeight);
    image->SetScaleType(entry.scaleType);
    image->SetSize(entry.viewWidth, entry.viewHeight);
    const CVertexData2D& vertices = image->GetPictureVertices();
    ASSERT_EQ(vertices.GetNumQuads(), 1);
    ExpectBox(BoxOf(vertices, 0), entry.expected);
  }
}

TEST_F(ImageTest, FlipsAndQuarterTurnsMoveTheTextureCoordinatesAroundTheCorners) {
  struct SCase {
    const char* name;
    bool flipU, flipV, clockwise, counterClockwise;
    // u, v at the top-left and the top-right corner.
    float topLeft[2];
    float topRight[2];
  };
  const std::vector<SCase> cases = {
      {"none", false, false, false, false, {0, 0}, {1, 0}},
      {"flip u", true, false, false, false, {1, 0}, {0, 0}},
      {"flip v", false, true, false, false, {0, 1}, {1, 1}},
      {"clockwise", false, false, true, false, {0, 1}, {0, 0}},
      {"counter-clockwise", false, false, false, true, {1, 0}, {1, 1}},
  };
  auto image = Image(Solid(8, 8, kRed), 8, 8);
  image->SetScaleType(kScaleFitXY);
  for (const SCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    image->SetFlipTextureU(entry.flipU);
    image->SetFlipTextureV(entry.flipV);
    image->SetRotateClockwise(entry.clockwise);
    image->SetRotateCounterClockwise(entry.counterClockwise);
    TRenderQuad quad;
    ASSERT_TRUE(image->GetPictureVertices().GetQuad(0, quad));
    EXPECT_FLOAT_EQ(quad[0].u, entry.topLeft[0]);
    EXPECT_FLOAT_EQ(quad[0].v, entry.topLeft[1]);
    EXPECT_FLOAT_EQ(quad[1].u, entry.topRight[0]);
    EXPECT_FLOAT_EQ(quad[1].v, entry.topRight[1]);
  }
  image->SetRotateClockwise(true);
  image->SetRotateCounterClockwise(true);
  EXPECT_FALSE(image->IsRotateClockwise());
}

TEST_F(ImageTest, AQuarterTurnSwapsThePicturesSidesForFitting) {
  // A 20 x 10 picture turned is 10 x 20: fitted centred into 40 x 40 it is
  // 20 wide and 40 high.
  auto image = Image(Solid(20, 10, kRed), 40, 40);
  image->SetRotateClockwise(true);
  ExpectBox(BoxOf(image->GetPictureVertices(), 0), {10, 0, 30, 40, 0, 1, 1, 0});
}

TEST_F(ImageTest, ANinePatchKeepsItsBordersAndStretchesItsMiddle) {
  auto image = Image(Solid(12, 12, kRed), 30, 20);
  image->SetScaleArea(4, 4, 8, 8);
  const float third = 1.0f / 3.0f;
  const float twoThirds = 2.0f / 3.0f;
  const std::vector<SQuadBox> expected = {
      {0, 0, 4, 4, 0, 0, third, third},
      {4, 0, 26, 4, third, 0, twoThirds, third},
      {26, 0, 30, 4, twoThirds, 0, 1, third},
      {0, 4, 4, 16, 0, third, third, twoThirds},
      {4, 4, 26, 16, third, third, twoThirds, twoThirds},
      {26, 4, 30, 16, twoThirds, third, 1, twoThirds},
      {0, 16, 4, 20, 0, twoThirds, third, 1},
      {4, 16, 26, 20, third, twoThirds, twoThirds, 1},
      {26, 16, 30, 20, twoThirds, twoThirds, 1, 1},
  };
  const CVertexData2D& vertices = image->GetPictureVertices();
  ASSERT_EQ(vertices.GetNumQuads(), 9);
  for (int32_t quad = 0; quad < 9; ++quad) {
    SCOPED_TRACE(quad);
    ExpectBox(BoxOf(vertices, quad), expected[static_cast<size_t>(quad)]);
  }

  // Narrower than its borders: they shrink together and the middle column goes.
  image->SetSize(6, 20);
  const CVertexData2D& narrow = image->GetPictureVertices();
  ASSERT_EQ(narrow.GetNumQuads(), 6);
  ExpectBox(BoxOf(narrow, 0), {0, 0, 3, 4, 0, 0, third, third});
  ExpectBox(BoxOf(narrow, 1), {3, 0, 6, 4, twoThirds, 0, 1, third});

  // A reversed area, or one empty both ways, is ignored; one of zero width
  // stretches across as a whole, keeping only its top and bottom rows.
  image->SetScaleArea(8, 4, 4, 8);
  image->SetScaleArea(4, 4, 4, 4);
  image->SetSize(30, 20);
  EXPECT_EQ(image->GetPictureVertices().GetNumQuads(), 9);
  image->SetScaleArea(4, 4, 4, 8);
  const CVertexData2D& rows = image->GetPictureVertices();
  ASSERT_EQ(rows.GetNumQuads(), 3);
  ExpectBox(BoxOf(rows, 0), {0, 0, 30, 4, 0, 0, 1, third});
  ExpectBox(BoxOf(rows, 1), {0, 4, 30, 16, 0, third, 1, twoThirds});
  ExpectBox(BoxOf(rows, 2), {0, 16, 30, 20, 0, twoThirds, 1, 1});
}

TEST_F(ImageTest, TheDefinitionsScaleAreaIsItsOriginAndSize) {
  CTndVariant record;
  CTndVariant area;
  for (const int32_t value : {4, 2, 4, 8}) area.PushBack(value);
  record.SetKey("scale_area", area);
  auto object = CImage::CreateFromDefinition(record);
  auto* image = dynamic_cast<CImage*>(object.get());
  ASSERT_NE(image, nullptr);
  image->SetTexture(Solid(12, 12, kRed));
  image->SetSize(30, 20);
  // Borders of 4 left and right, 2 at the top and the bottom.
  const CVertexData2D& vertices = image->GetPictureVertices();
  ASSERT_EQ(vertices.GetNumQuads(), 9);
  ExpectBox(BoxOf(vertices, 4), {4, 2, 26, 18, 1.0f / 3.0f, 1.0f / 6.0f, 2.0f / 3.0f, 5.0f / 6.0f});
}

TEST_F(ImageTest, AnAtlasPictureMapsIntoItsRegionOfThePage) {
  auto page = Solid(4, 4, kRed);
  struct SCase {
    const char* name;
    CSubTexture::SRegion region;
    bool rotated;
    // u, v at the top-left, top-right and bottom-left corners.
    float corners[3][2];
  };
  // A 2 x 4 picture.
  const std::vector<SCase> cases = {
      {"upright in the right half", {2, 0, 2, 4}, false, {{0.5f, 0}, {1, 0}, {0.5f, 1}}},
      {"turned clockwise in the top half", {0, 0, 4, 2}, true, {{1, 0}, {1, 0.5f}, {0, 0}}},
  };
  for (const SCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    const CSubTexture::SFrame frame{0, 0, 2, 4};
    auto picture = std::make_shared<CSubTexture>(page, "picture", entry.region, frame, entry.rotated);
    auto image = Image(picture, 2, 4);
    TRenderQuad quad;
    ASSERT_TRUE(image->GetPictureVertices().GetQuad(0, quad));
    for (int corner = 0; corner < 3; ++corner) {
      EXPECT_FLOAT_EQ(quad[corner].u, entry.corners[corner][0]) << "corner " << corner;
      EXPECT_FLOAT_EQ(quad[corner].v, entry.corners[corner][1]) << "corner " << corner;
    }
  }
}

TEST_F(ImageTest, ATrimmedAtlasPictureDrawsOnlyWhereItsRegionLies) {
  // A 4 x 4 picture whose pixels are the 2 x 2 region at (1, 2) of its
  // frame, stored at (0, 0) of a 4 x 4 page; shown 8 x 8, upright and flipped.
  auto page = Solid(4, 4, kRed);
  auto picture = std::make_shared<CSubTexture>(page, "picture", CSubTexture::SRegion{0, 0, 2, 2},
                                               CSubTexture::SFrame{1, 2, 4, 4}, false);
  auto image = Image(picture, 8, 8);
  ExpectBox(BoxOf(image->GetPictureVertices(), 0), {2, 4, 6, 8, 0, 0, 0.5f, 0.5f});
  image->SetFlipTextureU(true);
  ExpectBox(BoxOf(image->GetPictureVertices(), 0), {2, 4, 6, 8, 0.5f, 0, 0, 0.5f});
}

// One 4 x 4 atlas page holding two pictures: a 2 x 4 one (red above blue)
// turned clockwise into rows 0-1, and the pixels of a trimmed 4 x 4 one
// (green above white, 2 x 2 at (1, 2) of its frame) at (0, 2). Drawn twice
// their size, each shows upright and in its place, no texel of the other.
TEST_F(ImageTest, TrimmedAndRotatedAtlasPicturesDrawInPlaceAndUpright) {
  std::vector<uint8_t> pixels;
  const SPixel page[4][4] = {{kBlue, kBlue, kRed, kRed},
                             {kBlue, kBlue, kRed, kRed},
                             {kGreen, kGreen, kRed, kRed},
                             {kWhite, kWhite, kRed, kRed}};
  for (const auto& row : page) {
    for (const SPixel& pixel : row) pixels.insert(pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
  }
  auto atlas = Texture(pixels, 4, 4);
  auto rotated = std::make_shared<CSubTexture>(atlas, "rotated", CSubTexture::SRegion{0, 0, 4, 2},
                                               CSubTexture::SFrame{0, 0, 2, 4}, true);
  auto trimmed = std::make_shared<CSubTexture>(atlas, "trimmed", CSubTexture::SRegion{0, 2, 2, 2},
                                               CSubTexture::SFrame{1, 2, 4, 4}, false);
  m_stage->AddChild(Image(rotated, 4, 8));
  auto second = Image(trimmed, 8, 8);
  second->SetX(8);
  m_stage->AddChild(second);

  const platform::gpu::SRgbaImage frame = Frame();
  const std::string file =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / "atlas_pictures.png").string();
  ASSERT_TRUE(platform::gpu::WritePngFile(file, frame));
  EXPECT_TRUE(AreaIs(frame, 0, 0, 4, 4, kRed)) << "the turned picture's top";
  EXPECT_TRUE(AreaIs(frame, 0, 4, 4, 8, kBlue));
  EXPECT_TRUE(AreaIs(frame, 8, 0, 16, 4, kBlack)) << "the trimmed picture has no pixels above its region";
  EXPECT_TRUE(AreaIs(frame, 8, 4, 10, 8, kBlack));
  EXPECT_TRUE(AreaIs(frame, 10, 4, 14, 6, kGreen));
  EXPECT_TRUE(AreaIs(frame, 10, 6, 14, 8, kWhite));
  EXPECT_TRUE(AreaIs(frame, 14, 4, 16, 8, kBlack));
  EXPECT_TRUE(AreaIs(frame, 0, 8, 16, 16, kBlack));
}

TEST_F(ImageTest, ARenderedImageShowsItsTexelsWhereTheScaleTypePutsThem) {
  // Red, green over blue, white, fitted centred into a 16 x 8 image at (0, 4):
  // an 8 x 8 picture from (4, 4).
  const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto image = Image(Texture(pixels, 2, 2), 16, 8);
  image->SetY(4);
  m_stage->AddChild(image);
  const auto frame = Frame();
  EXPECT_EQ(PixelAt(frame, 4, 4), kRed);
  EXPECT_EQ(PixelAt(frame, 11, 4), kGreen);
  EXPECT_EQ(PixelAt(frame, 4, 11), kBlue);
  EXPECT_EQ(PixelAt(frame, 11, 11), kWhite);
  EXPECT_EQ(PixelAt(frame, 3, 8), (SPixel{0, 0, 0, 255}));
  EXPECT_EQ(PixelAt(frame, 12, 8), (SPixel{0, 0, 0, 255}));

  // Grey draws every texel with equal channels.
  image->SetBWState(true);
  const SPixel grey = PixelAt(Frame(), 4, 4);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  EXPECT_GT(grey.r, 0);
  EXPECT_LT(grey.r, 255);
}

TEST_F(ImageTest, ARenderedNinePatchKeepsItsOnePixelBorder) {
  // A 3 x 3 texture: red border, green centre, stretched over 16 x 8.
  std::vector<uint8_t> pixels;
  for (int32_t i = 0; i < 9; ++i) {
    const SPixel colour = i == 4 ? kGreen : kRed;
    pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
  }
  auto image = Image(Texture(pixels, 3, 3), 16, 8);
  image->SetScaleArea(1, 1, 2, 2);
  m_stage->AddChild(image);
  const auto frame = Frame();
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{0, 0}, {15, 0}, {0, 7}, {15, 7}, {8, 0}, {0, 4}, {15, 4}, {8, 7}}) {
    EXPECT_EQ(PixelAt(frame, x, y), kRed) << x << ", " << y;
  }
  EXPECT_TRUE(AreaIs(frame, 4, 3, 12, 5, kGreen));
}

TEST_F(ImageTest, AdjustedViewBoundsFollowThePicturesAspectRatio) {
  auto image = Image(Solid(20, 10, kRed), 0, 0);
  image->Measure(MeasureSpec::MakeMeasureSpec(100, MeasureSpec::EXACTLY),
                 MeasureSpec::MakeMeasureSpec(1000, MeasureSpec::AT_MOST));
  EXPECT_EQ(image->GetMeasuredWidth(), 100);
  EXPECT_EQ(image->GetMeasuredHeight(), 10);
  image->SetAdjustViewBounds(true);
  image->Measure(MeasureSpec::MakeMeasureSpec(100, MeasureSpec::EXACTLY),
                 MeasureSpec::MakeMeasureSpec(1000, MeasureSpec::AT_MOST));
  EXPECT_EQ(image->GetMeasuredHeight(), 50);
  image->Measure(MeasureSpec::MakeMeasureSpec(1000, MeasureSpec::AT_MOST),
                 MeasureSpec::MakeMeasureSpec(30, MeasureSpec::EXACTLY));
  EXPECT_EQ(image->GetMeasuredWidth(), 60);
}

TEST(ImageOptionsTest, AChangedFlipOrTurnLaysOutAgainAndAnEqualOneDoesNot) {
  using TSetter = void (CImage::*)(bool);
  for (const TSetter set : {TSetter{&CImage::SetFlipTextureU}, TSetter{&CImage::SetFlipTextureV},
                            TSetter{&CImage::SetRotateClockwise}, TSetter{&CImage::SetRotateCounterClockwise}}) {
    CImage image;
    image.ClearLayoutFlags();
    (image.*set)(false);
    EXPECT_FALSE(image.IsLayoutRequested());
    (image.*set)(true);
    EXPECT_TRUE(image.IsLayoutRequested());
    image.ClearLayoutFlags();
    (image.*set)(true);
    EXPECT_FALSE(image.IsLayoutRequested());
  }
}

TEST_F(ImageTest, TheDefinitionSetsTheImageKeysAndAnUnknownNameShowsNothing) {
  CTndVariant record;
  record.SetKey("scaletype", "centerCrop");
  record.SetKey("adjustViewBounds", true);
  CTndVariant area;
  for (const int32_t value : {1, 2, 3, 4}) area.PushBack(value);
  record.SetKey("scale_area", area);
  record.SetKey("active_area", area);
  record.SetKey("flipTextureV", true);
  record.SetKey("keepTextureStrongRef", false);
  record.SetKey("texture", "no such picture");
  auto object = CImage::CreateFromDefinition(record);
  auto* image = dynamic_cast<CImage*>(object.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetScaleType(), kScaleCenterCrop);
  EXPECT_TRUE(image->IsAdjustViewBounds());
  EXPECT_TRUE(image->HasScaleArea());
  EXPECT_EQ(image->GetActiveArea(), (SRect{1, 2, 3, 4}));
  EXPECT_TRUE(image->IsFlipTextureV());
  EXPECT_FALSE(image->IsKeepTextureStrongRef());
  EXPECT_FALSE(image->GetTexture());
  EXPECT_EQ(image->GetTextureName(), "no such picture") << "shown once such a picture loads";
  EXPECT_EQ(object->QueryKind(kQueryKindImage), static_cast<IImage*>(image));
  EXPECT_EQ(object->QueryKind(kQueryKindDisplayObject), object.get());
}

}  // namespace
}  // namespace libvint

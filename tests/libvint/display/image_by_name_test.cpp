#include <gtest/gtest.h>

#include <memory>

#include "libvint/display/image.h"
#include "libvint/render/texture.h"
#include "tests/libvint/display/asset_set_fixture.h"

namespace libvint {
namespace {

constexpr const char* kStripes = "display_samples/stripes";

// Images that take their textures by name from the samples' assets manager.
class CImageByNameTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadScreen("display/samples.rdf", 320, 180));
    m_image = std::make_shared<CImage>();
    ASSERT_TRUE(m_image->SetTextureByName(kStripes));
  }

  static void ExpectSize(const std::shared_ptr<ITexture>& texture, int32_t width, int32_t height) {
    ASSERT_NE(texture, nullptr);
    int32_t actualWidth = 0;
    int32_t actualHeight = 0;
    texture->GetSize(actualWidth, actualHeight);
    EXPECT_EQ(actualWidth, width);
    EXPECT_EQ(actualHeight, height);
  }

  // Loads another picture (the first screen's 32 x 32 chip) under the name.
  bool ReplaceStripes() { return m_assets->ReleaseTexture(kStripes, true) && LoadChipAsStripes(); }
  bool LoadChipAsStripes() {
    CTndVariant record;
    record.SetKey("id", kStripes);
    record.SetKey("file", "app:/assets/screens/first_screen_chip.png");
    CTndVariant textures;
    textures.PushBack(record);
    CTndVariant lists;
    lists.SetKey("textures", textures);
    return LoadAssetLists(lists) && m_assets->GetTexture(kStripes) != nullptr;
  }

  std::shared_ptr<CImage> m_image;
};

TEST_F(CImageByNameTest, RefreshResolvesTheNameAgain) {
  ExpectSize(m_image->GetTexture(), 64, 32);
  TTndString<char> name;
  static_cast<IImage&>(*m_image).GetTextureName(name);
  EXPECT_EQ(name, kStripes);

  ASSERT_TRUE(ReplaceStripes());
  // Held until refreshed.
  ExpectSize(m_image->GetTexture(), 64, 32);
  m_image->RefreshTexture();
  ExpectSize(m_image->GetTexture(), 32, 32);
  EXPECT_EQ(m_image->GetTextureName(), kStripes);

  ASSERT_TRUE(m_assets->ReleaseTexture(kStripes, true));
  m_image->RefreshTexture();
  EXPECT_EQ(m_image->GetTexture(), nullptr) << "nothing answers to the name any more";
  EXPECT_EQ(m_image->GetTextureName(), kStripes) << "kept for when it loads again";
}

// A view often lays itself out before its texture group has loaded.
TEST_F(CImageByNameTest, ANameSetBeforeItsTextureLoadsShowsItOnceLoaded) {
  ASSERT_TRUE(m_assets->ReleaseTexture(kStripes, true));
  m_image = std::make_shared<CImage>();
  EXPECT_FALSE(m_image->SetTextureByName(kStripes)) << "not there yet";
  EXPECT_EQ(m_image->GetTexture(), nullptr);
  EXPECT_EQ(m_image->GetTextureName(), kStripes);
  ASSERT_TRUE(LoadChipAsStripes());
  ExpectSize(m_image->GetTexture(), 32, 32);
}

TEST_F(CImageByNameTest, RefreshEmptiesAnImageWithoutAName) {
  const std::shared_ptr<ITexture> texture = m_image->GetTexture();
  m_image->SetTexture(texture);
  ASSERT_EQ(m_image->GetTexture(), texture);
  m_image->RefreshTexture();
  EXPECT_EQ(m_image->GetTexture(), nullptr);
}

TEST_F(CImageByNameTest, ReleaseAndClearDropNameAndTexture) {
  for (void (IImage::*drop)() : {&IImage::ReleaseTexture, &IImage::ClearTexture}) {
    ASSERT_TRUE(m_image->SetTextureByName(kStripes));
    (static_cast<IImage&>(*m_image).*drop)();
    EXPECT_EQ(m_image->GetTexture(), nullptr);
    EXPECT_TRUE(m_image->GetTextureName().empty());
    EXPECT_NE(m_assets->GetTexture(kStripes), nullptr) << "other images may still show it";
  }
}

TEST_F(CImageByNameTest, HoldTextureIsTheStrongReferenceFlag) {
  m_image->SetHoldTexture(false);
  EXPECT_FALSE(m_image->IsKeepTextureStrongRef());
  // Resolved by name while the manager has it.
  ExpectSize(m_image->GetTexture(), 64, 32);
  m_image->SetHoldTexture(true);
  EXPECT_TRUE(m_image->IsKeepTextureStrongRef());
}

}  // namespace
}  // namespace libvint

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/lobby/hidden_records.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

struct SBarSize {
  int32_t width;
  int32_t height;
};

// One place of the bar: its object and the colour that shows it is drawn
// there. The casino, promotion-package, notifications and mailbox places
// get a test plate of their colour under their own content (the first two
// have none: their views fill them). The settings icon's grey is also the
// identity box's edit marks. A button with an icon and a caption fills its
// icon's part of its place with the icon's plate.
struct SPlace {
  const char* name;
  SPixel colour;
  bool plate;
  bool alsoInTheBox = false;
  const char* icon = nullptr;
  const char* caption = nullptr;
  const char* captionText = nullptr;
};

constexpr SPlace kPlaces[] = {
    {"identityQuickSelectorCurrentIdentityContainer", {0x20, 0x28, 0x33, 255}, false},
    {"lobbyOpenDashboardViewButton",
     {0, 150, 136, 255},
     false,
     false,
     "lobbyOpenDashboardViewButtonImage",
     "lobbyOpenDashboardViewButtonCaption",
     "Dashboard"},
    {"lobbyOpenPromotionsButton",
     {216, 27, 96, 255},
     false,
     false,
     "lobbyOpenPromotionsButtonImage",
     "lobbyOpenPromotionsButtonCaption",
     "Promotions"},
    {"lobbyOpenSettingsButton",
     {158, 158, 158, 255},
     false,
     true,
     "lobbyOpenSettingsButtonImage",
     "lobbyOpenSettingsButtonCaption",
     "Settings"},
    {"lobbyOpenCasinoLobbyButton", {255, 0, 255, 255}, true},
    {"lobbyOpenPromotionPackageOverlayButton", {0, 255, 255, 255}, true},
    {"lobbyOpenNotificationsListPopupButton", {255, 128, 0, 255}, true},
    {"lobbyOpenMailbox", {128, 255, 0, 255}, true},
};

bool Near(const SPixel& p, const SPixel& colour) {
  return std::abs(p.r - colour.r) <= 3 && std::abs(p.g - colour.g) <= 3 && std::abs(p.b - colour.b) <= 3;
}

// Small white letters over the bar are mostly their smoothed edges.
bool Light(const SPixel& p) { return p.r >= 160 && p.g >= 160 && p.b >= 160; }

bool Inside(const libvint::SRect& area, int32_t x, int32_t y) {
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

bool Overlap(const libvint::SRect& a, const libvint::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The asset set's lobby (its main layout and its modal items on one stage
// drawn by the software renderer) with every button of the bottom bar shown
// and the identity panel's box at its place, at the window's first size
// and at the designed width.
class LobbyBottomBarDrawTest : public CAssetSetTest, public ::testing::WithParamInterface<SBarSize> {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    const SBarSize size = GetParam();
    MakeWindow(size.width, size.height, size.width, size.height);
    CTndVariant lobby = Definitions("lobby/lobby-Desktop.rdf");
    CTndVariant identity = Definitions("lobby/identityViews.rdf");
    ASSERT_FALSE(HasFatalFailure());
    m_assets = std::make_unique<libvint::CAssetsManager>();
    ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
    CTndVariant lists;
    for (const char* kind : {"fonts", "textures"}) lists.SetKey(kind, *lobby.GetOrAdd(kind));
    ASSERT_TRUE(LoadAssetLists(lists));
    libvint::TndSetAssetsManagerOverride(m_assets.get());
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    const tndpokerlib::CTndStageLock lock(m_stage.get());
    lobbytest::AddLobbyLayers(*m_stage, m_creator, lobby);
    // The panel's own definition in its place, as the panel builds it.
    libvint::CDisplayObject* panel = Named("identityQuickSelector");
    ASSERT_NE(panel, nullptr);
    panel->AddChild(m_creator.CreateFromDefinition(*identity.GetOrAdd("identityQuickSelector")));
    panel->SetVisible(true);
    Named("identityQuickSelectorPopup")->SetVisible(false);
    Named("identityQuickSelectorPopupAnimationCover")->SetVisible(false);
    for (const SPlace& place : kPlaces) {
      libvint::CDisplayObject* object = Named(place.name);
      ASSERT_NE(object, nullptr) << place.name;
      object->SetVisible(true);
      if (place.plate) object->AddChildAt(Plate(place.colour), 0);
    }
    m_stage->RequestLayout();
  }
  void TearDown() override {
    libvint::TndSetLocalizerOverride(nullptr);
    libvint::TndSetAssetsManagerOverride(nullptr);
    CAssetSetTest::TearDown();
  }

  CTndVariant Definitions(const char* file) {
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath(std::string(file) + ".bin"));
    EXPECT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    EXPECT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    return CTndVariant(definition.GetEntries());
  }
  std::shared_ptr<libvint::CDisplayObject> Plate(const SPixel& colour) {
    CTndVariant plate(TndVariantMap{});
    plate.SetKey("type", "framelayout");
    plate.SetKey("layout_width", "match_parent");
    plate.SetKey("layout_height", "match_parent");
    CTndVariant argb;
    argb.SetUInt32(0xFF000000u | (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.g) << 8) |
                   static_cast<uint32_t>(colour.b));
    plate.SetKey("layout_background", argb);
    return m_creator.CreateFromDefinition(plate);
  }
  libvint::SRect BoundsOf(const char* name) {
    libvint::SRect bounds{};
    Named(name)->GetBounds(nullptr, bounds);
    return bounds;
  }

  std::string TextOf(const char* name) {
    auto* field = static_cast<libvint::ITextField*>(Named(name)->QueryKind(libvint::kQueryKindTextField));
    return field != nullptr ? field->GetText().c_str() : "";
  }

  libvint::CDisplayObjectsCreator m_creator;
  libvint::CLangLocalizer m_texts;
};

// Each of the bar's seven buttons and the identity box has a place of its
// own inside the bar: no two places meet, and each one's colour is drawn in
// its place and nowhere else on the bar.
TEST_P(LobbyBottomBarDrawTest, EveryButtonAndTheIdentityBoxHaveAPlaceOfTheirOwn) {
  const SBarSize size = GetParam();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  const std::string name = "lobby_bottom_bar_" + std::to_string(size.width) + ".png";
  const std::string path =
      (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
  ASSERT_TRUE(platform::gpu::WritePngFile(path, frame));
  std::cout << name << ": " << path << "\n";

  const libvint::SRect bar = BoundsOf("lobbyBottomBarButtonsContainer");
  EXPECT_EQ(bar.right - bar.left, size.width);
  std::vector<libvint::SRect> places;
  for (const SPlace& place : kPlaces) places.push_back(BoundsOf(place.name));
  for (size_t i = 0; i < places.size(); ++i) {
    const libvint::SRect& area = places[i];
    EXPECT_GE(area.left, bar.left) << kPlaces[i].name;
    EXPECT_LE(area.right, bar.right) << kPlaces[i].name;
    EXPECT_GE(area.top, bar.top) << kPlaces[i].name;
    EXPECT_LE(area.bottom, bar.bottom) << kPlaces[i].name;
    for (size_t j = i + 1; j < places.size(); ++j)
      EXPECT_FALSE(Overlap(area, places[j])) << kPlaces[i].name << " meets " << kPlaces[j].name;
  }
  for (size_t i = 0; i < places.size(); ++i) {
    const libvint::SRect& area = places[i];
    int32_t inside = 0;
    int32_t outside = 0;
    for (int32_t y = std::max(0, bar.top); y < std::min(frame.height, bar.bottom); ++y) {
      for (int32_t x = 0; x < frame.width; ++x) {
        if (!Near(PixelAt(frame, x, y), kPlaces[i].colour)) continue;
        if (kPlaces[i].alsoInTheBox && Inside(places[0], x, y)) continue;
        ++(Inside(area, x, y) ? inside : outside);
      }
    }
    // A plate shows around its content; an icon or the box fills most of it.
    const libvint::SRect filled = kPlaces[i].icon != nullptr ? BoundsOf(kPlaces[i].icon) : area;
    const int32_t pixels = (filled.right - filled.left) * (filled.bottom - filled.top);
    EXPECT_GT(inside, kPlaces[i].plate ? pixels / 8 : pixels / 2) << kPlaces[i].name << " drawn in its place";
    EXPECT_EQ(outside, 0) << kPlaces[i].name << " drawn outside its place";
  }
}

// The dashboard, promotions and settings buttons each show a white sign on
// their icon's plate, and under the icon their caption, in white letters on
// the bar, inside the button.
TEST_P(LobbyBottomBarDrawTest, TheMiddleButtonsShowTheirSignsOverTheirCaptions) {
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  const SPixel white{255, 255, 255, 255};
  for (const SPlace& place : kPlaces) {
    if (place.caption == nullptr) continue;
    SCOPED_TRACE(place.name);
    ASSERT_NE(Named(place.caption), nullptr);
    const libvint::SRect button = BoundsOf(place.name);
    const libvint::SRect icon = BoundsOf(place.icon);
    const libvint::SRect caption = BoundsOf(place.caption);
    EXPECT_EQ(TextOf(place.caption), place.captionText);
    EXPECT_GE(caption.top, icon.bottom);
    EXPECT_TRUE(caption.left >= button.left && caption.right <= button.right && caption.bottom <= button.bottom);
    EXPECT_GT(caption.right - caption.left, (icon.right - icon.left) / 2) << "the caption holds a word";
    int32_t sign = 0;
    for (int32_t y = icon.top; y < icon.bottom; ++y)
      for (int32_t x = icon.left; x < icon.right; ++x) sign += Near(PixelAt(frame, x, y), white) ? 1 : 0;
    EXPECT_GT(sign, (icon.right - icon.left) * (icon.bottom - icon.top) / 20) << "the sign";
    int32_t letters = 0;
    for (int32_t y = caption.top; y < caption.bottom; ++y)
      for (int32_t x = caption.left; x < caption.right; ++x) letters += Light(PixelAt(frame, x, y)) ? 1 : 0;
    EXPECT_GT(letters, (caption.right - caption.left) * (caption.bottom - caption.top) / 20) << "the letters";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, LobbyBottomBarDrawTest,
                         ::testing::Values(SBarSize{1008, 729}, SBarSize{2048, 1152}),
                         [](const ::testing::TestParamInfo<SBarSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

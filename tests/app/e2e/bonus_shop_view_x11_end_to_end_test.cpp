#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>

#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"

namespace {

constexpr const char* kTiles = "bonusShopTridoraPageBundlesListView";

int32_t MenuRowOf(libvint::CListView& list, int32_t wanted) {
  auto provider = std::dynamic_pointer_cast<tndpokerlib::CTndGenericSlideMenuDataProvider>(list.GetDataProvider());
  for (int32_t i = 0; provider != nullptr && i < provider->GetCount(); ++i) {
    int32_t action = -1;
    bool broadcast = false;
    TTndString<char> link;
    if (provider->GetItemAction(i, action, broadcast, link) && action == wanted) return i;
  }
  return -1;
}

std::string TextOf(libvint::IStage* stage, const std::string& name) {
  auto* text = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return text != nullptr ? std::string(text->GetText().c_str()) : std::string();
}

// The label of a shown button of the shop's selector (its child 1).
std::string SelectorLabel(libvint::IStage* stage, int32_t button) {
  auto* object = dynamic_cast<libvint::CDisplayObject*>(
      CX11ClientRun::FindShownObject(stage, "bonusShopFilterSelectorPopupButton" + std::to_string(button)));
  auto* text = object != nullptr && object->GetNumChildren() > 1
                   ? dynamic_cast<libvint::CTextField*>(object->GetChildObjectAt(1))
                   : nullptr;
  return text != nullptr ? std::string(text->GetText().c_str()) : std::string();
}

// The tile at `column` of the jackpot page's first row, when it shows.
libvint::CDisplayObject* Tile(libvint::IStage* stage, int32_t column) {
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, kTiles));
  if (list == nullptr || list->GetNumChildren() == 0) return nullptr;
  libvint::CDisplayObject* row = list->GetChildObjectAt(0);
  if (row == nullptr || !row->IsVisible() || column >= row->GetNumChildren()) return nullptr;
  libvint::CDisplayObject* tile = row->GetChildObjectAt(column);
  return tile != nullptr && tile->IsVisible() ? tile : nullptr;
}

bool Veiled(libvint::CDisplayObject* tile) {
  return tile != nullptr && tile->GetNumChildren() > 5 && tile->GetChildObjectAt(5)->IsVisible();
}

// A point of the tile's picture away from its texts, in the window's client area.
platform::SPoint FaceOf(CX11ClientRun& run, libvint::IStage* stage, libvint::CDisplayObject* tile) {
  platform::SRect rect{};
  if (tile == nullptr || !run.ClientRectOfObject(stage, tile, rect)) return {-1, -1};
  return {(rect.left + rect.right) / 2 + 100, (rect.top + rect.bottom) / 2 + 20};
}

struct SPixel {
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
};

SPixel PixelAt(const platform::gpu::SRgbaImage& picture, const platform::SPoint& at) {
  const size_t index = (static_cast<size_t>(at.y) * static_cast<size_t>(picture.width) + static_cast<size_t>(at.x)) * 4;
  return {picture.pixels[index], picture.pixels[index + 1], picture.pixels[index + 2]};
}

// The filter list's row labels as the X server shows them: each label's
// rectangle in the client area by its text.
std::map<std::string, platform::SRect> RowLabels(CX11ClientRun& run, libvint::IStage* stage) {
  std::map<std::string, platform::SRect> labels;
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, "bonusShopViewFilterList"));
  for (int32_t i = 0; list != nullptr && i < list->GetNumChildren(); ++i) {
    libvint::CDisplayObject* row = list->GetChildObjectAt(i);
    auto text = std::dynamic_pointer_cast<libvint::CTextField>(libvint::TndGetChildByIndexPath(row, "0/1"));
    platform::SRect rect{};
    if (text && row->IsVisible() && run.ClientRectOfObject(stage, text.get(), rect))
      labels[text->GetText().c_str()] = rect;
  }
  return labels;
}

// The buy popup's object of that name, on whichever stage the popup went.
libvint::IStage* StageShowing(CTalmirLobby& lobby, const std::string& name) {
  for (libvint::IStage* stage : {lobby.GetModalStage(), lobby.GetMainStage()})
    if (stage != nullptr && CX11ClientRun::FindShownObject(stage, name) != nullptr) return stage;
  return nullptr;
}

// With prosody and the operator double's bonus shop (demo mode with
// --bonus-shop): after login real clicks open the slide menu's bonus shop
// entry, pick the jackpot category in the selector the shop opens at its
// show, tap the 6.00 ticket (600 of the player's 1,500 points), move the buy
// popup's quantity to 2 and confirm; the double records two "buybundle",
// pushes 300 points, the shop shows them and veils the tickets they no
// longer buy, as the X server shows.
TEST(BonusShopViewX11EndToEndTest, TheMenuEntryOpensTheShopAndTwoTicketsBoughtReachTheDouble) {
  CX11ClientRun run({"--bonus-shop"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kMenu, kEntry, kSelector, kTile, kQuantity, kConfirm, kBought, kDone } phase = kMenu;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  std::string categoryBar;
  std::string selectorLabel;
  std::string points;
  platform::gpu::SRgbaImage picture;
  platform::SPoint affordable{-1, -1};
  platform::SPoint veiled{-1, -1};
  platform::SRect bar{};
  std::map<std::string, platform::SRect> rows;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    libvint::IStage* modal = lobby->GetModalStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
      return false;
    };
    const auto every = [&](int32_t period) { return (frames - since) % period == period - 1; };
    switch (phase) {
      case kMenu:
        if (!run.ClickShown(stage, "lobbyMainMenuButton")) return deadline.Passed();
        return next(kEntry);
      case kEntry: {
        auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(modal, "lobbyMainSlideMenuList"));
        const int32_t row = list == nullptr ? -1 : MenuRowOf(*list, GM_TNDPOKER_LOBBY_BONUS_SHOP_MENU_CLICKED);
        if (row < 0 || !every(30)) return deadline.Passed();
        if (!run.ClickShown(modal, "lobbyMainSlideMenuList", row - list->GetFirstShownPosition()))
          return deadline.Passed();
        return next(kSelector);
      }
      case kSelector:
        // The bundles came and the selector opened with the categories: the jackpot tickets are the second.
        selectorLabel = SelectorLabel(stage, 1);
        if (selectorLabel.rfind("Jackpot tickets", 0) != 0 || !every(20)) return deadline.Passed();
        run.ClickShown(stage, "bonusShopFilterSelectorPopupButton1");
        return next(kTile);
      case kTile: {
        categoryBar = TextOf(stage, "bonusShopViewTextFilterCategorySelector");
        libvint::CDisplayObject* tile = Tile(stage, 2);
        platform::SPoint point{};
        if (categoryBar.rfind("Jackpot tickets", 0) != 0 || tile == nullptr || !every(20) ||
            !run.ScreenPointOfObject(stage, tile, 0.5f, 0.5f, point))
          return deadline.Passed();
        run.Click(point);
        return next(kQuantity);
      }
      case kQuantity: {
        // The slider's track right of its thumb steps up, to the 2 the points allow.
        libvint::IStage* popup = StageShowing(*lobby, "bonusShopBuyBundlePopupSlider");
        auto* slider = popup == nullptr ? nullptr
                                        : dynamic_cast<tndpokerlib::CSlider*>(
                                              CX11ClientRun::FindShownObject(popup, "bonusShopBuyBundlePopupSlider"));
        if (slider != nullptr && slider->GetValue() == 2) return next(kConfirm);
        platform::SPoint point{};
        if (slider == nullptr || !every(20) ||
            !run.ScreenPointOf(popup, "bonusShopBuyBundlePopupSlider", 0.9f, 0.5f, point))
          return deadline.Passed();
        run.Click(point);
        return false;
      }
      case kConfirm: {
        libvint::IStage* popup = StageShowing(*lobby, "bonusShopBuyBundlePopupButtonSubmit");
        if (popup == nullptr || !every(10) || !run.ClickShown(popup, "bonusShopBuyBundlePopupButtonSubmit"))
          return deadline.Passed();
        return next(kBought);
      }
      case kBought:
        points = TextOf(stage, "bonusShopViewTextBonusPointsValue");
        if (points != "300" || !Veiled(Tile(stage, 2)) || !run.ServerShowsTheChange(stage->GetWindow()))
          return deadline.Passed();
        picture = run.ReadWindow(stage->GetWindow());
        affordable = FaceOf(run, stage, Tile(stage, 0));
        veiled = FaceOf(run, stage, Tile(stage, 2));
        run.ClientRectOf(stage, "bonusShopViewTextFilterCategorySelector", bar);
        rows = RowLabels(run, stage);
        next(kDone);
        return true;
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone) << "phase " << phase << " selector \"" << selectorLabel << "\" bar \"" << categoryBar
                          << "\" points \"" << points << "\"\n"
                          << run.Client().Log();
  std::cout << "the lobby's bonus shop: " << CX11ClientRun::SavePng("bonus_shop_view.png", picture) << "\n";
  COperatorDouble& operatorDouble = run.Client().Double();
  const CTndVariant asked =
      tndpokerlib::testing::ParseJson(operatorDouble.Received("kind=xmpp&action=getbundles", 1, 0));
  ASSERT_GE(asked.Count(), 1u);
  EXPECT_FALSE(TndRecord::Text(TndRecord::Member(TndRecord::Member(*asked.GetVector()[0], "params"), "locale")).empty())
      << "getbundles carries the player's locale";
  const CTndVariant bought = tndpokerlib::testing::ParseJson(operatorDouble.Received("kind=xmpp&action=buybundle", 2));
  ASSERT_EQ(bought.Count(), 2u);
  for (const TndVariantPtr& command : bought.GetVector())
    EXPECT_EQ(512u, TndRecord::Member(TndRecord::Member(*command, "params"), "bundleid").ToUInt32());
  EXPECT_EQ("Jackpot tickets (3)", categoryBar);
  // The bar's label in white; the chosen category's row in the selected white, another in the normal grey.
  EXPECT_GT(CountNear(picture, 0xFF, 0xFF, 0xFF, 24, bar), 20);
  ASSERT_EQ(1u, rows.count("Jackpot tickets"));
  ASSERT_EQ(1u, rows.count("Cash game tickets"));
  EXPECT_GT(CountNear(picture, 0xFF, 0xFF, 0xFF, 24, rows["Jackpot tickets"]), 20);
  EXPECT_EQ(0, CountNear(picture, 0xFF, 0xFF, 0xFF, 24, rows["Cash game tickets"]));
  EXPECT_GT(CountNear(picture, 0x99, 0x99, 0x99, 12, rows["Cash game tickets"]), 20);
  // The 150-point ticket's face is the tile's blue; the 600-point one is veiled, far darker.
  ASSERT_FALSE(picture.pixels.empty());
  ASSERT_GE(affordable.x, 0);
  ASSERT_GE(veiled.x, 0);
  const auto face = PixelAt(picture, affordable);
  const auto dark = PixelAt(picture, veiled);
  EXPECT_NEAR(face.r, 26, 12);
  EXPECT_NEAR(face.g, 82, 12);
  EXPECT_NEAR(face.b, 140, 12);
  EXPECT_LT(dark.b + 40, face.b) << int(dark.r) << "," << int(dark.g) << "," << int(dark.b);
}

}  // namespace

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/ipoker_db_leaderboards_table.h"
#include "tndpokerlib/promotions/details/leaderboards_promo_view_context_page_list_data_provider.h"

namespace {

constexpr char kList[] = "leaderboardsPromoViewContextList";
constexpr char kOptIn[] = "leadeboardsPromoViewContextPageLBRecordButtonOptIn";
constexpr char kDetails[] = "leaderboardsPromoViewDetails";
// The opt-in buttons' green, the places' gold and the player's own row.
constexpr uint8_t kOptInGreen[] = {0x00, 0x78, 0x38};
constexpr uint8_t kPlaceGold[] = {0xFF, 0xD2, 0x28};
constexpr uint8_t kOwnRow[] = {0x00, 0x6E, 0x3C};

tndpokerlib::CLeaderboardsPromoViewContextPageListDataProvider* ListProvider(libvint::IStage* stage) {
  auto* list = dynamic_cast<libvint::CListView*>(CX11ClientRun::FindShownObject(stage, kList));
  if (list == nullptr) return nullptr;
  return dynamic_cast<tndpokerlib::CLeaderboardsPromoViewContextPageListDataProvider*>(list->GetDataProvider().get());
}

std::vector<std::string> RowIds(libvint::IStage* stage) {
  std::vector<std::string> ids;
  tndpokerlib::CLeaderboardsPromoViewContextPageListDataProvider* provider = ListProvider(stage);
  for (int32_t i = 0; provider != nullptr && i < provider->GetLeaderboardCount(); ++i) {
    tndpokerlib::STndPokerDBLeaderboardRecord record;
    provider->GetLeaderboard(i, record);
    ids.push_back(record.id.c_str());
  }
  return ids;
}

std::string TextOf(libvint::IStage* stage, const std::string& name) {
  auto* field = dynamic_cast<libvint::CTextField*>(stage->FindObjectByName(name));
  return field != nullptr ? field->GetText().c_str() : "<none>";
}

// In demo mode with the double's promotions and its showcase leaderboards:
// the promotions view opened from the bottom bar's menu by XTest, its tabs
// clicked until the leaderboards list shows the double's three boards best
// place first, the sprint's with an opt-in button. A click on that button
// makes the double receive "selectoptin", whose reply turns the row into an
// opted-in one; a click on the cash week's row slides to its page, whose
// details the double's loopback server is asked for. Both read back from
// the X server with the buttons', places' and own row's colours counted.
TEST(PromotionsLeaderboardsX11EndToEndTest, TheListOptsInAndOpensALeaderboardsPage) {
  CX11ClientRun run({"--promotions", "--leaderboards-showcase"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  CPromotionsViewWalk walk("leaderboard");
  std::vector<std::string> order;
  std::string optIns;
  std::string details;
  std::string detailsName;
  std::string ownRow;
  std::string listPicture;
  std::string detailsPicture;
  int32_t greenBefore = 0;
  int32_t goldBefore = 0;
  int32_t greenAfter = -1;
  int32_t ownRowPixels = 0;
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&] {
      ++step;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    if (step < 3) {
      const CPromotionsViewWalk::EStep walked =
          walk.Step(run, stage, [](libvint::IStage* shown) { return CX11ClientRun::FindShownObject(shown, kList); });
      if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
      step = 3;
      deadline.Restart();
      return false;
    }
    switch (step) {
      case 3: {
        // The list fills once the table has the double's list and the hub its opt-ins.
        platform::SRect rect{};
        order = RowIds(stage);
        if (order.size() < 3 || CX11ClientRun::FindShownObject(stage, kOptIn) == nullptr ||
            !CX11ClientRun::LayoutSettled(stage, kList) || !run.ClientRectOf(stage, kList, rect) ||
            !run.ServerShowsTheChange(stage->GetWindow())) {
          return late;
        }
        const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
        greenBefore = CountNear(image, kOptInGreen[0], kOptInGreen[1], kOptInGreen[2], 6, rect);
        goldBefore = CountNear(image, kPlaceGold[0], kPlaceGold[1], kPlaceGold[2], 40, rect);
        listPicture = CX11ClientRun::SavePng("promotions_leaderboards.png", image);
        if (!run.ClickShown(stage, kOptIn)) return late;
        return next();
      }
      case 4: {
        optIns = run.Client().Double().Received("kind=xmpp&action=selectoptin", 1, 0);
        platform::SRect rect{};
        // The hub's 111287 after the reply rebuilds the rows: no opt-in button is left.
        if (optIns == "[]" || CX11ClientRun::FindShownObject(stage, kOptIn) != nullptr ||
            !CX11ClientRun::LayoutSettled(stage, kList) || !run.ClientRectOf(stage, kList, rect) ||
            !run.ServerShowsTheChange(stage->GetWindow())) {
          return late;
        }
        greenAfter =
            CountNear(run.ReadWindow(stage->GetWindow()), kOptInGreen[0], kOptInGreen[1], kOptInGreen[2], 6, rect);
        // The cash week's row: second, after the marathon's 12th place.
        if (!run.ClickShown(stage, kList, 1)) return late;
        return next();
      }
      default:
        break;
    }
    details = run.Client().Double().Received("kind=http&path=/poker/leaderboard/get", 1, 0);
    detailsName = TextOf(stage, "leaderboardsPromoViewDetailsTextName");
    ownRow = TextOf(stage, "leaderboardsPromoViewDetailsTextUserPosition") + " " +
             TextOf(stage, "leaderboardsPromoViewDetailsTextUserName");
    platform::SRect rect{};
    if (CX11ClientRun::FindShownObject(stage, kDetails) == nullptr || detailsName != "Cash week" ||
        CX11ClientRun::FindShownObject(stage, "leaderboardsPromoViewDetailsUserPositionContainer") == nullptr ||
        !e2etest::CObjectRest::InPlace(stage, CX11ClientRun::FindShownObject(stage, kDetails)) ||
        !CX11ClientRun::LayoutSettled(stage, kDetails) || !run.ClientRectOf(stage, kDetails, rect) ||
        !run.ServerShowsTheChange(stage->GetWindow())) {
      return late;
    }
    const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
    ownRowPixels = CountNear(image, kOwnRow[0], kOwnRow[1], kOwnRow[2], 6, rect);
    detailsPicture = CX11ClientRun::SavePng("promotions_leaderboard_details.png", image);
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(listPicture.empty()) << "the list never showed (step " << step << ", " << walk.Where() << ")\n"
                                    << run.Client().Log();
  std::cout << "list: " << listPicture << "\ndetails: " << detailsPicture << "\n";
  EXPECT_EQ(order, (std::vector<std::string>{"lbMttMarathon", "lbCashWeek", "lbSngSprint"})) << "12th, 3rd, unranked";
  EXPECT_GT(greenBefore, 2500) << "the sprint's opt-in button";
  EXPECT_GT(goldBefore, 30) << "the places 12 and 3";
  EXPECT_NE(optIns.find("lbSngSprintOptIn"), std::string::npos) << optIns;
  EXPECT_EQ(greenAfter, 0) << "no opt-in button after the reply";
  EXPECT_EQ(detailsName, "Cash week");
  EXPECT_NE(details.find("lbCashWeek"), std::string::npos) << "the details the page asked for: " << details;
  EXPECT_EQ(ownRow, "3 u1");
  EXPECT_GT(ownRowPixels, 10000) << "the player's own row";
}

}  // namespace

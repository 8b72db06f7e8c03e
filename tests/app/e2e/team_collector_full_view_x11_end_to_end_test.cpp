#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/promotions_view_walk.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"

namespace {

constexpr char kPopup[] = "teamCollectorFullViewPopup";

libvint::CDisplayObject* GroupChild(libvint::IStage* stage, int32_t group, int32_t child) {
  auto* row = dynamic_cast<libvint::CDisplayObject*>(
      stage->FindObjectByName(std::string(kPopup) + "Group" + std::to_string(group)));
  return row != nullptr && child < row->GetNumChildren() ? row->GetChildObjectAt(child) : nullptr;
}

std::string TextAt(libvint::CDisplayObject* object) {
  auto* field = dynamic_cast<libvint::CTextField*>(object);
  return field != nullptr ? field->GetText().c_str() : "<none>";
}

float IconAlpha(libvint::IStage* stage, int32_t group, int32_t item) {
  libvint::CDisplayObject* frame = GroupChild(stage, group, item + 1);
  auto* icon = frame != nullptr && frame->GetNumChildren() > 0
                   ? dynamic_cast<libvint::CImage*>(frame->GetChildObjectAt(0))
                   : nullptr;
  return icon != nullptr && !icon->GetTextureName().empty() ? icon->GetAlpha() : -1.0f;
}

// In demo mode with the double's promotions: the promotions view opened by
// XTest, its tabs clicked until the team collector's page shows the double's
// mission 12, then its "All phases" button, which opens the album over the
// view: a row per phase with its name, the collected teams bright and the
// others faded; read back from the X server, then closed by its outer quad,
// which hides it.
TEST(TeamCollectorFullViewX11EndToEndTest, TheAllPhasesButtonOpensTheAlbumAndTheOuterQuadClosesIt) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  CPromotionsViewWalk walk("teamcollector");
  std::string names;
  float collected = -1.0f;
  float open = -1.0f;
  int32_t bright = 0;
  std::string picture;
  bool closed = false;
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
      const CPromotionsViewWalk::EStep walked = walk.Step(run, stage, [](libvint::IStage* shown) {
        return CX11ClientRun::FindShownObject(shown, "teamCollectorPromoViewOpenFullViewButton");
      });
      if (walked != CPromotionsViewWalk::EStep::kFound) return walked == CPromotionsViewWalk::EStep::kFailed;
      step = 3;
      deadline.Restart();
      return false;
    }
    switch (step) {
      case 3:
        if (!CX11ClientRun::LayoutSettled(stage, "teamCollectorPromoViewOpenFullViewButton") ||
            !run.ClickShown(stage, "teamCollectorPromoViewOpenFullViewButton")) {
          return late;
        }
        return next();
      case 4: {
        platform::SRect rect{};
        // The teams' pictures come with the page; the album shows them once loaded.
        if (CX11ClientRun::FindShownObject(stage, kPopup) == nullptr ||
            !e2etest::CObjectRest::AtRest(stage, CX11ClientRun::FindShownObject(stage, kPopup)) ||
            IconAlpha(stage, 1, 0) < 0.0f || !CX11ClientRun::LayoutSettled(stage, kPopup) ||
            !run.ClientRectOf(stage, std::string(kPopup) + "Group1", rect) ||
            !run.ServerShowsTheChange(stage->GetWindow())) {
          return late;
        }
        names = TextAt(GroupChild(stage, 0, 0)) + "|" + TextAt(GroupChild(stage, 1, 0)) + "|" +
                TextAt(GroupChild(stage, 2, 0));
        collected = IconAlpha(stage, 1, 0);
        open = IconAlpha(stage, 1, 1);
        const platform::gpu::SRgbaImage image = run.ReadWindow(stage->GetWindow());
        // The abbreviations' white: the collected team's only in the second row.
        bright = CountNear(image, 0xFF, 0xFF, 0xFF, 10, rect);
        picture = CX11ClientRun::SavePng("promotions_team_collector_album.png", image);
        // A corner of the outer quad, outside the album's panel.
        platform::SPoint corner{};
        // Between two layouts: the next frame reads the album again.
        if (!run.ScreenPointOf(stage, std::string(kPopup) + "OuterQuad", 0.03f, 0.5f, corner)) return late;
        run.Click(corner);
        return next();
      }
      default:
        break;
    }
    closed = CX11ClientRun::FindShownObject(stage, kPopup) == nullptr;
    return closed || late;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_FALSE(picture.empty()) << "the album never showed (step " << step << ", " << walk.Where() << ")\n"
                                << run.Client().Log();
  std::cout << "album: " << picture << "\n";
  EXPECT_EQ(names, "Group stage|Knockout round|Final");
  EXPECT_FLOAT_EQ(collected, 1.0f) << "the lions, collected in phase 2";
  EXPECT_FLOAT_EQ(open, 0.35f) << "the bears, still open";
  EXPECT_GT(bright, 100) << "the row's name and the collected team's abbreviation";
  EXPECT_TRUE(closed) << "the outer quad closes the album";
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libvint/display/display_object.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup_dialog.h"

namespace {

// The colours the asset scripts and definitions draw with.
constexpr SPixel kPanelEdge{212, 175, 55, 255};
constexpr SPixel kGold{255, 213, 79, 255};
constexpr SPixel kConfirmGreen{46, 125, 50, 255};
constexpr SPixel kTicketOrange{255, 170, 40, 255};
constexpr SPixel kButtonLight{114, 124, 140, 255};
constexpr SPixel kButtonShade{84, 94, 110, 255};

// Three jackpot tickets of 1.00, queue 401's buy-in and tag.
constexpr const char* kJackpotTickets = R"({"tags": ["gettourtickets", "ok"], "payLoad": {"tourtickets": [
    [7101, "Jackpot 1.00", 4102444800, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000],
    [7102, "Jackpot 1.00", 4102444900, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000],
    [7103, "Jackpot 1.00", 4102445000, 100, {"trnids": [], "tags": ["jackpot"]}, "active", 1767000000]]}})";

bool Near(const SPixel& pixel, const SPixel& colour, int32_t tolerance) {
  return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
         std::abs(pixel.b - colour.b) <= tolerance;
}

// What both picture fixtures share: the dialog made on its root from the
// jackpot definition, opened as the table opens it, and frames drawn with the
// chosen objects laid out over the 800 x 600 stage, each written as a picture.
class CTridoraPlayAgainPicturesBase : public jackpottest::CJackpotViewsTest {
 protected:
  void TearDown() override {
    m_popup.reset();
    m_root.reset();
    m_laidOut.clear();
    CJackpotViewsTest::TearDown();
  }
  // Once the fixture found the dialog's root.
  void CreatePopup() {
    ASSERT_TRUE(m_root) << "the jackpot definition's dialog";
    m_popup = std::make_shared<tndpokerlib::CTournamentPlayAgainPopup>(m_table);
    ASSERT_TRUE(m_popup->Create(m_root, m_definitions));
  }
  // As the table opens it: under the stage's lock.
  void Open(const tndpokerlib::STournamentPlayAgainParams& params) {
    m_stage->Lock();
    m_popup->Open(params);
    m_stage->Unlock();
  }
  platform::gpu::SRgbaImage Draw(const char* name) {
    m_stage->Lock();
    for (const auto& object : m_laidOut) {
      object->Measure(widgettest::Exactly(800), widgettest::Exactly(600));
      object->Layout(0, 0, 800, 600);
    }
    m_stage->Unlock();
    Delivered();
    const platform::gpu::SRgbaImage frame = LockedFrame();
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << name << ": " << picture << "\n";
    return frame;
  }

  // What Draw lays out.
  std::vector<std::shared_ptr<libvint::CDisplayObject>> m_laidOut;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<tndpokerlib::CTournamentPlayAgainPopup> m_popup;
};

// The jackpot table's result and play-again dialog from the table's own
// definition (its UI-layout record "tridoraPlayAgainPopup") over an empty
// 800 x 600 stage, opened with the records the jackpot table fills: a
// celebrated win with the launch promotion's footer from the definition's
// footer configuration, the bonus-time offer and the buy-in area of the
// table's queue paid with one of three tickets. Drawn by the software
// renderer.
class TridoraPlayAgainPictureTest : public CTridoraPlayAgainPicturesBase {
 protected:
  void SetUp() override {
    CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    Receive(R"({"tags": ["getjpsngs", "ok"], "payLoad": {"games": [
        {"sngId": 401, "rules": {"tournamentType": "JPSNG", "game": "HoldEm", "buyIn": 100,
         "tournamentTags": ["jackpot"]}}]}})");
    Receive(kJackpotTickets);
    CTndVariant* records = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageUILayoutLandscape", &records));
    m_stage->Lock();
    for (const TndVariantPtr& record : records->GetVector()) {
      CTndVariant* name = nullptr;
      if (!record->TryGet("name", &name) || name->ToString() != "tridoraPlayAgainPopup") continue;
      m_root = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*record));
    }
    if (m_root) {
      m_stage->AddChild(m_root);
      m_laidOut.push_back(m_root);
    }
    m_stage->Unlock();
    CreatePopup();
  }
  // What the jackpot table gives the dialog for a finish at this place.
  tndpokerlib::STournamentPlayAgainParams Finish(int32_t place, bool celebration) {
    tndpokerlib::STournamentPlayAgainParams params;
    params.place = place;
    params.amountWon = celebration ? 30000 : 0;
    params.trophyLayout = celebration;
    params.message = celebration ? "message.TOURWIN" : "message.ELIMINATED";
    params.values = {CTndVariant(std::to_string(place).c_str()), CTndVariant(celebration ? "€300.00" : "€0.00")};
    params.buyInSngId = 401;
    params.bonusTimeOffer = true;
    params.bottomText = "Jackpot €1000.00: 3 games left at €1.00 Hold'em";
    CTndVariant* variables = nullptr;
    CTndVariant* footer = nullptr;
    EXPECT_TRUE(m_definitions.TryGet("variables", &variables) &&
                variables->TryGet("playAgainPopupFooterConfiguration", &footer));
    CTndVariant* entry = nullptr;
    if (footer != nullptr && footer->TryGet("tridorapromo", &entry)) {
      params.bottomImage = *entry->GetOrAdd("imageObjProps");
      params.bottomInfo = *entry->GetOrAdd("textObjProps");
    }
    return params;
  }
  // The named part's rectangle on the stage; empty while it or a parent is hidden.
  libvint::SRect Bounds(const char* suffix) {
    const std::string name = std::string("tridoraPlayAgainPopup") + suffix;
    m_stage->Lock();
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name.c_str()));
    libvint::SRect bounds{};
    bool shown = object != nullptr;
    for (const libvint::IDisplayObject* node = object; shown && node != nullptr; node = node->GetParent()) {
      shown = node->IsVisible();
    }
    if (shown) object->GetBounds(&m_stage->GetStageObject(), bounds);
    m_stage->Unlock();
    return bounds;
  }
  SPixel At(const platform::gpu::SRgbaImage& frame, const char* suffix, float fx, float fy) {
    const libvint::SRect bounds = Bounds(suffix);
    if (bounds.right <= bounds.left) return SPixel{};
    return PixelAt(frame, bounds.left + static_cast<int32_t>(fx * static_cast<float>(bounds.right - bounds.left)),
                   bounds.top + static_cast<int32_t>(fy * static_cast<float>(bounds.bottom - bounds.top)));
  }
  // Pixels near the colour within the named part.
  int32_t CountIn(const platform::gpu::SRgbaImage& frame, const char* suffix, const SPixel& colour, int32_t tolerance) {
    const libvint::SRect bounds = Bounds(suffix);
    int32_t count = 0;
    for (int32_t y = std::max(bounds.top, 0); y < std::min(bounds.bottom, frame.height); ++y) {
      for (int32_t x = std::max(bounds.left, 0); x < std::min(bounds.right, frame.width); ++x) {
        count += Near(PixelAt(frame, x, y), colour, tolerance) ? 1 : 0;
      }
    }
    return count;
  }
};

TEST_F(TridoraPlayAgainPictureTest, ACelebratedWinShowsTheGoldTrophyThePromotionFooterAndTheTicketBuyIn) {
  Open(Finish(1, true));
  ASSERT_TRUE(m_popup->IsShown());
  const platform::gpu::SRgbaImage won = Draw("tridora_play_again_celebration.png");
  EXPECT_EQ(PixelAt(won, (800 - 520) / 2 + 1, 300), kPanelEdge) << "the dialog's gold edge";
  EXPECT_TRUE(Near(At(won, "TrorphyImage", 47.0f / 96.0f, 20.0f / 96.0f), kGold, 8)) << "the winner's gold cup";
  EXPECT_GT(CountIn(won, "YouWonTournamentText", kGold, 24), 20) << "the winner's line";
  EXPECT_GT(CountIn(won, "YouWonAmountText", SPixel{255, 255, 255, 255}, 40), 20) << "the amount won";
  // The footer as the definition's launch-promotion entry dresses it: the
  // ticket picture and the text in its gold.
  EXPECT_GT(CountIn(won, "BottomAreaImage", kTicketOrange, 8), 100) << "the footer's ticket picture";
  EXPECT_GT(CountIn(won, "BottomAreaInfoText", kGold, 24), 20) << "the footer's gold letters";
  // The buy-in of queue 401 paid by ticket: the ticket choice with its
  // count, and the confirm button; the plain answer buttons give way.
  EXPECT_FALSE(m_popup->PaysByCash());
  EXPECT_GT(CountIn(won, "PaymentMethodTicketButton", kGold, 24), 8) << "the tickets' gold count";
  EXPECT_GT(CountIn(won, "ButtonBuyInConfirm", kConfirmGreen, 12), 200 * 44 / 3) << "the confirm button";
  EXPECT_GT(CountIn(won, "TextBuyInValue", SPixel{255, 255, 255, 255}, 40), 10) << "the buy-in's amount";
  EXPECT_EQ(Bounds("ContainerButtons").right, 0) << "no plain answers beside the buy-in";
  // The bonus-time offer's button stretched to its width under its text.
  const libvint::SRect bonus = Bounds("BonusTimePromoButtonPlay");
  EXPECT_GT(CountIn(won, "BonusTimePromoButtonPlay", kButtonLight, 4) +
                CountIn(won, "BonusTimePromoButtonPlay", kButtonShade, 4),
            (bonus.right - bonus.left) * (bonus.bottom - bonus.top) * 2 / 3)
      << "the bonus-time button";
}

TEST_F(TridoraPlayAgainPictureTest, AFinishBelowTheCelebrationShowsThePlaceTextInsteadOfTheTrophy) {
  Open(Finish(2, false));
  ASSERT_TRUE(m_popup->IsShown());
  const platform::gpu::SRgbaImage lost = Draw("tridora_play_again_place.png");
  EXPECT_EQ(Bounds("TrorphyImage").right, 0) << "no trophy";
  EXPECT_GT(CountIn(lost, "PlacePlayAgainText", SPixel{255, 255, 255, 255}, 40), 20) << "the place's text";
  EXPECT_GT(CountIn(lost, "ButtonBuyInConfirm", kConfirmGreen, 12), 200 * 44 / 3) << "the buy-in again";
}

// The same dialog opened over the whole UI-layout stage of the jackpot
// table's definition, the table's UI layout (its exit and main-menu
// buttons) and the blinds panel shown as after the draw: the dialog's
// dimming lies over all of them.
class TridoraPlayAgainOverTheTablePictureTest : public CTridoraPlayAgainPicturesBase {
 protected:
  void SetUp() override {
    CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    CTndVariant* records = nullptr;
    ASSERT_TRUE(m_definitions.TryGet("stageUILayoutLandscape", &records));
    m_stage->Lock();
    for (const TndVariantPtr& record : records->GetVector()) {
      auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*record));
      if (!object) continue;
      m_stage->AddChild(object);
      m_laidOut.push_back(object);
      if (object->GetName() == "tridoraPlayAgainPopup") m_root = object;
    }
    // What the table hides once the draw is over: the waiting text, the
    // extra offer and the promotion widgets.
    for (const char* hidden : {"jpsngWaitingQueuePanel", "tridoraExtraFeatureLottery", "tridoraBoostPromoPrizePopup",
                               "tridora21TableProgressNudge"}) {
      if (auto* object = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(hidden))) {
        object->SetVisible(false);
      }
    }
    m_stage->Unlock();
    CreatePopup();
  }
  // A point inside the named object, in stage pixels.
  std::pair<int32_t, int32_t> Inside(const char* objectName, float fx, float fy) {
    m_stage->Lock();
    auto* object = dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(objectName));
    libvint::SRect bounds{};
    if (object != nullptr) object->GetBounds(&m_stage->GetStageObject(), bounds);
    m_stage->Unlock();
    return {bounds.left + static_cast<int32_t>(fx * static_cast<float>(bounds.right - bounds.left)),
            bounds.top + static_cast<int32_t>(fy * static_cast<float>(bounds.bottom - bounds.top))};
  }
};

TEST_F(TridoraPlayAgainOverTheTablePictureTest, TheDialogsDimmingCoversTheTableButtonsAndTheBlindsPanel) {
  const platform::gpu::SRgbaImage bare = Draw("tridora_play_again_over_table_bare.png");
  // Outside the dialog's panel, where the drawn stage laid them out: the exit
  // button (top right), the main-menu button (top left) and the blinds
  // panel's frame at its left edge (the dialog covers the panel's right part
  // on this 800 x 600 stage).
  const std::vector<std::pair<const char*, std::pair<int32_t, int32_t>>> places = {
      {"the exit button", Inside("tndPokerTableExitButton", 0.5f, 0.5f)},
      {"the main-menu button", Inside("tableMainMenuButton", 0.5f, 0.5f)},
      {"the blinds panel", Inside("jpsngBlindsPanel", 0.005f, 0.5f)},
  };
  tndpokerlib::STournamentPlayAgainParams params;
  params.place = 2;
  params.message = "message.ELIMINATED";
  params.values = {CTndVariant("2"), CTndVariant("€0.00")};
  Open(params);
  ASSERT_TRUE(m_popup->IsShown());
  const platform::gpu::SRgbaImage dimmed = Draw("tridora_play_again_over_table.png");
  for (const auto& [name, at] : places) {
    SCOPED_TRACE(name);
    const SPixel before = PixelAt(bare, at.first, at.second);
    const SPixel after = PixelAt(dimmed, at.first, at.second);
    ASSERT_GT(before.r + before.g + before.b, 120) << "drawn before the dialog";
    // The dimming's black at 0x99 leaves 40 % of each channel.
    EXPECT_NEAR(after.r, before.r * 2 / 5, 3);
    EXPECT_NEAR(after.g, before.g * 2 / 5, 3);
    EXPECT_NEAR(after.b, before.b * 2 / 5, 3);
  }
}

}  // namespace

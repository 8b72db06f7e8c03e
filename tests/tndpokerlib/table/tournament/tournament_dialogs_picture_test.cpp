#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/tndpokerlib/popups/buyin/buyin_test_table.h"
#include "tests/tndpokerlib/table/variants/table_picture_fixture.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/table/tournament/mtt_rebuy_addon_offer.h"
#include "tndpokerlib/table/tournament/poker_mtt_rebuy_addon_popup.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup_dialog.h"

namespace {

using variantstest::kHeight;
using variantstest::kWidth;
// The colours the asset scripts and definitions draw with.
constexpr SPixel kPanelEdge{212, 175, 55, 255};
constexpr SPixel kSliderFill{67, 160, 71, 255};
constexpr SPixel kNoTickets{183, 28, 28, 255};
constexpr SPixel kGold{255, 213, 79, 255};
constexpr SPixel kSilver{207, 216, 220, 255};
constexpr int32_t kPanelLeft = (kWidth - 520) / 2;

// A tournament table that offers a broke rebuy of 10.00 (fee 1.00, up to
// five at once) and keeps nothing else.
class CRebuyOfferTable : public buyintest::CBuyInTestTable {
 public:
  CRebuyOfferTable() {
    m_rebuy.maxMultiplier = 5;
    m_rebuy.cost = 1000;
    m_rebuy.rake = 100;
    m_rebuy.chips = 10000;
    m_rebuy.rebuyKind = 2;
  }
  bool CanRebuy() const override { return true; }
  bool GetRebuyOffer(const tndpokerlib::SMttRebuyAddonOffer** out) const override {
    *out = &m_rebuy;
    return true;
  }

 private:
  tndpokerlib::SMttRebuyAddonOffer m_rebuy;
};

// The asset set's tournament table definition with one of its dialogs over
// the table's stages, on one stage without a window, drawn by the software
// renderer.
class TournamentDialogsPictureTest : public variantstest::CTablePictureTest {
 protected:
  void SetUp() override {
    CTablePictureTest::SetUp();
    LoadDefinition("mttPokerTable-Desktop.rdf.bin");
    if (HasFatalFailure()) return;
    LoadTexturesAndMakeView();
    if (HasFatalFailure()) return;
    // The dialogs' texts: the font and the English language file.
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant font;
    font.SetKey("id", "DejaVuSans");
    font.SetKey("file", (Root() + "assets/fonts/DejaVuSans.ttf").c_str());
    ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kFont, font));
    ASSERT_TRUE(m_assets->StartLoading());
    // The textures' report was the first after the baseline, the font's is the next.
    ASSERT_EQ(Window(0).WaitFor(m_baseline + 2).size(), m_baseline + 2);
    m_baseline += 2;
    ASSERT_TRUE(m_texts.LoadFile((Root() + "assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    CreateStages({"stageGameLandscape"});
  }
  void TearDown() override {
    m_rebuyPopup.reset();
    m_playAgainPopup.reset();
    CTablePictureTest::TearDown();
    libvint::TndSetLocalizerOverride(nullptr);
  }
  // The named object of a stage's records, made on the view.
  void AddObject(const char* stageKey, const char* name) {
    CTndVariant objects;
    objects.SetType(CTndVariant::TYPE_VECTOR);
    for (const TndVariantPtr& object : m_definitions.GetOrAdd(stageKey)->GetVector()) {
      CTndVariant* found = nullptr;
      if (object->TryGet("name", &found) && found->ToString() == name) objects.PushBack(*object);
    }
    ASSERT_EQ(objects.Count(), 1u) << name;
    ASSERT_TRUE(Creator().CreateChildren(m_view.get(), objects));
  }
  platform::gpu::SRgbaImage Draw(const char* file) {
    m_view->Lock();
    m_view->RequestLayout();
    m_view->Unlock();
    Frame();
    const platform::gpu::SRgbaImage frame = Frame();
    const std::string picture =
        (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / file).string();
    EXPECT_TRUE(platform::gpu::WritePngFile(picture, frame));
    std::cout << file << ": " << picture << "\n";
    return frame;
  }
  libvint::CDisplayObject* Named(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_view->FindObjectByName(name));
  }
  SPixel At(const platform::gpu::SRgbaImage& frame, const char* name, int32_t x, int32_t y) {
    libvint::CDisplayObject* object = Named(name);
    if (object == nullptr) return SPixel{};
    libvint::SRect bounds;
    object->GetBounds(m_view.get(), bounds);
    return PixelAt(frame, bounds.left + x, bounds.top + y);
  }

  libvint::CLangLocalizer m_texts;
  CRebuyOfferTable m_table;
  std::shared_ptr<tndpokerlib::CTndPokerMttRebuyAddonPopup> m_rebuyPopup;
  std::shared_ptr<tndpokerlib::CTournamentPlayAgainPopup> m_playAgainPopup;
};

TEST_F(TournamentDialogsPictureTest, TheRebuyDialogShowsThreeOfFiveRebuysOnItsSlider) {
  AddObject("stageModalLandscape", "mttRebuyAddonPopup");
  m_view->Unlock();
  m_rebuyPopup = std::make_shared<tndpokerlib::CTndPokerMttRebuyAddonPopup>(m_table);
  ASSERT_TRUE(m_rebuyPopup->Create(m_view->FindObjectByNameShared("mttRebuyAddonPopup"), m_definitions));
  ASSERT_TRUE(m_rebuyPopup->Show(true));
  EXPECT_TRUE(m_rebuyPopup->PaysByCash()) << "no tickets here";
  {
    m_view->Lock();
    auto* slider = dynamic_cast<tndpokerlib::CSlider*>(Named("mttRebuyAddonPopupSlider"));
    ASSERT_NE(slider, nullptr);
    slider->SetValue(3);
    m_view->Unlock();
  }
  EXPECT_EQ(m_rebuyPopup->GetMultiplier(), 3);
  const platform::gpu::SRgbaImage frame = Draw("mtt_rebuy_addon_popup.png");
  EXPECT_EQ(PixelAt(frame, kPanelLeft + 1, kHeight / 2), kPanelEdge) << "the panel's gold edge";
  EXPECT_EQ(At(frame, "mttRebuyAddonPopupSlider", 4, 12), kSliderFill) << "the slider filled up to 3 of 5";
  EXPECT_NE(At(frame, "mttRebuyAddonPopupContainer", 30, 220), kNoTickets) << "cash pays: no ticket notice";
}

TEST_F(TournamentDialogsPictureTest, TheResultDialogColoursTheTrophyByPlace) {
  AddObject("stageUILayoutLandscape", "tridoraPlayAgainPopup");
  m_view->Unlock();
  m_playAgainPopup = std::make_shared<tndpokerlib::CTournamentPlayAgainPopup>(m_table);
  ASSERT_TRUE(m_playAgainPopup->Create(m_view->FindObjectByNameShared("tridoraPlayAgainPopup"), m_definitions));
  tndpokerlib::STournamentPlayAgainParams params;
  params.place = 1;
  params.trophyLayout = true;
  params.message = "message.TOURWIN";
  params.values = {CTndVariant("1"), CTndVariant("250.00")};
  m_playAgainPopup->Open(params);
  const platform::gpu::SRgbaImage won = Draw("tournament_play_again_trophy.png");
  // The middle of the cup's bowl.
  EXPECT_EQ(At(won, "tridoraPlayAgainPopupTrorphyImage", 47, 20), kGold);
  EXPECT_EQ(PixelAt(won, kPanelLeft + 1, kHeight / 2), kPanelEdge);

  m_playAgainPopup->Show(false);
  params.place = 2;
  m_playAgainPopup->Open(params);
  const platform::gpu::SRgbaImage second = Draw("tournament_play_again_second.png");
  EXPECT_EQ(At(second, "tridoraPlayAgainPopupTrorphyImage", 47, 20), kSilver);

  // A place beyond the colours keeps the last one.
  m_playAgainPopup->Show(false);
  params.place = 9;
  params.trophyLayout = false;
  m_playAgainPopup->Open(params);
  EXPECT_EQ(m_playAgainPopup->GetPlaceColor(), 0xFFCFD8DCu);
  Draw("tournament_play_again_popup.png");
}

}  // namespace

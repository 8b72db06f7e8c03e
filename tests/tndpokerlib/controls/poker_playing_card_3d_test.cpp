#include "tndpokerlib/controls/poker_playing_card_3d.h"

#include <gtest/gtest.h>

#include <string>

#include "libvint/display/3d_scene_display_object.h"
#include "libvint/render/video_driver_liveness.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"

namespace {

// Cards in a 3D scene covering the stage, the card's centre at (400, 300)
// on the plane z = 0, turned 180 degrees about x so that its front (+z, y
// up in its own space) faces the scene's camera upright. The default size
// draws 65 x 90 pixels.
class CPlayingCard3DTest : public controlstest::CControlsTest {
 protected:
  void SetUp() override {
    controlstest::CControlsTest::SetUp();
    m_scene = Place<libvint::C3DSceneDisplayObject>("{type: \"scene3d\"}", 0, 0, 800, 600);
  }
  std::shared_ptr<CTndPokerPlayingCard3D> Card(const std::string& keys) {
    auto card = std::dynamic_pointer_cast<CTndPokerPlayingCard3D>(
        Creator().CreateFromDefinition(controlstest::Def("{type: \"tndpokerplayingcard3d\", " + keys + "}")));
    EXPECT_TRUE(card) << keys;
    if (!card) return nullptr;
    card->SetPosition3D(400, 300, 0);
    card->SetRotationX(180.0f);
    m_scene->AddChild(card);
    return card;
  }
  // A point of the shown face given as fractions of its width and height.
  static SPixel OnCard(const platform::gpu::SRgbaImage& frame, float a, float b, int32_t halfWidth = 32,
                       int32_t halfHeight = 45) {
    return PixelAt(frame, 400 - halfWidth + static_cast<int32_t>(a * 2 * halfWidth),
                   300 - halfHeight + static_cast<int32_t>(b * 2 * halfHeight));
  }
  static bool IsWhite(const SPixel& p) { return p.r > 240 && p.g > 240 && p.b > 240; }
  // The deck's backs are dark red with a light lattice.
  static bool IsBack(const SPixel& p) { return p.r > p.g + 40 && p.r > p.b + 40; }

  std::shared_ptr<libvint::C3DSceneDisplayObject> m_scene;
};

TEST_F(CPlayingCard3DTest, ShowsTheFaceOrTheBackOnALockedStageOnly) {
  const auto early = Card("");
  early->SetFaceId("as", false);
  EXPECT_TRUE(early->GetFaceId().empty()) << "no face before a deck";
  early->RemoveFromParent();

  const auto ace = Card("deckId: \"normal\", faceId: \"as\"");
  EXPECT_EQ(ace->GetFaceId(), "as");
  auto frame = Frame();
  Keep(frame, "card3d_face.png");
  EXPECT_TRUE(IsWhite(OnCard(frame, 0.85f, 0.12f))) << "the face's empty upper right";
  const SPixel spade = OnCard(frame, 0.62f, 0.55f);
  EXPECT_TRUE(spade.r < 60 && spade.g < 60) << "the big spade";
  const libvint::SRect drawn = Drawn(frame);
  EXPECT_NEAR(drawn.right - drawn.left, 65, 2);
  EXPECT_NEAR(drawn.bottom - drawn.top, 90, 2);
  EXPECT_EQ(ace->GetDrawnIndexCount(), CTndPokerPlayingCard3D::kIndexCountWithoutRabbit);

  ace->SetFaceId("zz", false);
  EXPECT_TRUE(ace->GetFaceId().empty()) << "a face without a picture reads back as empty";
  frame = Frame();
  EXPECT_TRUE(IsBack(OnCard(frame, 0.5f, 0.5f))) << "face down";

  m_stage->SetLocked(false);
  frame = Frame();
  EXPECT_EQ(Drawn(frame).right, -1) << "nothing on an unlocked stage";
}

// A card its stage releases after the window that drew it has gone keeps
// its buffers from the destroyed driver (the sanitizer sees any call).
TEST_F(CPlayingCard3DTest, ACardOutlivingTheDriverThatDrewItLetsItsBuffersGoWithIt) {
  std::unique_ptr<libvint::CVideoDriverDirectX11> driver = MakeWindowDriver();
  std::shared_ptr<CTndPokerPlayingCard3D> card = Card(
      "deckId: \"normal\", faceId: \"as\", rabbit: true, textureHighlight: \"controls/card_highlight\", "
      "highlightMovementOffset: [0, -20]");
  card->SetHighlighted(true);
  const auto frame = FrameOn(*driver);
  EXPECT_EQ(card->GetDrawnIndexCount(), CTndPokerPlayingCard3D::kIndexCount) << "drawn by the window's driver";
  const SPixel outline = PixelAt(frame, 437, 280);
  EXPECT_TRUE(outline.r > 150 && outline.b < 100) << "with its outline";
  const libvint::IVideoDriver* drew = driver.get();
  EXPECT_TRUE(libvint::TndIsVideoDriverAlive(drew));
  driver.reset();
  EXPECT_FALSE(libvint::TndIsVideoDriverAlive(drew));
  card->RemoveFromParent();
  card.reset();
  EXPECT_TRUE(libvint::TndIsVideoDriverAlive(&m_driver)) << "the other window's driver lives on";
}

TEST_F(CPlayingCard3DTest, DrawsTheRabbitQuadsOnlyWhenTheDeckHasTheRabbit) {
  const auto card = Card("deckId: \"normal\", faceId: \"kh\", rabbit: true");
  auto frame = Frame();
  EXPECT_EQ(card->GetDrawnIndexCount(), CTndPokerPlayingCard3D::kIndexCount);
  const SPixel veiled = OnCard(frame, 0.85f, 0.12f);
  EXPECT_LT(veiled.r, 200) << "the blue veil over the white face";
  EXPECT_GT(veiled.b, veiled.r);
  card->SetRabbit(false);
  frame = Frame();
  EXPECT_EQ(card->GetDrawnIndexCount(), CTndPokerPlayingCard3D::kIndexCountWithoutRabbit);
  EXPECT_TRUE(IsWhite(OnCard(frame, 0.85f, 0.12f)));

  const auto noRabbit = Card("deckId: \"nodeck\", rabbit: true");
  EXPECT_FALSE(noRabbit->IsRabbitShown()) << "a deck without its rabbit picture";
}

TEST_F(CPlayingCard3DTest, HighlightLiftsTheCardAndPutsItBack) {
  const auto card = Card(
      "deckId: \"normal\", faceId: \"2c\", textureHighlight: \"controls/card_highlight\", "
      "highlightMovementOffset: [0, -20]");
  auto frame = Frame();
  EXPECT_TRUE(IsBlack(PixelAt(frame, 436, 300))) << "no outline while resting";
  card->SetHighlighted(true);
  card->SetHighlighted(true);
  EXPECT_EQ(card->GetY(), 280) << "lifted once";
  frame = Frame();
  Keep(frame, "card3d_highlight.png");
  const SPixel outline = PixelAt(frame, 437, 280);
  EXPECT_TRUE(outline.r > 150 && outline.g > 100 && outline.b < 100) << "the golden outline beside the card";
  card->SetPosition3D(410, 280, 0);
  card->SetHighlighted(false);
  EXPECT_EQ(card->GetX(), 400) << "back where it rested, whatever moved it meanwhile";
  EXPECT_EQ(card->GetY(), 300);
}

TEST_F(CPlayingCard3DTest, Size3DAndAlphaShapeTheBox) {
  const auto card = Card("deckId: \"normal\", faceId: \"as\", size3d: [30, 40, 0.4]");
  EXPECT_FLOAT_EQ(card->GetBoxVertices()[24].position.z, 0.25f) << "the rabbit 0.05 outside the face";
  EXPECT_FLOAT_EQ(card->GetBoxVertices()[31].position.z, -0.25f);
  auto frame = Frame();
  const libvint::SRect drawn = Drawn(frame);
  EXPECT_NEAR(drawn.right - drawn.left, 60, 2);
  EXPECT_NEAR(drawn.bottom - drawn.top, 80, 2);
  for (const char* size : {"[1, 2]", "[1, 2, 3, 4]"}) {
    card->LoadDefinition(controlstest::Def(std::string("{size3d: ") + size + "}"));
    EXPECT_FLOAT_EQ(card->GetSize3D().x, 30.0f) << size << " leaves the size";
  }
  EXPECT_EQ(card->GetFaceId(), "as");

  card->SetAlpha(0.5f);
  frame = Frame();
  for (const auto& vertex : card->GetBoxVertices()) {
    EXPECT_FLOAT_EQ(vertex.colour.x, 0.5f);
    EXPECT_FLOAT_EQ(vertex.colour.w, 0.5f);
  }
  const SPixel half = OnCard(frame, 0.85f, 0.12f, 30, 40);
  EXPECT_NEAR(half.r, 128, 3) << "every component halved, drawn premultiplied";
  EXPECT_NEAR(half.g, 128, 3);
}

}  // namespace

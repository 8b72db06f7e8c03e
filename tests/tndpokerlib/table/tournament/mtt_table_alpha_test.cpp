#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/tournament/mtt_table_frames.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"
#include "tndpokerlib/table/tournament/poker_mtt_break_simple_popup.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"

namespace tabletest {
namespace {

using tndpokerlib::CMttTablePlayerContainer;
using tndpokerlib::CTndPokerMttBreakSimplePopup;

// The deal of the hero's cards to the nine seated players: a hand in play.
constexpr const char* kDealt =
    R"({"tags":["deal"],"payLoad":{"instance":"cg000001","hid":9401,"tid":4711,"p":["cg000001",2,0,"ahkd","High card"],
        "c":["alice|bob|hero|carol|dave|erin|frank|gina|hank",[1,1,1,1,1,1,1,1,1],
        [10000,10000,4800,9000,7000,6000,5000,4000,3000],[0,0,0,0,0,0,0,0,0],[],
        "","","",0,3,0,0,0,0,[501,502,503,504,505,506,507,508,509],100,[0,0,0,0,0,0,0,0,0],50]}})";

bool Meets(const libvint::SRect& a, const libvint::SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A tournament table with its real tournament seats and break notice, its
// window drawing frames: the break notice that comes during a hand is made
// transparent by the table's own measure of the seats' laid-out hole cards.
class MttTableAlphaTest : public CMttTableViewsTest {
 protected:
  void UseViews(tndpokerlib::STndTableControlFactories& factories,
                const tndpokerlib::STndTableControlFactories& views) override {
    factories.mttPlayerContainer = views.mttPlayerContainer;
    factories.mttBreakSimplePopup = [this, views](tndpokerlib::ITndPokerTable& table) {
      m_break = std::dynamic_pointer_cast<CTndPokerMttBreakSimplePopup>(views.mttBreakSimplePopup(table));
      return m_break;
    };
  }
  void TearDown() override {
    m_break.reset();
    CMttTableViewsTest::TearDown();
  }
  // Frames drawn after everything so far until no stage asks for another
  // layout pass, then the table's measures those passes posted are handled:
  // a pass can leave work for the next one and the notice's alpha follows
  // the last measure, not the first.
  void Drawn() {
    SettleMtt(*m_table);
    const int64_t frames = m_frames->Count();
    AdvanceMs(50);
    EXPECT_TRUE(PassUntil([&] {
      AdvanceMs(1);
      return m_frames->Count() >= frames + 2 && !LayoutPending();
    }));
    SettleMtt(*m_table);
  }
  bool LayoutPending() {
    const std::lock_guard lock(m_table->GetModuleMutex());
    for (libvint::IStage* stage : {m_table->GetModalStage(), m_table->GetGameStage()}) {
      const tndpokerlib::CTndStageLock stageLock(stage);
      const auto* object = dynamic_cast<const libvint::CDisplayObject*>(stage);
      if (object != nullptr && object->IsLayoutRequested()) return true;
    }
    return false;
  }
  // The next finished frame, read back.
  platform::gpu::SRgbaImage Picture() {
    Drawn();
    m_frames->Want();
    EXPECT_TRUE(PassUntil([&] {
      AdvanceMs(1);
      return m_frames->Taken();
    }));
    return m_frames->Picture();
  }
  // Whether the notice's own background is drawn inside its box.
  bool NoticeDrawn(const platform::gpu::SRgbaImage& picture) {
    libvint::SRect box{};
    libvint::SSize size{};
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      libvint::IStage* modal = m_table->GetModalStage();
      const tndpokerlib::CTndStageLock stageLock(modal);
      m_break->GetRootObject()->GetBounds(nullptr, box);
      size = modal->GetFittedSize();
    }
    const auto x = [&](int32_t at) { return at * picture.width / std::max(1, size.width); };
    const auto y = [&](int32_t at) { return at * picture.height / std::max(1, size.height); };
    return HasColourIn(picture, x(box.left) + 4, y(box.top) + 4, x(box.right) - 4, y(box.bottom) - 4, 0x1E, 0x3A, 0x5F,
                       20);
  }
  std::shared_ptr<CMttTablePlayerContainer> Hero() {
    for (int32_t i = 0; i < 9; ++i) {
      std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
      if (!m_table->GetPlayerContainer(i, view)) continue;
      auto seat = std::dynamic_pointer_cast<CMttTablePlayerContainer>(view);
      if (seat && seat->GetPlayerIndex() == 2) return seat;
    }
    return nullptr;
  }
  // Every seat's card box with cards in it, in game-stage units.
  std::vector<libvint::SRect> AllCards() {
    std::vector<libvint::SRect> boxes;
    const std::lock_guard lock(m_table->GetModuleMutex());
    for (int32_t i = 0; i < 9; ++i) {
      std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
      if (!m_table->GetPlayerContainer(i, view)) continue;
      auto seat = std::dynamic_pointer_cast<CMttTablePlayerContainer>(view);
      libvint::SRect box{};
      if (seat && seat->HasHoleCards() && seat->GetHoleCardsBounds(box)) boxes.push_back(box);
    }
    return boxes;
  }
  // Game-stage units per modal-stage unit, as the table scales the notice.
  double GameScale() {
    const std::lock_guard lock(m_table->GetModuleMutex());
    const int32_t modal = m_table->GetModalStage()->GetStageSize().width;
    return modal > 0 ? static_cast<double>(m_table->GetGameStage()->GetStageSize().width) / modal : 1.0;
  }
  // The notice's top left moved to a game-stage point; its box there, in
  // game-stage units.
  libvint::SRect PlaceNotice(int32_t gameX, int32_t gameY) {
    const double scale = GameScale();
    auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(m_break->GetRootObject());
    libvint::SRect bounds{};
    {
      const std::lock_guard lock(m_table->GetModuleMutex());
      libvint::IStage* modal = m_table->GetModalStage();
      const tndpokerlib::CTndStageLock stageLock(modal);
      libvint::SRect was{};
      root->GetBounds(&modal->GetStageObject(), was);
      root->SetPosition(root->GetX() + static_cast<int32_t>(gameX / scale) - was.left,
                        root->GetY() + static_cast<int32_t>(gameY / scale) - was.top);
      root->GetBounds(&modal->GetStageObject(), bounds);
    }
    return {static_cast<int32_t>(bounds.left * scale), static_cast<int32_t>(bounds.top * scale),
            static_cast<int32_t>(bounds.right * scale), static_cast<int32_t>(bounds.bottom * scale)};
  }
  // The table measures again, as on its model's refresh.
  void Remeasure() {
    PostFromStage(*m_table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_REFRESH_REQUEST, CTndVariant("cg000001"));
  }
  float NoticeAlpha() {
    const std::lock_guard lock(m_table->GetModuleMutex());
    auto root = std::dynamic_pointer_cast<libvint::CDisplayObject>(m_break->GetRootObject());
    return root ? root->GetAlpha() : -1.0f;
  }

  std::shared_ptr<CTndPokerMttBreakSimplePopup> m_break;
};

TEST_F(MttTableAlphaTest, TheBreakNoticeGoesTransparentWhileItCoversTheHerosLaidOutHoleCards) {
  m_table = OpenMttTable();
  ASSERT_TRUE(m_table);
  DriveClock();
  Deliver(*m_table, {{tndpokerlib::testing::kHandJid, kNinePlayersSeated}, {tndpokerlib::testing::kHandJid, kDealt}});
  Drawn();
  // The cards fly to their seats first: every box is measured where it lands.
  AdvanceMs(5000);
  Drawn();
  const auto hero = Hero();
  ASSERT_TRUE(hero);
  libvint::SRect cards{};
  {
    const std::lock_guard lock(m_table->GetModuleMutex());
    ASSERT_TRUE(hero->HasHoleCards());
    ASSERT_TRUE(hero->GetHoleCardsBounds(cards));
  }
  ASSERT_GT(cards.right - cards.left, 10) << "the hero's cards have their laid-out size";
  ASSERT_GT(cards.bottom - cards.top, 10);

  Notice(*m_table, R"("type": "break", "breaktype": "break", "continues": )" +
                       std::to_string(tndpokerlib::TndGetServerTime() + 90));
  ASSERT_TRUE(m_break && m_break->IsShown());
  ASSERT_TRUE(m_table->IsDuringHandMode());
  // The modal stage's layout pass gives the shown notice its size.
  Drawn();

  const libvint::SRect over = PlaceNotice(cards.left, cards.top);
  ASSERT_TRUE(Meets(over, cards)) << over.left << "," << over.top << "," << over.right << "," << over.bottom << " / "
                                  << cards.left << "," << cards.top << "," << cards.right << "," << cards.bottom << " "
                                  << GameScale();
  Drawn();
  Remeasure();
  EXPECT_TRUE(m_break->IsTransparent());
  EXPECT_FLOAT_EQ(NoticeAlpha(), 0.0f) << "it covers the hero's cards";
  const platform::gpu::SRgbaImage covering = Picture();
  KeepTablePicture(covering, "mtt_table_alpha_covering.png");
  EXPECT_FALSE(NoticeDrawn(covering)) << "not drawn over the cards";

  // A corner of the table that no seat's cards reach.
  const std::vector<libvint::SRect> boxes = AllCards();
  ASSERT_FALSE(boxes.empty());
  libvint::SRect clear{};
  bool found = false;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{cards.right + 4, cards.bottom + 4}, std::pair{0, 600}}) {
    clear = PlaceNotice(x, y);
    found = std::none_of(boxes.begin(), boxes.end(), [&](const libvint::SRect& box) { return Meets(box, clear); });
    if (found) break;
  }
  ASSERT_TRUE(found) << "a place clear of every seat's cards";
  Drawn();
  Remeasure();
  EXPECT_FALSE(m_break->IsTransparent());
  EXPECT_GT(NoticeAlpha(), 0.0f) << "clear of the cards: drawn again";
  const platform::gpu::SRgbaImage clearOfCards = Picture();
  KeepTablePicture(clearOfCards, "mtt_table_alpha_clear.png");
  EXPECT_TRUE(NoticeDrawn(clearOfCards));
}

}  // namespace
}  // namespace tabletest

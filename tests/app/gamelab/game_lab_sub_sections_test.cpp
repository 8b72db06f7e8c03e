#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/gamelab/game_lab_sub_sections_list_adapter.h"
#include "app/gamelab/game_lab_suggestion_widget.h"
#include "tests/app/gamelab/game_lab_fixture.h"

namespace gamelabtest {
namespace {

using libvint::CDisplayObject;

constexpr uint32_t kTextNormal = 0xFFB4B0C8;
constexpr uint32_t kTextSelected = 0xFFFFFFFF;
constexpr uint32_t kItemNormal = 0xFF302840;
constexpr uint32_t kItemSelected = 0xFF8060D0;

class GameLabSubSectionsTest : public CGameLabScreenTest {};

TEST_F(GameLabSubSectionsTest, TheListHoldsTheOpenSectionsSubSectionsAndMarksTheOpenOne) {
  CGameLabSubSectionsListAdapter list(m_host.get(), &m_creator, &m_texts);
  EXPECT_FALSE(list.Init(m_definitions, "")) << "no prefix";
  EXPECT_FALSE(list.Init(m_definitions, "noSuchList")) << "no configuration";
  CTndVariant withoutItem;
  withoutItem.DeepCopyFrom(m_definitions);
  TndRecord::Erase(withoutItem, "gameLabSubSectionsItemLandscape");
  EXPECT_FALSE(list.Init(withoutItem, "gameLabSubSections")) << "no landscape item";
  ASSERT_TRUE(list.Init(m_definitions, TndRecord::TextMember(m_host->Configuration(), "prefixSubSectionsListDefId")));

  m_host->OpenSection(1, 1);
  ASSERT_EQ(list.GetCount(), 2);
  struct SCase {
    int32_t position;
    const char* name;
    uint32_t text;
    uint32_t item;
  };
  const SCase cases[] = {{0, "Cash games", kTextNormal, kItemNormal}, {1, "Jackpot", kTextSelected, kItemSelected}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.position);
    const std::shared_ptr<CDisplayObject> item = list.GetView(c.position, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Text(At(item, "1")), c.name);
    EXPECT_EQ(At(item, "1")->GetColor(), c.text);
    EXPECT_EQ(At(item, "0")->GetColor(), c.item);
  }
  EXPECT_EQ(list.GetView(2, nullptr), nullptr);
  const std::shared_ptr<CDisplayObject> reused = list.GetView(1, nullptr);
  EXPECT_EQ(list.GetView(0, reused), reused) << "a reusable item is filled again";
  EXPECT_EQ(Text(At(reused, "1")), "Cash games");
  m_host->OpenSection(2);
  EXPECT_EQ(list.GetCount(), 0) << "a section without sub-sections";
  EXPECT_FALSE(list.SetOrientation(2)) << "unchanged";
  EXPECT_TRUE(list.SetOrientation(1));
}

TEST_F(GameLabSubSectionsTest, TheBalloonShowsItsTextInItsColourAndMovesToAnotherParent) {
  std::shared_ptr<CDisplayObject> root =
      m_creator.CreateFromDefinition(*m_definitions.GetOrAdd("gameLabSuggestionBalloonLandscape"));
  ASSERT_NE(root, nullptr);
  m_stage->Lock();
  m_stage->AddChild(root);
  m_stage->Unlock();
  CGameLabSuggestionWidget balloon;
  EXPECT_FALSE(balloon.Create(root, m_definitions)) << "no creation data";
  balloon.SetCreationData(CTndVariant("gameLabSuggestionBalloon"));
  ASSERT_TRUE(balloon.Create(root, m_definitions));
  EXPECT_FALSE(balloon.Create(root, m_definitions)) << "a root is set already";
  balloon.SetColor(0xFF3CC85A);
  balloon.SetText("Play 10 more hands");
  m_stage->Lock();
  ASSERT_TRUE(balloon.Show(true));
  EXPECT_FALSE(balloon.Show(true));
  m_stage->Unlock();
  EXPECT_TRUE(root->IsVisible());
  EXPECT_EQ(Text(At(root, "1")), "Play 10 more hands");
  EXPECT_EQ(At(root, "0")->GetColor(), 0xFF3CC85Au);
  EXPECT_EQ(At(root, "2")->GetColor(), 0xFF3CC85Au);
  balloon.SetTextLangId("gameLab.school.cash");
  EXPECT_EQ(Text(At(root, "1")), "Cash games") << "a language id is applied at once";
  m_stage->Lock();
  balloon.Show(false);
  m_stage->Unlock();
  EXPECT_FALSE(root->IsVisible());
  EXPECT_EQ(Text(At(root, "1")), "");
  m_stage->Lock();
  balloon.Show(true);
  m_stage->Unlock();
  EXPECT_EQ(Text(At(root, "1")), "Cash games") << "the language id wins over the text";

  CDisplayObject* tiles = Named("gameLabViewTiles");
  ASSERT_TRUE(balloon.SetParent(tiles->shared_from_this()));
  EXPECT_EQ(root->GetParent(), tiles);
}

}  // namespace
}  // namespace gamelabtest

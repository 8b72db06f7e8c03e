#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libvint/display/display_object.h"
#include "libvint/display/stage.h"

namespace {

using libvint::CDisplayObject;

std::shared_ptr<CDisplayObject> Named(const char* name, int32_t zOrder = 0) {
  auto object = std::make_shared<CDisplayObject>();
  object->SetName(name);
  object->SetZOrder(zOrder);
  return object;
}

// The children's names in list order, after sorting.
std::string Order(CDisplayObject& parent) {
  parent.SortChildrenIfDirty();
  std::string order;
  for (int32_t index = 0; index < parent.GetNumChildren(); ++index) {
    if (!order.empty()) order += " ";
    order += parent.GetChildAt(index)->GetName();
  }
  return order;
}

class CDisplayObjectChildrenTest : public testing::Test {
 protected:
  std::shared_ptr<CDisplayObject> m_parent = Named("parent");
};

TEST_F(CDisplayObjectChildrenTest, ChildrenSortByZOrderThenInsertion) {
  m_parent->AddChild(Named("a", 1));
  m_parent->AddChild(Named("b", 0));
  m_parent->AddChild(Named("c", 1));
  m_parent->AddChild(Named("d", -1));
  EXPECT_EQ(Order(*m_parent), "d b a c");
  std::dynamic_pointer_cast<CDisplayObject>(m_parent->GetChildAt(0))->SetZOrder(5);
  EXPECT_EQ(Order(*m_parent), "b a c d");
}

TEST_F(CDisplayObjectChildrenTest, InsertionAtAnIndexHoldsAmongEqualZOrders) {
  m_parent->AddChild(Named("a"));
  m_parent->AddChild(Named("b"));
  m_parent->AddChildAt(Named("first"), 0);
  m_parent->AddChildAt(Named("middle"), 2);
  m_parent->AddChildAt(Named("appended"), -1);
  m_parent->AddChildAt(Named("beyond"), 99);
  EXPECT_EQ(Order(*m_parent), "first a middle b appended beyond");
}

TEST_F(CDisplayObjectChildrenTest, SortedInsertionGoesAfterItsZOrder) {
  m_parent->AddChild(Named("low", 0));
  m_parent->AddChild(Named("high", 2));
  m_parent->AddChildSorted(Named("mid"), 1);
  m_parent->AddChildSorted(Named("low2"), 0);
  EXPECT_EQ(Order(*m_parent), "low low2 mid high");
  EXPECT_EQ(m_parent->GetChildAt(2)->GetZOrder(), 1);
}

TEST_F(CDisplayObjectChildrenTest, SwappingExchangesSortKeysAndTakesEffectAtTheNextSort) {
  const auto a = Named("a");
  const auto b = Named("b", 3);
  m_parent->AddChild(a);
  m_parent->AddChild(b);
  m_parent->SwapChildrenShared(a, b);
  EXPECT_EQ(a->GetZOrder(), 3);
  EXPECT_EQ(m_parent->GetChildAt(0).get(), static_cast<libvint::IDisplayObject*>(a.get()));
  EXPECT_EQ(Order(*m_parent), "b a");
}

TEST_F(CDisplayObjectChildrenTest, RemovingARangeCountsFromEitherEnd) {
  const struct {
    int32_t from, to;
    const char* left;
  } cases[] = {{0, -1, ""}, {1, 2, "a d"}, {-2, -1, "a b"}, {2, 1, "a b c d"}, {5, 9, "a b c d"}, {0, 0, "b c d"}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(testing::Message() << entry.from << ".." << entry.to);
    auto parent = Named("p");
    for (const char* name : {"a", "b", "c", "d"}) parent->AddChild(Named(name));
    parent->RemoveChildren(entry.from, entry.to);
    EXPECT_EQ(Order(*parent), entry.left);
  }
}

TEST_F(CDisplayObjectChildrenTest, DisposingRemovedChildrenReleasesTheirSubtrees) {
  const auto child = Named("child");
  const auto grandchild = Named("grandchild");
  child->AddChild(grandchild);
  m_parent->AddChild(child);
  m_parent->RemoveChildren(0, -1, true);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(child->GetNumChildren(), 0);
  EXPECT_EQ(grandchild->GetParent(), nullptr);
}

TEST_F(CDisplayObjectChildrenTest, ReplacingTakesTheOldPlaceAndZOrder) {
  const auto a = Named("a", 2);
  m_parent->AddChild(Named("x"));
  m_parent->AddChild(a);
  m_parent->AddChild(Named("y", 4));
  const auto replacement = Named("r");
  EXPECT_TRUE(m_parent->ReplaceChild(a.get(), replacement));
  EXPECT_EQ(Order(*m_parent), "x r y");
  EXPECT_EQ(replacement->GetZOrder(), 2);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_FALSE(m_parent->ReplaceChild(a.get(), Named("z")));
  EXPECT_FALSE(m_parent->ReplaceChild(replacement.get(), nullptr));
  EXPECT_FALSE(m_parent->ReplaceChild(replacement.get(), m_parent));
}

TEST_F(CDisplayObjectChildrenTest, RemoveChildFindsOnlyItsOwnChildren) {
  const auto child = Named("child");
  const auto stranger = Named("stranger");
  m_parent->AddChild(child);
  EXPECT_FALSE(m_parent->RemoveChild(stranger.get()));
  EXPECT_TRUE(m_parent->RemoveChild(child.get()));
  EXPECT_FALSE(m_parent->RemoveChild(child.get()));
  EXPECT_EQ(m_parent->GetNumChildren(), 0);
}

TEST_F(CDisplayObjectChildrenTest, AddingTellsTheChildAfterParentAndStageAreSet) {
  class CAddedProbe : public CDisplayObject {
   public:
    void OnAddedToParent() override {
      m_parentSeen = GetParent();
      m_stageSeen = GetStage();
    }
    CDisplayObject* m_parentSeen = nullptr;
    libvint::IStage* m_stageSeen = nullptr;
  };
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  auto probe = std::make_shared<CAddedProbe>();
  stage->AddChild(probe);
  EXPECT_EQ(probe->m_parentSeen, stage.get());
  EXPECT_EQ(probe->m_stageSeen, static_cast<libvint::IStage*>(stage.get()));
}

TEST_F(CDisplayObjectChildrenTest, OffsetsMoveEveryChildWithoutALayout) {
  const auto a = Named("a");
  const auto b = Named("b");
  a->SetPosition(1, 2);
  m_parent->AddChild(a);
  m_parent->AddChild(b);
  m_parent->OffsetChildrenX(10);
  m_parent->OffsetChildrenY(-3);
  EXPECT_EQ(a->GetPosition(), (libvint::SPoint{11, -1}));
  EXPECT_EQ(b->GetPosition(), (libvint::SPoint{10, -3}));
  EXPECT_FALSE(m_parent->IsLayoutRequested());
}

}  // namespace

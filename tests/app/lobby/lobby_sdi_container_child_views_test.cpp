#include <gtest/gtest.h>

#include <memory>

#include "app/lobby/lobby_sdi_container_child_views.h"
#include "foundation/variant.h"

namespace {

// The least a child view can be: it overrides nothing beyond the pure
// operations, so Setup is the interface's own.
class CBareView : public ILobbySDIContainerChildView {
 public:
  explicit CBareView(int32_t type) : m_type(type) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  void SetViewCreationData(const CTndVariant&) override {}
  void SetViewShowData(const CTndVariant&) override {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>&, const CTndVariant&) override { return true; }
  bool IsShown() override { return false; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return nullptr; }
  int32_t m_type;
};

TEST(LobbySDIContainerChildViewsTest, KeepsOneFactoryPerTypeFromOneToSixteen) {
  CLobbySDIContainerChildViews views;
  for (int32_t type = -1; type <= 18; ++type) {
    const bool valid = type >= 1 && type <= 16;
    EXPECT_EQ(views.Set(type, [type] { return std::make_shared<CBareView>(type); }), valid) << type;
  }
  for (int32_t type = -1; type <= 18; ++type) {
    const auto view = std::dynamic_pointer_cast<CBareView>(views.Make(type));
    if (type < 1 || type > 16) {
      EXPECT_FALSE(view) << type;
      EXPECT_FALSE(views.Has(type)) << type;
      continue;
    }
    ASSERT_TRUE(view) << type;
    EXPECT_EQ(view->m_type, type);
    view->Setup(nullptr, 2);
  }
}

TEST(LobbySDIContainerChildViewsTest, AnEmptyEntryYieldsNoView) {
  CLobbySDIContainerChildViews views;
  EXPECT_FALSE(views.Make(2));
  views.Set(2, [] { return std::make_shared<CBareView>(2); });
  views.Set(3, [] { return CLobbySDIContainerChildViews::TView(); });
  EXPECT_TRUE(views.Make(2));
  EXPECT_TRUE(views.Has(3));
  EXPECT_FALSE(views.Make(3));
  views.Set(2, {});
  EXPECT_FALSE(views.Has(2));
  EXPECT_FALSE(views.Make(2));
}

}  // namespace

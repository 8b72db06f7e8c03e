#include "tndpokerlib/shell/one_touch_close_ui_layer.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/variant.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace {

using libvint::CDisplayObject;
using tndpokerlib::CTndOneTouchCloseUILayer;
using tndpokerlib::ITndOneTouchCloseLayerUIItem;

constexpr uint32_t kPress = CTndOneTouchCloseUILayer::kPressMessage;

// A popup built on a root object with one child; it counts its closes.
class CButtonPopup : public ITndOneTouchCloseLayerUIItem {
 public:
  CButtonPopup() : m_root(std::make_shared<CDisplayObject>()), m_button(std::make_shared<CDisplayObject>()) {
    m_root->AddChild(m_button);
  }
  void CloseByOutsideTouch() override { ++m_closes; }
  bool ContainsObject(libvint::IDisplayObject* object) override {
    for (libvint::IDisplayObject* walk = object; walk != nullptr; walk = walk->GetParent()) {
      if (walk == m_root.get()) return true;
    }
    return false;
  }

  std::shared_ptr<CDisplayObject> m_root;
  std::shared_ptr<CDisplayObject> m_button;
  int m_closes = 0;
};

TEST(OneTouchCloseUILayerTest, APressOutsideTheCurrentItemClosesItOnce) {
  CTndOneTouchCloseUILayer layer;
  auto popup = std::make_shared<CButtonPopup>();
  CDisplayObject elsewhere;
  ASSERT_TRUE(layer.AddItem(popup));

  // Inside (the root or below it), other messages, no sender: it stays.
  layer.OnTouchMessage(popup->m_button.get(), kPress, CTndVariant());
  layer.OnTouchMessage(popup->m_root.get(), kPress, CTndVariant());
  layer.OnTouchMessage(&elsewhere, kPress + 1, CTndVariant());
  layer.OnTouchMessage(nullptr, kPress, CTndVariant());
  EXPECT_EQ(popup->m_closes, 0);
  EXPECT_EQ(layer.GetActiveItem(), popup);

  EXPECT_EQ(layer.OnMessage(&elsewhere, kPress, CTndVariant()), 1) << "never consumed";
  EXPECT_EQ(popup->m_closes, 1);
  EXPECT_EQ(layer.GetActiveItem(), nullptr);
  layer.OnTouchMessage(&elsewhere, kPress, CTndVariant());
  EXPECT_EQ(popup->m_closes, 1) << "closed items are not current any more";
}

TEST(OneTouchCloseUILayerTest, ANewCurrentItemClosesTheOneBefore) {
  CTndOneTouchCloseUILayer layer;
  auto first = std::make_shared<CButtonPopup>();
  auto second = std::make_shared<CButtonPopup>();
  layer.SetCurrentItem(first);
  layer.SetCurrentItem(first);
  EXPECT_EQ(first->m_closes, 0) << "the same item again";
  layer.SetCurrentItem(second);
  EXPECT_EQ(first->m_closes, 1);
  // The first, replaced, reports its closing late: the second stays.
  layer.SetActiveItem(nullptr, first.get());
  EXPECT_EQ(layer.GetActiveItem(), second);
  EXPECT_EQ(second->m_closes, 0);
  // An item closing itself is not closed again.
  layer.SetActiveItem(nullptr, second.get());
  EXPECT_EQ(second->m_closes, 0);
  EXPECT_EQ(layer.GetActiveItem(), nullptr);
  EXPECT_FALSE(layer.AddItem(nullptr));
}

TEST(OneTouchCloseUILayerTest, AReleasedOrRemovedItemIsSkipped) {
  CTndOneTouchCloseUILayer layer;
  CDisplayObject elsewhere;
  auto released = std::make_shared<CButtonPopup>();
  layer.SetCurrentItem(released);
  released.reset();
  layer.OnTouchMessage(&elsewhere, kPress, CTndVariant());
  EXPECT_EQ(layer.GetActiveItem(), nullptr);

  auto removed = std::make_shared<CButtonPopup>();
  ASSERT_TRUE(layer.AddItem(removed));
  layer.RemoveItem(removed.get());
  layer.OnTouchMessage(&elsewhere, kPress, CTndVariant());
  EXPECT_EQ(removed->m_closes, 0);
}

// A popup that is also a view, which its own close button can hide.
class CViewPopup : public CButtonPopup, public tndpokerlib::ITndAppCommonUIView {
 public:
  bool Create(const std::shared_ptr<libvint::IDisplayObject>&, const CTndVariant&) override { return true; }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    const bool changed = m_shown != show;
    m_shown = show;
    return changed;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }

  bool m_shown = true;
};

// Esc closes the current item; a view its own button hid is not closed
// again and lets Esc go to what shows.
TEST(OneTouchCloseUILayerTest, EscClosesTheCurrentItemUnlessItsViewIsHiddenAlready) {
  CTndOneTouchCloseUILayer layer;
  EXPECT_FALSE(layer.CloseActiveItem()) << "no item";
  auto popup = std::make_shared<CButtonPopup>();
  ASSERT_TRUE(layer.AddItem(popup));
  EXPECT_TRUE(layer.CloseActiveItem());
  EXPECT_EQ(popup->m_closes, 1);
  EXPECT_FALSE(layer.CloseActiveItem()) << "closed, not current any more";

  auto view = std::make_shared<CViewPopup>();
  ASSERT_TRUE(layer.AddItem(view));
  view->Show(false);
  EXPECT_FALSE(layer.CloseActiveItem());
  EXPECT_EQ(view->m_closes, 0);
  EXPECT_EQ(layer.GetActiveItem(), nullptr);

  ASSERT_TRUE(layer.AddItem(view));
  view->Show(true);
  EXPECT_TRUE(layer.CloseActiveItem()) << "shown again";
  EXPECT_EQ(view->m_closes, 1);
}

}  // namespace

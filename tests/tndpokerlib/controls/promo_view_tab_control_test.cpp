#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tests/tndpokerlib/controls/tabs_provider_double.h"
#include "tndpokerlib/controls/promo_view_tab_control.h"

namespace {

using controlstest::CTabsProvider;
using tndpokerlib::CPromoViewTabControl;

class CPromoViewTabControlTest : public controlstest::CControlsTest {
 protected:
  std::shared_ptr<CPromoViewTabControl> Make(const std::string& keys, int32_t tabs) {
    auto strip = Place<CPromoViewTabControl>(
        "{ type: \"promoviewtabctrl\", orientation: \"horizontal\", " + keys + " }", 0, 0, 400, 40);
    if (!strip) return nullptr;
    m_provider = std::make_shared<CTabsProvider>(tabs);
    m_listener = libvint::CEventListener::Create("promoviewtabcontrol_item_selected", [this](libvint::IEvent* event) {
      m_events.push_back(*static_cast<int32_t*>(event->GetData()));
    });
    strip->AddEventListener(m_listener);
    strip->SetDataProvider(m_provider);
    Relayout(*strip);
    return strip;
  }
  static void Relayout(CPromoViewTabControl& strip) {
    strip.Measure(widgettest::Exactly(400), widgettest::Exactly(40));
    strip.Layout(0, 0, 400, 40);
  }
  void Select(CPromoViewTabControl& strip, int32_t index) {
    strip.SetSelection(index);
    Relayout(strip);
  }
  // What the strip shows from left to right: "<", tab indices, ">".
  static std::string Shown(CPromoViewTabControl& strip) {
    struct SSlot {
      int32_t x;
      std::string name;
    };
    std::vector<SSlot> slots;
    const auto note = [&](const libvint::CDisplayObject* view, const std::string& name) {
      if (view && view->IsVisible()) slots.push_back({view->GetX(), name});
    };
    note(strip.GetPreviousArrow().get(), "<");
    for (int32_t i = 0; i < strip.GetNumChildren(); ++i) {
      const libvint::CDisplayObject* child = strip.GetChildObjectAt(i);
      note(child, std::string(child->GetName().c_str()).substr(3));
    }
    note(strip.GetNextArrow().get(), ">");
    std::sort(slots.begin(), slots.end(), [](const SSlot& a, const SSlot& b) { return a.x < b.x; });
    std::string shown;
    for (const SSlot& slot : slots) shown += (shown.empty() ? "" : " ") + slot.name;
    return shown;
  }
  std::vector<int32_t> Announced() {
    std::vector<int32_t> selections;
    for (const auto& message : PostedMessages()) {
      CTndVariant* selection = nullptr;
      if (message.id == 4097 && message.data.TryGet("selection", &selection)) {
        selections.push_back(selection->ToInt32());
      }
    }
    return selections;
  }

  std::shared_ptr<CTabsProvider> m_provider;
  std::shared_ptr<libvint::CEventListener> m_listener;
  std::vector<int32_t> m_events;
};

TEST_F(CPromoViewTabControlTest, PagesSevenTabsThroughFourSlots) {
  auto strip = Make("tabItemDesignedDimension: 100", 7);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetItemsPerPage(), 4);
  EXPECT_EQ(strip->GetItemSize(), 100);
  EXPECT_EQ(Shown(*strip), "0 1 2 >");
  Select(*strip, 3);
  EXPECT_EQ(Shown(*strip), "< 3 4 >");
  Select(*strip, 6);
  EXPECT_EQ(Shown(*strip), "< 5 6");
  EXPECT_EQ(Announced(), (std::vector<int32_t>{0, 3, 6}));
  EXPECT_EQ(m_events, (std::vector<int32_t>{0, 3, 6}));
  EXPECT_LE(m_provider->m_made, 3) << "tab views are recycled";
  // The arrows page: previous from the last page goes back to the middle one.
  strip->OnTouchBegin(buttontest::Pointer(50, 20));
  strip->OnTouchEnd(buttontest::Pointer(50, 20));
  Relayout(*strip);
  EXPECT_EQ(strip->GetSelection(), 3);
  EXPECT_EQ(Shown(*strip), "< 3 4 >");
  strip->OnTouchBegin(buttontest::Pointer(350, 20));
  strip->OnTouchEnd(buttontest::Pointer(350, 20));
  Relayout(*strip);
  EXPECT_EQ(strip->GetSelection(), 5);
  EXPECT_EQ(Shown(*strip), "< 5 6");
}

TEST_F(CPromoViewTabControlTest, FitsTabsToThePageUpToTheMaximum) {
  auto fit = Make("tabItemDesignedDimension: 120, fitItemsToPage: true, maxItemsFitToPage: 5", 5);
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(fit->GetItemsPerPage(), 5);
  EXPECT_EQ(fit->GetItemSize(), 80);
  EXPECT_EQ(Shown(*fit), "0 1 2 3 4");
  EXPECT_EQ(fit->GetChildObjectAt(4)->GetX(), 320);
  m_stage->RemoveChild(fit.get());
  auto loose = Make("tabItemDesignedDimension: 120", 2);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetItemSize(), 120) << "fewer tabs than fit keep their designed size";
  EXPECT_EQ(Shown(*loose), "0 1");
  EXPECT_EQ(loose->GetChildObjectAt(1)->GetX(), 120);
  EXPECT_EQ(loose->GetChildObjectAt(1)->GetRight(), 240);
}

TEST_F(CPromoViewTabControlTest, AnEmptyProviderAnnouncesSelectionZeroOnce) {
  auto strip = Make("tabItemDesignedDimension: 100", 0);
  ASSERT_NE(strip, nullptr);
  Relayout(*strip);
  strip->RequestLayout();
  Relayout(*strip);
  EXPECT_EQ(Announced(), std::vector<int32_t>{0});
  EXPECT_EQ(strip->GetNumChildren(), 0);
  // Tabs arriving later come with the next layout.
  m_provider->m_count = 2;
  m_provider->NotifyDataSetChanged();
  Relayout(*strip);
  EXPECT_EQ(Shown(*strip), "0 1");
}

TEST_F(CPromoViewTabControlTest, ATouchMovedOffItsTabSelectsNothing) {
  auto strip = Make("tabItemDesignedDimension: 100", 4);
  ASSERT_NE(strip, nullptr);
  strip->OnTouchBegin(buttontest::Pointer(150, 20));
  strip->OnTouchMove(buttontest::Pointer(150, 90));
  strip->OnTouchEnd(buttontest::Pointer(150, 20));
  Relayout(*strip);
  EXPECT_EQ(strip->GetSelection(), 0);
  strip->OnTouchBegin(buttontest::Pointer(250, 20));
  strip->OnTouchEnd(buttontest::Pointer(250, 20));
  Relayout(*strip);
  EXPECT_EQ(strip->GetSelection(), 2);
  EXPECT_EQ(Announced(), (std::vector<int32_t>{0, 2}));
}

TEST_F(CPromoViewTabControlTest, PagesOneTabAtATimeWhenFewerThanThreeSlotsFit) {
  auto strip = Make("tabItemDesignedDimension: 200", 5);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetItemsPerPage(), 2);
  Select(*strip, 3);
  EXPECT_EQ(Shown(*strip), "3");
  // A pitch below one pixel is not used to divide.
  auto zero = Make("tabItemDesignedDimension: \"0%\"", 3);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(Shown(*zero).empty(), false);
}

TEST_F(CPromoViewTabControlTest, ReadsOnlyExactlyHorizontalAsARowAndLetsGoOfTheProvider) {
  auto column = std::dynamic_pointer_cast<CPromoViewTabControl>(
      Creator().CreateFromDefinition(widgettest::Def("{ type: \"promoviewtabctrl\", orientation: \"Horizontal\" }")));
  ASSERT_NE(column, nullptr);
  EXPECT_TRUE(column->IsVertical());
  auto provider = std::make_shared<CTabsProvider>(3);
  column->SetDataProvider(provider);
  EXPECT_EQ(provider->m_observers.size(), 1u);
  column.reset();
  EXPECT_TRUE(provider->m_observers.empty()) << "the observer leaves with its control";
  provider->NotifyDataSetChanged();
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lobby/talmir_lobby_promo_package_timeline.h"
#include "tests/app/lobby/promo_package_doubles.h"
#include "tests/tndpokerlib/controls/controls_fixture.h"
#include "tndpokerlib/controls/repeated_object_layout.h"

namespace {

using lobbytest::kPackageDay;
using lobbytest::kPackageStart;

// The record named `name` in a definition tree; null without one.
const CTndVariant* FindNamed(const CTndVariant& record, const std::string& name) {
  CTndVariant* value = nullptr;
  if (record.GetType() != CTndVariant::TYPE_MAP) return nullptr;
  if (record.TryGet("name", &value) && std::string(value->ToString().c_str()) == name) return &record;
  if (!record.TryGet("children", &value) || value->GetType() != CTndVariant::TYPE_VECTOR) return nullptr;
  for (const TndVariantPtr& child : value->GetVector()) {
    if (const CTndVariant* found = child ? FindNamed(*child, name) : nullptr) return found;
  }
  return nullptr;
}

// The overlay's timeline scale of the asset set, 300 pixels wide on the
// engine's stage, with the repeat count the overlay gives it for a package
// period, drawn and read back.
class PromoPackageScaleDrawTest : public controlstest::CControlsTest {
 protected:
  // The x of every tick's left edge on the scale's middle row.
  std::vector<int32_t> Ticks(uint64_t length) {
    const CTndVariant definitions = lobbytest::PromoPackageDefinitions();
    CTndVariant* page = nullptr;
    EXPECT_TRUE(definitions.TryGet("promoPackageOverlayLandscape", &page)) << "build the assets target first";
    const CTndVariant* record = page != nullptr ? FindNamed(*page, "promoPackageOverlayTimelineScale") : nullptr;
    EXPECT_NE(record, nullptr);
    if (record == nullptr) return {};
    // In a timeline of 300 pixels, as the overlay's page holds it.
    CTndVariant container = widgettest::Def(
        "{ type: \"framelayout\", layout_width: 300, layout_height: 140, layout_gravity: \"left|top\","
        " layout_marginTop: 78 }");
    CTndVariant children;
    children.PushBack(CTndVariant().DeepCopyFrom(*record));
    container.SetKey("children", children);
    std::shared_ptr<libvint::CDisplayObject> timeline = Creator().CreateFromDefinition(container);
    EXPECT_NE(timeline, nullptr);
    if (!timeline) return {};
    auto* scale = dynamic_cast<tndpokerlib::CRepeatedObjectLayout*>(timeline->GetChildObjectAt(0));
    EXPECT_NE(scale, nullptr);
    if (scale == nullptr) return {};
    m_stage->AddChild(timeline);
    scale->SetRepeatCount(CTalmirLobbyPromoPackageTimeline(kPackageStart, kPackageStart + length).ScaleCount(1));
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    const platform::gpu::SRgbaImage frame = Frame();
    Keep(frame, "promo_package_scale_" + std::to_string(length / 3600) + "h.png");
    m_stage->RemoveChild(timeline.get());
    std::vector<int32_t> ticks;
    for (int32_t x = 0; x < 300; ++x) {
      const bool white = PixelAt(frame, x, 106) == SPixel{255, 255, 255, 255};
      if (white && (x == 0 || PixelAt(frame, x - 1, 106) != SPixel{255, 255, 255, 255})) ticks.push_back(x);
    }
    return ticks;
  }
};

TEST_F(PromoPackageScaleDrawTest, OneTickPerDaySpreadOverTheScale) {
  EXPECT_EQ(Ticks(10 * kPackageDay), (std::vector<int32_t>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270}));
  EXPECT_EQ(Ticks(10 * kPackageDay + 12 * 3600).size(), 11u) << "10.5 days round to 11";
}

}  // namespace

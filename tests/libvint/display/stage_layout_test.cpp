#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/event_listener.h"
#include "libvint/display/display_object.h"
#include "libvint/display/frame_layout.h"
#include "libvint/display/gravity.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/stage.h"

namespace {

using libvint::CDisplayObject;
using libvint::CEventListener;
using libvint::CStage;
using libvint::IEvent;
using libvint::SSize;

// Requests a new layout from inside its own layout step, once.
class CRelayoutProbe : public CDisplayObject {
 public:
  void OnLayout(bool, int32_t, int32_t, int32_t, int32_t) override {
    ++m_layouts;
    if (m_layouts == 1) RequestLayout();
  }
  int m_layouts = 0;
};

class CStageLayoutTest : public testing::Test {
 protected:
  CStageLayoutTest() {
    m_stage->SetSize(800, 600);
    m_listener = CEventListener::Create("stagelayoutrecalculated",
                                        [this](IEvent* event) { m_passes.push_back(event->GetData()); });
    m_stage->AddEventListener(m_listener);
  }
  std::shared_ptr<CDisplayObject> AddSized(int32_t width, int32_t height, int32_t gravity) {
    auto child = std::make_shared<CDisplayObject>();
    libvint::CLayoutParams& params = *child->GetLayoutParams();
    params.m_layoutWidth = width;
    params.m_layoutHeight = height;
    params.m_gravity = gravity;
    m_stage->AddChild(child);
    return child;
  }

  std::shared_ptr<CStage> m_stage = std::make_shared<CStage>(nullptr);
  std::shared_ptr<CEventListener> m_listener;
  std::vector<void*> m_passes;
};

TEST_F(CStageLayoutTest, APassPlacesChildrenInTheFittedAreaAndAnnouncesItself) {
  m_stage->SetDesignedAspectRatio(1.0f);
  const auto centred = AddSized(100, 50, libvint::kGravityCenter);
  const auto full = AddSized(libvint::kLayoutMatchParent, libvint::kLayoutMatchParent, -1);
  const auto share = AddSized(libvint::kLayoutPercentOfViewportWidth, 10, 0x55);
  share->GetLayoutParams()->m_widthFraction = 0.5f;
  auto manual = std::make_shared<CDisplayObject>();
  manual->SetSize(33, 44);
  m_stage->AddChild(manual);
  m_stage->RequestLayout();
  EXPECT_TRUE(m_stage->UpdateLayout());
  EXPECT_EQ(m_stage->GetFittedSize(), (SSize{600, 600}));
  EXPECT_EQ(centred->GetPosition(), (libvint::SPoint{250, 275}));
  EXPECT_EQ(full->GetSize(), (SSize{600, 600}));
  EXPECT_EQ(share->GetSize(), (SSize{300, 10}));
  EXPECT_EQ(share->GetPosition(), (libvint::SPoint{300, 590}));
  EXPECT_EQ(manual->GetSize(), (SSize{33, 44}));
  ASSERT_EQ(m_passes.size(), 1u);
  EXPECT_EQ(m_passes[0], static_cast<libvint::IStage*>(m_stage.get()));
  EXPECT_FALSE(m_stage->UpdateLayout());
}

TEST_F(CStageLayoutTest, ARequestDuringThePassRunsAnotherPassNextTime) {
  auto probe = std::make_shared<CRelayoutProbe>();
  probe->GetLayoutParams()->m_layoutWidth = 10;
  m_stage->AddChild(probe);
  m_stage->RequestLayout();
  m_stage->Render(nullptr, 1.0f);
  EXPECT_EQ(probe->m_layouts, 1);
  EXPECT_TRUE(m_stage->IsLayoutRequested());
  m_stage->Render(nullptr, 1.0f);
  EXPECT_EQ(probe->m_layouts, 2);
  m_stage->Render(nullptr, 1.0f);
  EXPECT_EQ(m_passes.size(), 2u);
}

TEST_F(CStageLayoutTest, AChangedChildLaysOutAgainThroughItsAncestors) {
  auto frame = libvint::CFrameLayout::Create();
  frame->GetLayoutParams()->m_layoutWidth = libvint::kLayoutMatchParent;
  frame->GetLayoutParams()->m_layoutHeight = libvint::kLayoutMatchParent;
  auto child = std::make_shared<CDisplayObject>();
  child->GetLayoutParams()->m_layoutWidth = 20;
  child->GetLayoutParams()->m_layoutHeight = 20;
  frame->AddChild(child);
  m_stage->AddChild(frame);
  m_stage->RequestLayout();
  m_stage->UpdateLayout();
  child->GetLayoutParams()->m_gravity = libvint::kGravityRight | libvint::kGravityBottom;
  child->RequestLayout();
  EXPECT_TRUE(m_stage->UpdateLayout());
  EXPECT_EQ(child->GetPosition(), (libvint::SPoint{780, 580}));
}

TEST_F(CStageLayoutTest, FittedSizeKeepsTheLargestCentredPartWithTheRatio) {
  const struct {
    float ratio;
    SSize fitted;
  } cases[] = {{0.0f, {800, 600}}, {-1.0f, {800, 600}}, {NAN, {800, 600}},        {1.0f, {600, 600}},
               {2.0f, {800, 400}}, {0.75f, {450, 600}}, {4.0f / 3.0f, {800, 600}}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.ratio);
    m_stage->SetScaleFactor(entry.ratio);
    EXPECT_EQ(m_stage->GetFittedSize(), entry.fitted);
    EXPECT_EQ(m_stage->GetContentSize(), entry.fitted);
    EXPECT_EQ(m_stage->GetReferenceSize(), entry.fitted);
    EXPECT_EQ(m_stage->GetStageSize(), entry.fitted);
  }
}

TEST_F(CStageLayoutTest, ALockedStageKeepsItsDesignButStillLaysOut) {
  m_stage->SetDesignSize(1280, 720);
  m_stage->SetScaleFactor(2.0f);
  m_stage->SetLocked(true);
  m_stage->SetDesignedSize(1, 1);
  m_stage->SetDesignedAspectRatio(1.0f);
  EXPECT_EQ(m_stage->GetDesignSize(), (SSize{1280, 720}));
  EXPECT_EQ(m_stage->GetScaleFactor(), 2.0f);
  AddSized(10, 10, 0x55);
  m_stage->RequestLayout();
  EXPECT_TRUE(m_stage->UpdateLayout());
}

TEST_F(CStageLayoutTest, EnablingIsTheActiveSwitchAndOrderIsTheZOrder) {
  m_stage->SetEnabled(true);
  EXPECT_TRUE(m_stage->IsActive());
  EXPECT_TRUE(m_stage->IsEnabled());
  static_cast<libvint::IStage*>(m_stage.get())->SetEnabled(false);
  EXPECT_FALSE(m_stage->IsActive());
  m_stage->SetOrder(7);
  EXPECT_EQ(m_stage->GetZOrder(), 7);
  EXPECT_EQ(m_stage->GetOrder(), 7);
}

TEST_F(CStageLayoutTest, AWindowResizeIsAnnouncedAndLaysOutAgain) {
  std::vector<int32_t> sizes;
  auto listener = CEventListener::Create("resize", [&sizes](IEvent* event) {
    const auto* size = static_cast<const int32_t*>(event->GetData());
    sizes.assign(size, size + 2);
  });
  m_stage->AddEventListener(listener);
  m_stage->UpdateLayout();
  m_stage->OnWindowResized(1024, 768);
  EXPECT_THAT(sizes, testing::ElementsAre(1024, 768));
  EXPECT_TRUE(m_stage->IsLayoutRequested());
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include "tests/tndpokerlib/promotions/views/views_fixture.h"

namespace viewstest {

// The views' engine with the asset set's DejaVuSans loaded, so that a page's
// texts reach the picture.
class CFontViewsTest : public CViewsTest {
 protected:
  void SetUp() override {
    CViewsTest::SetUp();
    if (HasFatalFailure()) return;
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    CTndVariant font;
    font.SetKey("id", "DejaVuSans");
    font.SetKey("file", AssetFile("fonts/DejaVuSans.ttf").c_str());
    ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kFont, font));
    ASSERT_TRUE(m_assets->StartLoading());
    const auto messages = Window(0).WaitFor(m_baseline + 1);
    ASSERT_EQ(messages.size(), m_baseline + 1);
    m_baseline = messages.size();
  }
};

}  // namespace viewstest

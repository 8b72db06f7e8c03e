#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/variant.h"
#include "libvint/display/text_field.h"
#include "libvint/media/asset_kind.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/font_face.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/libvint/media/media_test_files.h"

// A stage drawn by the software renderer with an assets manager on its
// driver that has loaded the monospaced DejaVu font as "mono", the manager
// text fields resolve fonts with.
class CTextFieldTest : public CStageRenderTest {
 protected:
  static constexpr uint16_t kSize = 16;

  void SetUp() override {
    CStageRenderTest::SetUp();
    MakeWindow(m_windowWidth, m_windowHeight, m_windowWidth, m_windowHeight);
    m_assets = std::make_unique<libvint::CAssetsManager>();
    ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
    ASSERT_TRUE(LoadFont("mono", "DejaVuSansMono.ttf"));
    libvint::CTextField::SetAssetsManager(m_assets.get());
    m_face = m_assets->GetFont("mono");
    ASSERT_NE(m_face, nullptr);
  }

  void TearDown() override {
    libvint::CTextField::SetAssetsManager(nullptr);
    m_stage.reset();
    m_face.reset();
    m_assets.reset();
    CStageRenderTest::TearDown();
  }

  // Loads a font of tests/data/media under the id through a real request.
  bool LoadFont(const std::string& id, const std::string& file) {
    int64_t request = 0;
    if (m_assets->BeginRequest(request) != libvint::CAssetsManager::kRequestOpened) return false;
    CTndVariant record;
    record.SetKey("id", id.c_str());
    record.SetKey("file", mediatest::DataPath(file).c_str());
    if (!m_assets->QueueAssetRecord(request, libvint::EAssetKind::kFont, record)) return false;
    if (!m_assets->StartLoading()) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_assets->IsLoading() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    return m_assets->GetFont(id.c_str()) != nullptr;
  }

  std::shared_ptr<libvint::CTextField> Field(const std::string& text) {
    auto field = libvint::CTextField::Create();
    field->SetFont("mono");
    field->SetFontSize(kSize);
    field->SetText(text.c_str());
    return field;
  }

  // FreeType's advance and line height of the font at kSize.
  float Advance() const {
    const std::lock_guard<std::mutex> lock(m_face->GetMutex());
    FT_Face face = m_face->GetFace();
    FT_Set_Pixel_Sizes(face, 0, kSize);
    FT_Load_Char(face, 'M', FT_LOAD_DEFAULT);
    return static_cast<float>(face->glyph->advance.x) / 64.0f;
  }
  int32_t LineHeight() const {
    const std::lock_guard<std::mutex> lock(m_face->GetMutex());
    FT_Face face = m_face->GetFace();
    FT_Set_Pixel_Sizes(face, 0, kSize);
    return static_cast<int32_t>(std::ceil(static_cast<float>(face->size->metrics.height) / 64.0f));
  }

  // The window's and stage's size; a derived fixture may change it before SetUp.
  int32_t m_windowWidth = 64;
  int32_t m_windowHeight = 32;
  std::unique_ptr<libvint::CAssetsManager> m_assets;
  std::shared_ptr<libvint::CFontFace> m_face;
};

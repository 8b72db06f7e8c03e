#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/variant.h"
#include "libvint/display/text_field.h"
#include "libvint/media/asset_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/font_face.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/libvint/media/media_test_files.h"

// A glyph as FreeType renders it at the test size: its coverage and where it
// lies relative to the pen on the baseline, with the size's metrics.
struct SGlyphBitmap {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;
  float advance = 0.0f;
  float ascender = 0.0f;
  int32_t lineHeight = 0;

  uint8_t At(int32_t x, int32_t y) const {
    return coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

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
    libvint::TndSetAssetsManagerOverride(m_assets.get());
    m_face = m_assets->GetFont("mono");
    ASSERT_NE(m_face, nullptr);
  }

  void TearDown() override {
    libvint::TndSetAssetsManagerOverride(nullptr);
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
    record.SetKey("file", (file.rfind('/', 0) == 0 ? file : mediatest::DataPath(file)).c_str());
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

  SGlyphBitmap RenderGlyph(char32_t code, uint16_t size = kSize) const {
    const std::lock_guard<std::mutex> lock(m_face->GetMutex());
    FT_Face face = m_face->GetFace();
    FT_Set_Pixel_Sizes(face, 0, size);
    EXPECT_NE(FT_Get_Char_Index(face, code), 0u) << "the font has U+" << std::hex << static_cast<uint32_t>(code);
    EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_RENDER), 0);
    SGlyphBitmap glyph;
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.width = static_cast<int32_t>(face->glyph->bitmap.width);
    glyph.height = static_cast<int32_t>(face->glyph->bitmap.rows);
    for (int32_t y = 0; y < glyph.height; ++y) {
      const unsigned char* row = face->glyph->bitmap.buffer + y * face->glyph->bitmap.pitch;
      glyph.coverage.insert(glyph.coverage.end(), row, row + glyph.width);
    }
    glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    glyph.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    glyph.lineHeight = static_cast<int32_t>(std::ceil(static_cast<float>(face->size->metrics.height) / 64.0f));
    return glyph;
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

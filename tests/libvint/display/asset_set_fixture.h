#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "platform/folders.h"
#include "tests/libvint/display/render_fixture.h"
#include "tests/libvint/media/media_test_files.h"

// A definition file of the asset set as the build compiled it beside the
// test program: its "fonts" and "textures" loaded through an assets manager
// on the window's driver (the one images and text fields resolve names
// with), its "screen" made by the creator and added to a stage of the given
// size drawn by the software renderer.
class CAssetSetTest : public CStageRenderTest {
 protected:
  // The asset set's file, relative to its root.
  static std::string AssetPath(const std::string& relative) {
    return platform::folders::ExecutableDirectory() + "/assets/" + relative;
  }

  // Call from SetUp; check with ASSERT_NO_FATAL_FAILURE.
  void LoadScreen(const std::string& definitionFile, int32_t width, int32_t height) {
    CTndVariant lists;
    ASSERT_NO_FATAL_FAILURE(LoadDefinitions(definitionFile + ".bin", width, height, {"fonts", "textures"}, lists));
    libvint::CDisplayObjectsCreator creator;
    creator.RegisterBuiltInTypes();
    m_screen = creator.CreateFromDefinition(*lists.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    m_stage->RequestLayout();
  }

  // A compiled definition file's records read into `definitions`, on a
  // window of the given size, with those of its asset lists (of `kinds`)
  // that it has loaded through an assets manager on the window's driver,
  // which images and text fields resolve names with. Call from SetUp; check
  // with ASSERT_NO_FATAL_FAILURE.
  void LoadDefinitions(const std::string& compiledFile, int32_t width, int32_t height,
                       const std::vector<const char*>& kinds, CTndVariant& definitions) {
    MakeWindow(width, height, width, height);
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath(compiledFile));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    definitions = CTndVariant(definition.GetEntries());
    m_assets = std::make_unique<libvint::CAssetsManager>();
    ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
    CTndVariant assetLists(TndVariantMap{});
    for (const char* kind : kinds) {
      CTndVariant* list = nullptr;
      if (definitions.TryGet(kind, &list)) assetLists.SetKey(kind, *list);
    }
    ASSERT_TRUE(LoadAssetLists(assetLists));
    libvint::TndSetAssetsManagerOverride(m_assets.get());
  }

  void TearDown() override {
    m_screen.reset();
    m_stage.reset();
    libvint::TndSetAssetsManagerOverride(nullptr);
    m_assets.reset();
    CStageRenderTest::TearDown();
  }

  // Loads the lists ("fonts", "textures" ... of asset records, their "app:/"
  // files taken from the folder that holds the asset set) through one
  // request and waits for it to end.
  bool LoadAssetLists(CTndVariant lists) {
    if (lists.GetType() == CTndVariant::TYPE_MAP) {
      for (const auto& entry : lists.GetMap()) PlaceFiles(*entry.second);
    }
    int64_t request = 0;
    if (m_assets->BeginRequest(request) != libvint::CAssetsManager::kRequestOpened) return false;
    if (!m_assets->QueueAssetLists(request, lists) || !m_assets->StartLoading()) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_assets->IsLoading() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    return !m_assets->IsLoading();
  }

  libvint::CDisplayObject* Named(const char* name) const {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }

  std::unique_ptr<libvint::CAssetsManager> m_assets;
  std::shared_ptr<libvint::CDisplayObject> m_screen;

 private:
  static void PlaceFiles(CTndVariant& list) {
    if (list.GetType() != CTndVariant::TYPE_VECTOR) return;
    const std::string root = platform::folders::ExecutableDirectory() + "/";
    for (const TndVariantPtr& record : list.GetVector()) {
      CTndVariant* file = nullptr;
      if (!record || !record->TryGet("file", &file)) continue;
      std::string path = file->ToString().c_str();
      if (path.rfind("app:/", 0) == 0) path = root + path.substr(5);
      record->SetKey("file", path.c_str());
    }
  }
};

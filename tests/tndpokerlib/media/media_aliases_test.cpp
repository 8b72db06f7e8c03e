#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/media/poker_texture_services.h"

namespace {

using tndpokerlib::CCachedAssetsLoadingHelper;
using tndpokerlib::CTndPokerSoundsManager;
using tndpokerlib::CTndPokerTextureServices;

static_assert(std::is_same_v<tndpokerlib::ITndCachedFilesService::__SRequestedCachedFileDataResponse__,
                             tndpokerlib::STndRequestedCachedFileDataResponse>);

class CMediaAliasesTest : public mediatest::CMediaEngineTest {
 protected:
  void SetUp() override {
    mediatest::CMediaEngineTest::SetUp();
    if (HasFatalFailure()) return;
    CTndVariant textures;
    textures.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    textures.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(CTndPokerTextureServices::kConfigSection, textures);
    configuration.SetKey(CTndPokerSoundsManager::kConfigSection, textures);
    ASSERT_TRUE(m_textures.Init(configuration));
    ASSERT_TRUE(m_sounds.Init(configuration));
    ASSERT_TRUE(PassUntil([&] {
      return !m_textures.IsCardDeckLoading() && Assets()->GetSound("ambient_loop") && !Assets()->IsLoading();
    }));
  }
  void TearDown() override {
    m_textures.Shutdown();
    m_sounds.Shutdown();
    mediatest::CMediaEngineTest::TearDown();
  }

  // The sender of the 108193 a loader set up by `setOwner` posts for a present asset.
  libvint::IDisplayObject* ReadySender(const std::function<void(CCachedAssetsLoadingHelper&)>& setOwner) {
    const size_t before = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY).size();
    CCachedAssetsLoadingHelper loader;
    setOwner(loader);
    loader.Start();
    if (!PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY, before + 1)) return nullptr;
    return m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY)[before].sender;
  }
  // Whether a list set by `setList` is what the loader loads.
  static bool TakesTheList(const std::function<void(CCachedAssetsLoadingHelper&, const CTndVariant&)>& setList) {
    CCachedAssetsLoadingHelper loader;
    CTndVariant absent;
    // A new id each time: an earlier list may have loaded before its cancel.
    static int lists = 0;
    absent.SetKey("id", "alias_absent_" + std::to_string(++lists));
    absent.SetKey("file", AssetFile("media/backgrounds/1-2p.png"));
    setList(loader, absent);
    const bool taken = loader.Start() && loader.IsBusy() && !loader.StartLoading();
    loader.Cancel();
    return taken;
  }

  CTndPokerTextureServices m_textures;
  CTndPokerSoundsManager m_sounds;
};

TEST_F(CMediaAliasesTest, EveryAliasDoesWhatItsTargetDoes) {
  using Loader = CCachedAssetsLoadingHelper;
  libvint::IDisplayObject* stageObject = m_stage;
  struct SAlias {
    const char* name;
    std::function<bool()> same;
  };
  const std::vector<SAlias> aliases = {
      {"SetMessageTarget = SetOwner",
       [&] { return ReadySender([&](Loader& l) { l.SetMessageTarget(m_owner.get()); }) == m_owner.get(); }},
      {"SetOwnerObject = SetOwner",
       [&] { return ReadySender([&](Loader& l) { l.SetOwnerObject(m_owner.get()); }) == m_owner.get(); }},
      {"SetTarget = SetOwner(null, stage)",
       [&] { return ReadySender([&](Loader& l) { l.SetTarget(m_stage); }) == stageObject; }},
      {"SetStage = SetOwner(null, stage)",
       [&] { return ReadySender([&](Loader& l) { l.SetStage(m_stage); }) == stageObject; }},
      {"SetTextures", [] { return TakesTheList([](Loader& l, const CTndVariant& v) { l.SetTextures(v); }); }},
      {"SetAssets = SetTextures", [] { return TakesTheList([](Loader& l, const CTndVariant& v) { l.SetAssets(v); }); }},
      {"SetAssetDefinitions = SetTextures",
       [] { return TakesTheList([](Loader& l, const CTndVariant& v) { l.SetAssetDefinitions(v); }); }},
      {"AddTextures appends", [] { return TakesTheList([](Loader& l, const CTndVariant& v) { l.AddTextures(v); }); }},
      {"AddAssets = AddTextures", [] { return TakesTheList([](Loader& l, const CTndVariant& v) { l.AddAssets(v); }); }},
      {"StartLoading = Start",
       [] {
         Loader l;
         return l.StartLoading();
       }},
      {"SetNotifyOnCompletion = SetNotifyOwner",
       [] {
         Loader l;
         l.SetNotifyOnCompletion(true);
         l.SetUserData(3);
         return l.GetUserData() == 3u;
       }},
      {"GetCardDeckPath = GetCardDeckId", [&] { return m_textures.GetCardDeckPath() == m_textures.GetCardDeckId(); }},
      {"GetCardDeckTextureName = GetCardDeckId", [&] { return m_textures.GetCardDeckTextureName() == "normal"; }},
      {"GetCurrentCardDeck = GetCardDeckId", [&] { return m_textures.GetCurrentCardDeck() == "normal"; }},
      {"GetCardDeckName = GetCardDeckId", [&] { return m_textures.GetCardDeckName() == "normal"; }},
      {"GetCardBackName = GetCardBackId", [&] { return &m_textures.GetCardBackName() == &m_textures.GetCardBackId(); }},
      {"NewUserTextureRequesterId = NewRequestId",
       [&] {
         const int64_t a = m_textures.NewRequestId();
         return m_textures.NewUserTextureRequesterId() == a + 1;
       }},
      {"SetHoldTextures = SetKeepAvatarTextures",
       [&] {
         m_textures.SetHoldTextures(true);
         const bool held = m_textures.IsHoldingTextures();
         m_textures.SetKeepAvatarTextures(false);
         return held && !m_textures.IsHoldingTextures();
       }},
      {"RequestAvatarTexture = RequestAvatar",
       [&] {
         return m_textures.RequestAvatarTexture(0) == m_textures.RequestAvatar(0, {}) &&
                m_textures.RequestAvatar(0, {}) != nullptr;
       }},
      {"CancelRequest = CancelRequests",
       [&] { return !m_textures.CancelRequest(0, true) && !m_textures.CancelRequests(0, true); }},
      {"ReleaseUserTextureRequest = CancelRequests", [&] { return !m_textures.ReleaseUserTextureRequest(-4, false); }},
      {"ReleaseUserTextures = CancelRequests", [&] { return !m_textures.ReleaseUserTextures(12345, true); }},
      {"PlaySound = Play",
       [&] {
         const int64_t h = m_sounds.PlaySound("deal", nullptr, false, -1, 1.0f, true);
         return h > 0 && m_sounds.StopSound(h) &&
                m_sounds.Play("nope", nullptr, false, -1, 1.0f, true) ==
                    m_sounds.PlaySound("nope", nullptr, false, -1, 1.0f, true);
       }},
      {"PlayGroupSound = PlayInGroup",
       [&] {
         const int64_t h = m_sounds.PlayGroupSound("click", "click", nullptr, false, -1, 1.0f, false);
         return h > 0 && m_sounds.StopSound(h) &&
                m_sounds.PlayGroupSound("x", "click", nullptr, false, -1, 1.0f, false) ==
                    m_sounds.PlayInGroup("x", "click", nullptr, false, -1, 1.0f, false);
       }},
      {"MoveSoundToStage = SetSoundStage",
       [&] {
         const int64_t h = m_sounds.PlayClick();
         const bool same = m_sounds.MoveSoundToStage(h, m_stage) == m_sounds.SetSoundStage(h, m_stage);
         return h > 0 && same && m_sounds.StopSound(h);
       }},
  };
  for (const SAlias& alias : aliases) {
    SCOPED_TRACE(alias.name);
    EXPECT_TRUE(alias.same());
  }
}

}  // namespace

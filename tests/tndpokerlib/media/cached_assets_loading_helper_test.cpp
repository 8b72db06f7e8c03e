#include "tndpokerlib/media/cached_assets_loading_helper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

#include "libvint/core/event_listener.h"
#include "libvint/media/assets_manager.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tests/tndpokerlib/media/media_http_support.h"

namespace {

using libvint::VRM_LIBVINT_ASSETS_CANCELED;
using libvint::VRM_LIBVINT_ASSETS_LOADED;
using tndpokerlib::CCachedAssetsLoadingHelper;
using tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED;
using tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE;
using tndpokerlib::VRM_TNDPOKERLIB_CACHED_ASSETS_READY;

std::string ReadBytes(const std::string& path) {
  const std::vector<uint8_t> bytes = mediatest::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

class CCachedAssetsLoadingHelperTest : public mediatest::CMediaEngineTest {
 protected:
  // Serves the default avatar's picture as /etag-file/<name>.
  std::string ServePicture(const std::string& name, const std::string& hold = {}) {
    mediatest::SetEtagFile(m_server, name, "1", 30, ReadBytes(AssetFile("media/avatars/default.png")), hold);
    return m_server.Url("/etag-file/" + name);
  }
  // Loads and waits: the loader's request id once 4099 carried it.
  bool LoadAndWait(CCachedAssetsLoadingHelper& loader) {
    if (!loader.Start()) return false;
    return PassUntil([&] {
      for (const auto& message : m_recorder->Of(VRM_LIBVINT_ASSETS_LOADED)) {
        if (message.data.ToInt64() == loader.GetRequestId()) return !loader.IsBusy();
      }
      return false;
    });
  }
  // A named pipe as an asset file: the assets manager's reader waits on it
  // until Unblock gives it a writer, so that a request is surely still loading.
  std::string MakeBlockingFile() {
    m_blocking = m_cacheFolder.Path() + "blocking.png";
    EXPECT_EQ(mkfifo(m_blocking.c_str(), 0600), 0);
    return m_blocking;
  }
  void Unblock(const std::string& path) {
    m_unblocker = std::thread([path] {
      const int fd = open(path.c_str(), O_WRONLY);
      if (fd >= 0) close(fd);
    });
  }
  void TearDown() override {
    if (m_unblocker.joinable()) {
      // A reader of our own frees the writer when the manager never opened the pipe.
      const int fd = open(m_blocking.c_str(), O_RDONLY | O_NONBLOCK);
      m_unblocker.join();
      if (fd >= 0) close(fd);
    }
    mediatest::CMediaEngineTest::TearDown();
  }

  std::string m_blocking;
  std::thread m_unblocker;
};

TEST_F(CCachedAssetsLoadingHelperTest, LoadsLocalAndRemoteFilesAndReports4099WithItsId) {
  CCachedAssetsLoadingHelper loader;
  EXPECT_EQ(loader.GetRequestId(), -1);
  CTndVariant textures;
  textures.PushBack(Texture("local_felt", AssetFile("media/backgrounds/1-1.png")));
  textures.PushBack(Texture("remote_avatar", ServePicture("loader-remote")));
  loader.SetOwner(m_owner.get(), m_stage);
  loader.SetNotifyOnCompletion(true);
  loader.SetTextures(textures);
  ASSERT_TRUE(LoadAndWait(loader));
  EXPECT_GT(loader.GetRequestId(), 0);
  EXPECT_NE(Assets()->GetTexture("local_felt"), nullptr);
  EXPECT_NE(Assets()->GetTexture("remote_avatar"), nullptr) << "the remote file came through the web cache";
  ASSERT_TRUE(PassUntilMessage(VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE));
  const auto complete = m_recorder->Of(VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE)[0];
  EXPECT_EQ(complete.data.GetOpaque(), Address(&loader));
  EXPECT_EQ(complete.sender, m_owner.get());
  EXPECT_TRUE(m_recorder->Of(VRM_TNDPOKERLIB_CACHED_ASSETS_READY).empty());
}

TEST_F(CCachedAssetsLoadingHelperTest, AllPresentPosts108193FromItsOwnerAndTheEvent) {
  CTndVariant textures;
  textures.PushBack(Texture("present_felt", AssetFile("media/backgrounds/1-0.png")));
  {
    CCachedAssetsLoadingHelper first;
    first.SetTextures(textures);
    ASSERT_TRUE(LoadAndWait(first));
  }
  struct SCase {
    const char* why;
    bool withOwner;
  };
  for (const SCase& owner : {SCase{"through its owner", true}, SCase{"to every window without a sender", false}}) {
    SCOPED_TRACE(owner.why);
    const size_t before = m_recorder->Of(VRM_TNDPOKERLIB_CACHED_ASSETS_READY).size();
    CCachedAssetsLoadingHelper loader;
    if (owner.withOwner) loader.SetOwner(m_owner.get(), m_stage);
    loader.SetTextures(textures);
    int events = 0;
    auto listener = libvint::CEventListener::Create(CCachedAssetsLoadingHelper::kEventNoAssetsForEnqueue,
                                                    [&events](libvint::IEvent*) { ++events; });
    loader.AddEventListener(listener);
    ASSERT_TRUE(loader.Start());
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(loader.IsBusy());
    EXPECT_EQ(loader.GetRequestId(), -1) << "no assets-manager request was made";
    ASSERT_TRUE(PassUntilMessage(VRM_TNDPOKERLIB_CACHED_ASSETS_READY, before + 1));
    const auto ready = m_recorder->Of(VRM_TNDPOKERLIB_CACHED_ASSETS_READY)[before];
    EXPECT_EQ(ready.data.GetOpaque(), Address(&loader));
    EXPECT_EQ(ready.sender, owner.withOwner ? m_owner.get() : nullptr);
    if (owner.withOwner) {
      EXPECT_EQ(ready.sender->GetStage(), m_stage);
    }
  }
}

TEST_F(CCachedAssetsLoadingHelperTest, SettersAreIgnoredWhileBusy) {
  CCachedAssetsLoadingHelper loader;
  loader.SetTextures(Texture("busy_avatar", ServePicture("loader-busy", "release-busy")));
  loader.SetUserData(7);
  ASSERT_TRUE(loader.Start());
  EXPECT_TRUE(loader.IsBusy());
  EXPECT_FALSE(loader.Start()) << "a second start while loading is refused";
  loader.SetTextures(Texture("other", AssetFile("media/backgrounds/1-2.png")));
  loader.SetUserData(9);
  loader.SetNotifyOnCompletion(true);
  loader.SetOwner(m_owner.get(), m_stage);
  EXPECT_EQ(loader.GetUserData(), 7u);
  mediatest::Mark(m_server, "release-busy");
  ASSERT_TRUE(PassUntil([&] { return !loader.IsBusy(); }));
  EXPECT_NE(Assets()->GetTexture("busy_avatar"), nullptr);
  EXPECT_EQ(Assets()->GetTexture("other"), nullptr) << "the list set while busy was ignored";
  ASSERT_TRUE(PassUntilMessage(VRM_LIBVINT_ASSETS_LOADED));
  EXPECT_TRUE(m_recorder->Of(VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE).empty()) << "notification stayed off";
}

TEST_F(CCachedAssetsLoadingHelperTest, CancelGives4100ForItsRequest) {
  const std::string blocking = MakeBlockingFile();
  CCachedAssetsLoadingHelper loader;
  loader.SetOwner(m_owner.get(), m_stage);
  loader.SetNotifyOnCompletion(true);
  loader.SetTextures(Texture("blocked", blocking));
  ASSERT_TRUE(loader.Start());
  ASSERT_GT(loader.GetRequestId(), 0);
  EXPECT_TRUE(Assets()->IsLoading());
  loader.Cancel();
  Unblock(blocking);
  ASSERT_TRUE(PassUntilMessage(VRM_LIBVINT_ASSETS_CANCELED));
  EXPECT_EQ(m_recorder->Of(VRM_LIBVINT_ASSETS_CANCELED)[0].data.ToInt64(), loader.GetRequestId());
  ASSERT_TRUE(PassUntilMessage(VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED));
  EXPECT_EQ(m_recorder->Of(VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED)[0].data.GetOpaque(), Address(&loader));
  EXPECT_FALSE(loader.IsBusy());
  EXPECT_TRUE(m_recorder->Of(VRM_LIBVINT_ASSETS_LOADED).empty());
}

// The manager frees itself on its loader thread and tells the end a frame
// later: in between, another owner's request may run, and cancelling the
// ended load must leave that one alone.
TEST_F(CCachedAssetsLoadingHelperTest, CancellingAnEndedLoadLeavesTheNextOwnersRequestLoading) {
  CCachedAssetsLoadingHelper ended;
  ended.SetTextures(Texture("ended_felt", AssetFile("media/backgrounds/1-1.png")));
  ASSERT_TRUE(ended.Start());
  const int64_t endedRequest = ended.GetRequestId();
  ASSERT_GT(endedRequest, 0);
  while (Assets()->IsLoading()) std::this_thread::yield();
  ASSERT_TRUE(ended.IsBusy()) << "no frame has told it of its end yet";

  const std::string blocking = MakeBlockingFile();
  CCachedAssetsLoadingHelper next;
  next.SetTextures(Texture("next_blocked", blocking));
  ASSERT_TRUE(next.Start());
  ASSERT_GT(next.GetRequestId(), endedRequest);
  ended.Cancel();
  Unblock(blocking);
  ASSERT_TRUE(PassUntil([&] { return !next.IsBusy() && !ended.IsBusy(); }));
  for (const auto& message : m_recorder->Of(VRM_LIBVINT_ASSETS_CANCELED)) {
    EXPECT_NE(message.data.ToInt64(), next.GetRequestId()) << "the other owner's request was cancelled";
  }
  ASSERT_TRUE(PassUntilMessage(VRM_LIBVINT_ASSETS_LOADED, 2));
}

TEST_F(CCachedAssetsLoadingHelperTest, AnswersForACancelledOrDestroyedLoaderReachNobody) {
  struct SCase {
    const char* why;
    bool destroy;
  };
  for (const SCase& ending : {SCase{"cancelled", false}, SCase{"destroyed", true}}) {
    SCOPED_TRACE(ending.why);
    const std::string name = std::string("late-") + (ending.destroy ? "destroyed" : "cancelled");
    const std::string url = ServePicture(name, "release-" + name);
    auto loader = std::make_unique<CCachedAssetsLoadingHelper>();
    loader->SetOwner(m_owner.get(), m_stage);
    loader->SetNotifyOnCompletion(true);
    loader->SetTextures(Texture(name, url));
    ASSERT_TRUE(loader->Start());
    const size_t canceledBefore = m_recorder->Of(VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED).size();
    if (ending.destroy) {
      loader.reset();
    } else {
      loader->Cancel();
      EXPECT_FALSE(loader->IsBusy());
      ASSERT_TRUE(PassUntilMessage(VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED, canceledBefore + 1));
    }
    // Our own request joins the same download and is answered after the loader's.
    mediatest::CFileAnswers answers;
    ASSERT_TRUE(m_files->RequestFile({url, nullptr}, answers.Completion()));
    mediatest::Mark(m_server, "release-" + name);
    ASSERT_TRUE(answers.WaitFor(1));
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_EQ(Assets()->GetTexture(name), nullptr);
    EXPECT_FALSE(Assets()->IsLoading());
    EXPECT_TRUE(m_recorder->Of(VRM_LIBVINT_ASSETS_LOADED).empty());
    EXPECT_TRUE(m_recorder->Of(VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE).empty());
  }
}

TEST_F(CCachedAssetsLoadingHelperTest, ALoadWaitsBehindAnotherRequest) {
  const std::string blocking = MakeBlockingFile();
  CCachedAssetsLoadingHelper first;
  first.SetTextures(Texture("first_blocked", blocking));
  ASSERT_TRUE(first.Start());
  CCachedAssetsLoadingHelper second;
  second.SetTextures(Texture("second_felt", AssetFile("media/backgrounds/1-0p.png")));
  ASSERT_TRUE(second.Start());
  Pass();
  EXPECT_EQ(second.GetRequestId(), -1) << "the manager is still held by the first request";
  EXPECT_TRUE(second.IsBusy());
  Unblock(blocking);
  ASSERT_TRUE(PassUntil([&] { return !second.IsBusy(); }));
  EXPECT_GT(second.GetRequestId(), first.GetRequestId());
  EXPECT_NE(Assets()->GetTexture("second_felt"), nullptr);
  ASSERT_TRUE(PassUntilMessage(VRM_LIBVINT_ASSETS_LOADED, 2));
}

// A module that finds the manager held by another request loads through a
// loader: its fonts come with its textures once the manager is free (else
// a text in that font would never be drawn).
TEST_F(CCachedAssetsLoadingHelperTest, FontsLoadWithTheTexturesBehindAnotherRequest) {
  const std::string blocking = MakeBlockingFile();
  CCachedAssetsLoadingHelper first;
  first.SetTextures(Texture("first_blocked", blocking));
  ASSERT_TRUE(first.Start());
  CCachedAssetsLoadingHelper second;
  second.SetTextures(Texture("module_felt", AssetFile("media/backgrounds/1-0p.png")));
  second.SetFonts(Texture("module_bold", AssetFile("fonts/DejaVuSans-Bold.ttf")));
  ASSERT_TRUE(second.Start());
  Pass();
  EXPECT_EQ(Assets()->GetFont("module_bold"), nullptr);
  Unblock(blocking);
  ASSERT_TRUE(PassUntil([&] { return !second.IsBusy(); }));
  EXPECT_NE(Assets()->GetTexture("module_felt"), nullptr);
  EXPECT_NE(Assets()->GetFont("module_bold"), nullptr);

  // Present already: nothing is loaded again.
  CCachedAssetsLoadingHelper third;
  third.SetFonts(Texture("module_bold", AssetFile("fonts/DejaVuSans-Bold.ttf")));
  ASSERT_TRUE(third.Start());
  EXPECT_FALSE(third.IsBusy());
  EXPECT_EQ(third.GetRequestId(), -1) << "no assets-manager request was made";
}

}  // namespace

namespace {

TEST_F(CCachedAssetsLoadingHelperTest, LocalFilesLoadWithoutTheWebCache) {
  tndpokerlib::TndReleasePokerServiceContainer();
  CCachedAssetsLoadingHelper loader;
  CTndVariant textures;
  textures.PushBack(Texture("uncached_felt", AssetFile("media/backgrounds/1-2.png")));
  textures.PushBack(Texture("unreachable", m_server.Url("/etag-file/never-fetched")));
  loader.SetTextures(textures);
  ASSERT_TRUE(LoadAndWait(loader));
  EXPECT_NE(Assets()->GetTexture("uncached_felt"), nullptr);
  EXPECT_EQ(Assets()->GetTexture("unreachable"), nullptr) << "a remote file needs the web cache";
}

}  // namespace

#include "tndpokerlib/media/poker_texture_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/media/texture_atlas.h"
#include "libvint/render/texture.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tests/tndpokerlib/media/media_http_support.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"

namespace {

using tndpokerlib::CTndPokerTextureServices;
using tndpokerlib::STndCardBack;
using tndpokerlib::TTndTextureList;
using tndpokerlib::TTndTexturesListener;

// Counts the calls of a listener and keeps the textures of the last.
struct SListened {
  TTndTexturesListener Listener() {
    return std::make_shared<std::function<void(const TTndTextureList&)>>([this](const TTndTextureList& textures) {
      ++calls;
      last = textures;
    });
  }
  int calls = 0;
  TTndTextureList last;
};

class CPokerTextureServicesTest : public mediatest::CMediaEngineTest {
 protected:
  void SetUp() override {
    mediatest::CMediaEngineTest::SetUp();
    if (HasFatalFailure()) return;
    const std::vector<uint8_t> png = mediatest::ReadFile(AssetFile("media/avatars/default.png"));
    m_avatarPng.assign(png.begin(), png.end());
  }
  void TearDown() override {
    if (m_services) m_services->Shutdown();
    m_services.reset();
    mediatest::CMediaEngineTest::TearDown();
  }

  // The services on the asset set, avatars from the loopback server, with
  // `overrides` put into their configuration section.
  void StartServices(const CTndVariant& overrides = CTndVariant()) {
    CTndVariant section;
    section.DeepCopyFrom(overrides);
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    section.SetKey("avatarBaseUrl", m_server.Url("/etag-file/avatar-"));
    CTndVariant configuration;
    configuration.SetKey(CTndPokerTextureServices::kConfigSection, section);
    m_services = std::make_unique<CTndPokerTextureServices>();
    m_services->SetUserSettings(&m_settings);
    ASSERT_TRUE(m_services->Init(configuration));
  }
  void WaitForDeck() {
    ASSERT_TRUE(PassUntil([&] { return !m_services->IsCardDeckLoading(); }));
  }
  std::string Setting(const char* key) {
    CTndVariant value;
    return m_settings.GetValue(key, value) ? std::string(value.ToString()) : std::string("(none)");
  }
  std::vector<std::string> Texts(uint32_t id) {
    std::vector<std::string> texts;
    for (const auto& message : m_recorder->Of(id)) texts.push_back(message.data.ToString());
    return texts;
  }

  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::unique_ptr<CTndPokerTextureServices> m_services;
  std::string m_avatarPng;
};

TEST_F(CPokerTextureServicesTest, SelectCardDeckAnswersByState) {
  StartServices();
  EXPECT_TRUE(m_services->IsCardDeckLoading()) << "Init loads the user's deck, the default one without a setting";
  EXPECT_EQ(m_services->SelectCardDeck("normal-fr"), 2);
  EXPECT_EQ(m_services->SelectCardBack("blue"), -1) << "no deck atlas yet";
  EXPECT_EQ(m_services->GetCardDeckId(), "");
  WaitForDeck();
  EXPECT_EQ(m_services->GetCardDeckId(), "normal");
  EXPECT_EQ(Setting(CTndPokerTextureServices::kDeckSetting), "(none)")
      << "a deck applied without the user's choosing is not written into the settings";
  EXPECT_NE(Assets()->GetTexture("normal/card-as"), nullptr);
  EXPECT_NE(Assets()->GetTexture("normal/card-back"), nullptr);

  struct SCase {
    const char* deck;
    int32_t answer;
  };
  for (const SCase& select : {SCase{"normal", 1}, SCase{"blue-moon", -1}, SCase{"", -1}, SCase{"normal-fr", 0}}) {
    SCOPED_TRACE(select.deck);
    EXPECT_EQ(m_services->SelectCardDeck(select.deck), select.answer);
  }
  WaitForDeck();
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED, 2));
  EXPECT_EQ(m_services->GetCardDeckId(), "normal-fr");
  EXPECT_EQ(Texts(tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED), (std::vector<std::string>{"normal", "normal-fr"}));
  EXPECT_EQ(Texts(tndpokerlib::VRM_TNDPOKERLIB_TABLE_THEME_TEXTURES_RELOADED),
            (std::vector<std::string>{"normal", "normal-fr"}));
  EXPECT_EQ(m_recorder->Ids({tndpokerlib::VRM_TNDPOKERLIB_TABLE_THEME_TEXTURES_RELOADED,
                             tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED}),
            (std::vector<uint32_t>{108206, 108195, 108206, 108195}))
      << "queued first, active after";
  EXPECT_EQ(Setting(CTndPokerTextureServices::kDeckSetting), "normal-fr");
  EXPECT_NE(Assets()->GetTexture("normal-fr/card-qh"), nullptr);
  EXPECT_EQ(Assets()->GetTextureAtlas("normal"), nullptr) << "the previous deck is let go";

  std::vector<TTndString<char>> ids;
  m_services->GetCardDecks("", ids);
  EXPECT_EQ(ids, (std::vector<TTndString<char>>{"normal", "fourcolour"}));
  m_services->GetCardDecks("FR", ids);
  EXPECT_EQ(ids, (std::vector<TTndString<char>>{"normal-fr", "fourcolour-fr"}));
}

TEST_F(CPokerTextureServicesTest, CardBacksOfTheDeck) {
  m_settings.SetValue(CTndPokerTextureServices::kDeckSetting, CTndVariant("normal-fr"));
  StartServices();
  WaitForDeck();
  EXPECT_EQ(m_services->GetCardDeckId(), "normal-fr") << "the user's deck is the one loaded";
  EXPECT_EQ(m_services->GetCardBackId(), "") << "the default back";
  std::vector<STndCardBack> backs;
  ASSERT_TRUE(m_services->GetCardBacks(backs));
  ASSERT_EQ(backs.size(), 2u);
  EXPECT_EQ(backs[0].id, "red") << "the default back first";
  EXPECT_EQ(backs[1].thumbnail, "normal-fr/card-back-blue-thumb");
  EXPECT_NE(Assets()->GetTexture("normal-fr", backs[1].thumbnail), nullptr);

  struct SCase {
    const char* back;
    int32_t answer;
    const char* current;
    const char* posted;
  };
  size_t posts = 0;
  for (const SCase& select : {SCase{"blue", 0, "blue", "blue"}, SCase{"green", 1, "", "red"}}) {
    SCOPED_TRACE(select.back);
    EXPECT_EQ(m_services->SelectCardBack(select.back), select.answer);
    EXPECT_EQ(m_services->GetCardBackId(), select.current);
    EXPECT_EQ(Setting(CTndPokerTextureServices::kBackSetting), select.current);
    ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_CARD_BACK_CHANGED, ++posts));
    EXPECT_EQ(Texts(tndpokerlib::VRM_TNDPOKERLIB_CARD_BACK_CHANGED).back(), select.posted);
    EXPECT_TRUE(PassUntil([&] { return Assets()->GetTexture("normal-fr/card-back") != nullptr; }))
        << "the back every card shows is loaded again";
  }
  EXPECT_EQ(m_services->SelectCardBack(""), -1);
}

TEST_F(CPokerTextureServicesTest, TheUsersDeckFollowsTheOneLoadingAtLogin) {
  StartServices();
  ASSERT_TRUE(m_services->IsCardDeckLoading());
  m_settings.SetValue(CTndPokerTextureServices::kDeckSetting, CTndVariant("normal-fr"));
  EXPECT_TRUE(m_services->Start()) << "the login brings the user's settings while the default deck loads";
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED, 2));
  WaitForDeck();
  EXPECT_EQ(m_services->GetCardDeckId(), "normal-fr");
  EXPECT_EQ(Texts(tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED), (std::vector<std::string>{"normal", "normal-fr"}));
  EXPECT_EQ(Setting(CTndPokerTextureServices::kDeckSetting), "normal-fr");
}

TEST_F(CPokerTextureServicesTest, BackgroundPartsLoadOnceAndSharedPartsStay) {
  CTndVariant overrides;
  CTndVariant parts;
  CTndVariant six;
  for (int i = 0; i < 6; ++i) six.PushBack(1);
  parts.SetKey("7", six);
  overrides.SetKey("backgroundPartIds", parts);
  StartServices(overrides);
  EXPECT_EQ(m_services->GetDefaultBackgroundId(), 1);
  EXPECT_EQ(m_services->GetSelectedBackgroundId(), 1);
  EXPECT_EQ(m_services->GetBackgroundPartIds(7), std::vector<int32_t>(6, 1));
  EXPECT_EQ(m_services->GetBackgroundPartIds(3), std::vector<int32_t>(6, 3));

  SListened listened;
  const TTndTexturesListener listener = listened.Listener();
  EXPECT_TRUE(m_services->RequestBackgroundTextures(1, listener).empty());
  ASSERT_TRUE(PassUntil([&] { return listened.calls == 1; }));
  ASSERT_EQ(listened.last.size(), 6u);
  const char* names[] = {"1-0", "1-1", "1-2", "1-0p", "1-1p", "1-2p"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(listened.last[i], Assets()->GetTexture(names[i])) << names[i];
  const TTndTextureList now = m_services->RequestBackgroundTextures(7, listener);
  EXPECT_EQ(now, listened.last) << "held textures come back at once, in order";
  EXPECT_EQ(listened.calls, 1);

  for (const int32_t id : {0, -2, 1}) EXPECT_FALSE(m_services->ReleaseBackgroundTextures(id)) << id;
  EXPECT_FALSE(m_services->ReleaseBackgroundTextures(7)) << "its parts are the default background's";
  EXPECT_NE(Assets()->GetTexture("1-0"), nullptr);
}

TEST_F(CPokerTextureServicesTest, AvatarsComeFromTheAvatarLocation) {
  mediatest::SetEtagFile(m_server, "avatar-42.png", "1", 30, m_avatarPng);
  StartServices();
  ASSERT_TRUE(PassUntil([&] { return m_services->GetDefaultAvatarTexture() != nullptr; }));
  EXPECT_EQ(m_services->GetDefaultAvatarId(), 0);

  SListened listened;
  const TTndTexturesListener listener = listened.Listener();
  const char* refusedIds[] = {"", "0", "-3", "abc", "1e3", "99999999999999999999", "12/../x", " 5", "+5"};
  // Those a URL can carry as they are name files the server has.
  const char* servedIds[] = {"", "0", "-3", "abc", "1e3", "99999999999999999999"};
  for (const char* refused : servedIds) {
    mediatest::SetEtagFile(m_server, std::string("avatar-") + refused + ".png", "1", 30, m_avatarPng);
  }
  for (const char* refused : refusedIds) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(m_services->RequestAvatar(TTndString<char>(refused), listener), nullptr);
  }
  for (int i = 0; i < 5; ++i) Pass();
  for (const char* refused : servedIds) {
    EXPECT_EQ(mediatest::EtagCounts(m_server, std::string("avatar-") + refused + ".png"), "0 0") << refused;
  }
  EXPECT_EQ(listened.calls, 0);

  EXPECT_EQ(m_services->RequestAvatar(TTndString<char>("42"), listener), nullptr);
  ASSERT_TRUE(PassUntil([&] { return listened.calls == 1; }));
  ASSERT_EQ(listened.last.size(), 1u);
  EXPECT_EQ(listened.last[0], Assets()->GetTexture("avatar_42"));
  EXPECT_EQ(m_services->RequestAvatar(42, listener), listened.last[0]) << "cached and ready: at once";
  EXPECT_EQ(mediatest::EtagCounts(m_server, "avatar-42.png"), "1 1");

  m_services->RemoveAvatar(42, listener);
  EXPECT_NE(Assets()->GetTexture("avatar_42"), nullptr) << "the second request still holds it";
  m_services->RemoveAvatar(42, listener);
  EXPECT_EQ(Assets()->GetTexture("avatar_42"), nullptr);
  m_services->RemoveAvatar(0, listener);
  EXPECT_NE(m_services->GetDefaultAvatarTexture(), nullptr) << "the default avatar is never removed";

  m_services->SetKeepAvatarTextures(true);
  EXPECT_TRUE(m_services->IsHoldingTextures());
  m_services->RequestAvatar(42, listener);
  ASSERT_TRUE(PassUntil([&] { return listened.calls == 2; }));
  m_services->RemoveAvatar(42, listener);
  EXPECT_NE(Assets()->GetTexture("avatar_42"), nullptr) << "kept while the flag is set";
  m_services->SetKeepAvatarTextures(false);
  EXPECT_EQ(Assets()->GetTexture("avatar_42"), nullptr);
}

TEST_F(CPokerTextureServicesTest, UserTexturesAreHeldByTheirRequesters) {
  StartServices();
  const int64_t first = m_services->NewRequestId();
  const int64_t second = m_services->NewUserTextureRequesterId();
  EXPECT_EQ(second, first + 1);
  CTndVariant entry;
  entry.SetKey("id", "user_felt");
  entry.SetKey("file", AssetFile("media/backgrounds/1-1p.png"));
  SListened one;
  SListened two;
  const TTndTexturesListener listenerOne = one.Listener();
  const TTndTexturesListener listenerTwo = two.Listener();
  EXPECT_EQ(m_services->RequestUserTexture("user_felt", entry, listenerOne, first), nullptr);
  EXPECT_EQ(m_services->RequestUserTexture("user_felt", entry, listenerTwo, second), nullptr) << "joins the load";
  ASSERT_TRUE(PassUntil([&] { return one.calls == 1 && two.calls == 1; }));
  ASSERT_EQ(one.last.size(), 1u);
  EXPECT_EQ(one.last[0], Assets()->GetTexture("user_felt"));

  std::shared_ptr<libvint::ITexture> texture;
  uint64_t fresh = 0;
  EXPECT_TRUE(m_services->RequestUserTexture(texture, "user_felt", entry, nullptr, fresh));
  EXPECT_EQ(texture, one.last[0]);
  EXPECT_GT(fresh, static_cast<uint64_t>(second)) << "a zero id is replaced by a new one";

  EXPECT_FALSE(m_services->CancelRequests(0, false));
  EXPECT_FALSE(m_services->CancelRequests(999, false)) << "a requester that held nothing";
  EXPECT_TRUE(m_services->CancelRequests(first, false));
  EXPECT_TRUE(m_services->ReleaseUserTextureRequest(static_cast<int64_t>(fresh), false));
  EXPECT_NE(Assets()->GetTexture("user_felt"), nullptr) << "still held by the second requester";
  EXPECT_TRUE(m_services->ReleaseUserTextures(second, false));
  EXPECT_EQ(Assets()->GetTexture("user_felt"), nullptr) << "nobody holds it any more";

  const std::string late = m_server.Url("/etag-file/user-late.png");
  mediatest::SetEtagFile(m_server, "user-late.png", "1", 30, m_avatarPng, "release-user-late");
  CTndVariant lateEntry;
  lateEntry.SetKey("file", late);
  SListened cancelled;
  const TTndTexturesListener cancelledListener = cancelled.Listener();
  const int64_t third = m_services->NewRequestId();
  m_services->RequestUserTexture("user_late", lateEntry, cancelledListener, third);
  EXPECT_TRUE(m_services->CancelRequest(static_cast<uint64_t>(third), true));
  mediatest::CFileAnswers answers;
  ASSERT_TRUE(m_files->RequestFile({late, nullptr}, answers.Completion()));
  mediatest::Mark(m_server, "release-user-late");
  ASSERT_TRUE(answers.WaitFor(1));
  ASSERT_TRUE(PassUntil([&] { return !Assets()->IsLoading() && Assets()->GetTexture("user_late") == nullptr; }));
  for (int i = 0; i < 5; ++i) Pass();
  EXPECT_EQ(cancelled.calls, 0) << "no call comes for a cancelled request";
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/iapp_rating_service.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"

namespace tndpokerlib {
namespace {

// Every double records the target that ran, with its arguments, and answers
// something only that call gives.
class CServiceBase {
 public:
  std::string last;
};

#define TND_SERVICE_STUBS                                                                           \
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; } \
  bool Init(const CTndVariant&) override { return true; }                                           \
  void Shutdown() override {}                                                                       \
  bool Start() override { return true; }                                                            \
  bool Stop() override { return true; }

class CChat : public ITndPokerTableChatService, public CServiceBase {
 public:
  TND_SERVICE_STUBS
  bool IsActive() override { return true; }
  int32_t GetItemVisibilityTime() override { return 5; }
  int32_t GetRecentGroupId() override { return 0; }
  const std::vector<STableChatGroup>& GetGroups() override { return m_groups; }
  bool GetGroupsForTable(int32_t kind, uint64_t id, std::vector<STableChatGroup>& out) override {
    last = "GetGroupsForTable " + std::to_string(kind) + " " + std::to_string(id);
    out.push_back({});
    return true;
  }
  int32_t GetGroupAssetCount(int32_t groupId) override {
    last = "GetGroupAssetCount " + std::to_string(groupId);
    return groupId * 2;
  }
  bool GetGroupAssets(int32_t groupId, int32_t key, std::vector<const STableChatAsset*>& out) override {
    last = "GetGroupAssets " + std::to_string(groupId) + " " + std::to_string(key);
    out.push_back(nullptr);
    return groupId > 0;
  }
  bool GetAsset(int32_t assetId, STableChatAsset& out) override {
    last = "GetAsset " + std::to_string(assetId);
    out.id = assetId;
    return true;
  }
  void TrimGroupAssets(const STableChatGroup&, std::vector<const STableChatAsset*>&) override {}
  bool MatchTableTags(const CTndVariant*, const std::vector<TndVariantPtr>&) override { return false; }
  bool IsTableMuted(const TTndString<char>& instance) override {
    last = "IsTableMuted " + instance;
    return instance == "cg1";
  }
  void SetTableMuted(const TTndString<char>& instance, bool mute) override {
    last = "SetTableMuted " + instance + (mute ? " 1" : " 0");
  }
  std::pair<int32_t, int32_t> GetRequestCount(const TTndString<char>&) override { return {0, 5}; }
  int64_t GetNextRequestExpiry(const TTndString<char>& instance) override {
    last = "GetNextRequestExpiry " + instance;
    return 77;
  }
  bool SendEmote(uint64_t tableId, const TTndString<char>& instance, const TTndString<char>& address,
                 int32_t assetId) override {
    last = "SendEmote " + std::to_string(tableId) + " " + instance + " " + address + " " + std::to_string(assetId);
    return true;
  }

 private:
  std::vector<STableChatGroup> m_groups;
};

class CTheme : public ITndAppGlobalThemeService, public CServiceBase {
 public:
  using ITndAppGlobalThemeService::GetThemeProperty;
  TND_SERVICE_STUBS
  bool GetActiveThemeId(TTndString<char>& out) override {
    last = "GetActiveThemeId";
    out = "xmas";
    return true;
  }
  bool GetThemeIdAt(uint64_t, TTndString<char>&) override { return false; }
  bool GetThemeProperty(const TTndString<char>& key, CTndVariant** out) override {
    last = "GetThemeProperty " + key;
    *out = &m_value;
    return true;
  }
  bool GetThemePropertyAt(uint64_t, const TTndString<char>&, CTndVariant**) override { return false; }
  bool GetThemePropertyById(const TTndString<char>& theme, const TTndString<char>& key, CTndVariant** out) override {
    last = "GetThemePropertyById " + theme + " " + key;
    *out = &m_value;
    return true;
  }

 private:
  CTndVariant m_value;
};

class CRating : public ITndAppRatingService, public CServiceBase {
 public:
  TND_SERVICE_STUBS
  bool IsDeviceSystemRatingAvailable() override { return false; }
  bool RecordSystemRatingRequest() override {
    last = "RecordSystemRatingRequest";
    return true;
  }
  bool SetCustomRating(int32_t stars) override {
    last = "SetCustomRating " + std::to_string(stars);
    return stars == 4;
  }
  bool CloseCustomRating() override {
    last = "CloseCustomRating";
    return true;
  }
  bool GetQuestionnaireUrl(TTndString<char>&) override { return false; }
};

struct SAliasCase {
  const char* alias;
  std::string result;
  std::string ran;
  const char* expectedRan;
  std::string expectedResult;
};

void ExpectCases(const std::vector<SAliasCase>& cases) {
  for (const SAliasCase& c : cases) {
    EXPECT_EQ(c.expectedRan, c.ran) << c.alias;
    EXPECT_EQ(c.expectedResult, c.result) << c.alias;
  }
}

TEST(ServiceInterfaceAliasesTest, TableChatAliasesReachTheirTargets) {
  CChat chat;
  std::vector<SAliasCase> cases;
  std::vector<STableChatGroup> groups;
  std::vector<const STableChatAsset*> assets;
  STableChatAsset asset;
  const bool gotGroups = chat.GetTableGroups(1, 42, groups);
  cases.push_back({"GetTableGroups", std::to_string(gotGroups) + std::to_string(groups.size()), chat.last,
                   "GetGroupsForTable 1 42", "11"});
  cases.push_back(
      {"GetGroupItemCount", std::to_string(chat.GetGroupItemCount(3)), chat.last, "GetGroupAssetCount 3", "6"});
  const bool gotAssets = chat.GetGroupItems(2, 1, assets);
  cases.push_back({"GetGroupItems", std::to_string(gotAssets) + std::to_string(assets.size()), chat.last,
                   "GetGroupAssets 2 1", "11"});
  const bool gotAsset = chat.GetItem(9, asset);
  cases.push_back({"GetItem", std::to_string(gotAsset) + std::to_string(asset.id), chat.last, "GetAsset 9", "19"});
  cases.push_back({"IsMuted", std::to_string(chat.IsMuted("cg1")), chat.last, "IsTableMuted cg1", "1"});
  chat.SetMuted("cg2", true);
  cases.push_back({"SetMuted", "", chat.last, "SetTableMuted cg2 1", ""});
  cases.push_back({"GetNextRequestTime", std::to_string(chat.GetNextRequestTime("cg3")), chat.last,
                   "GetNextRequestExpiry cg3", "77"});
  cases.push_back(
      {"SendItem", std::to_string(chat.SendItem(5, "cg4", "t@x", 12)), chat.last, "SendEmote 5 cg4 t@x 12", "1"});
  ExpectCases(cases);
  EXPECT_EQ(109028u, VRM_TNDPOKERLIB_TABLE_CHAT_REQUEST_COUNT_CHANGED);
  static_assert(std::is_same_v<STndChatGroup, STableChatGroup> && std::is_same_v<STndChatItem, STableChatAsset>);
}

TEST(ServiceInterfaceAliasesTest, ThemeAliasesReachTheirTargets) {
  CTheme theme;
  std::vector<SAliasCase> cases;
  TTndString<char> id;
  CTndVariant* value = nullptr;
  const bool gotId = theme.GetActiveThemeName(id);
  cases.push_back({"GetActiveThemeName", std::to_string(gotId) + id, theme.last, "GetActiveThemeId", "1xmas"});
  cases.push_back({"GetActiveThemeProperty", std::to_string(theme.GetActiveThemeProperty("icons", &value)), theme.last,
                   "GetThemeProperty icons", "1"});
  cases.push_back({"GetThemeProperty (theme, key, out)",
                   std::to_string(theme.GetThemeProperty("xmas", "icons", &value)), theme.last,
                   "GetThemePropertyById xmas icons", "1"});
  cases.push_back({"GetThemeSection", std::to_string(theme.GetThemeSection("xmas", "lobby", &value)), theme.last,
                   "GetThemePropertyById xmas lobby", "1"});
  ExpectCases(cases);
  EXPECT_EQ(109039u, VRM_TNDPOKERLIB_GLOBAL_THEME_ASSETS_LOADED) << "the assets message, not the end (109038)";
}

TEST(ServiceInterfaceAliasesTest, RatingAliasesReachTheirTargets) {
  CRating rating;
  std::vector<SAliasCase> cases;
  cases.push_back(
      {"SubmitCustomRating", std::to_string(rating.SubmitCustomRating(4)), rating.last, "SetCustomRating 4", "1"});
  cases.push_back({"Dismiss", std::to_string(rating.Dismiss()), rating.last, "CloseCustomRating", "1"});
  cases.push_back({"RequestSystemRating", std::to_string(rating.RequestSystemRating()), rating.last,
                   "RecordSystemRatingRequest", "1"});
  ExpectCases(cases);
}

}  // namespace
}  // namespace tndpokerlib

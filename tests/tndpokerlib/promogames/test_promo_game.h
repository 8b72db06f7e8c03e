#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promogames/poker_promotion_game_base.h"
#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"
#include "tndpokerlib/promogames/promo_game_request_sender.h"

namespace tndpokerlib::testing {

// The test game's definition: a preloader, a game stage, and a layout stage
// with the header, the info bar and a tier selector of two buttons.
// "LANGUAGES" stands for the folder of its language files.
inline constexpr const char* kTestPromoGameDefinition = R"({
  variables: {
    gameLangLocalizerAlias: "testgameTexts", gameAssetsGroupName: "testgame",
    gameLanguageFilesPath: "LANGUAGES/", gameTitleLangId: "testgame.title", serverResponseTimeout: 2.5
  },
  window: { size: [800, 600], min_size: [640, 480] },
  stagePromoGamePreloaderLandscape: [
    { type: "framelayout", name: "appLoadingScreen", layout_width: "match_parent", layout_height: "match_parent" }
  ],
  stageGameTypeLandscape: [
    { type: "framelayout", name: "promoGameStageTypeGameMainContainer", visible: false,
      layout_width: "match_parent", layout_height: "match_parent" }
  ],
  stageTypeLayoutLandscape: [
    { type: "framelayout", name: "promoGameHeader", layout_width: "match_parent", layout_height: 80, children: [
      { type: "framelayout", name: "promoGameButtonExit", children: [
        { type: "framelayout", name: "promoGameButtonExitTouchContainer", layout_width: 40, layout_height: 40 } ] },
      { type: "framelayout", name: "promoGameButtonInfo", layout_width: 40, layout_height: 40 },
      { type: "framelayout", name: "promoGameButtonMuteSounds", layout_width: 40, layout_height: 40 } ] },
    { type: "framelayout", name: "promogameInfobarCtrl", children: [
      { type: "text", name: "promogameInfobarCtrlTextMessage" } ] },
    { type: "framelayout", name: "promogameTierSelector",
      tag: { tierButtonDef: { childrenPatterns: { currentIndicator: "0", touchableObject: "1" } } }, children: [
      { type: "framelayout", name: "promogameTierSelectorButton0", children: [
        { type: "framelayout", name: "mark0" }, { type: "framelayout", name: "touch0" } ] },
      { type: "framelayout", name: "promogameTierSelectorButton1", children: [
        { type: "framelayout", name: "mark1" }, { type: "framelayout", name: "touch1" } ] } ] }
  ]
})";

// What the test tells its game and what the game's sender was asked to send.
struct STestPromoGameScript {
  std::string definitionPath;
  std::string brandCode;
  std::atomic<bool> refuseLogin{false};
  std::atomic<bool> refusePlay{false};
  // LoadGameConfig ends without posting 112196 until the test releases it.
  std::atomic<bool> holdStart{false};
  std::atomic<bool> configLoaded{false};
  // The requests go to the server's promotion-game component, as the games'
  // own senders send them, instead of into `sent`.
  bool overXmpp = false;
  // Ready and each accepted play show the storage's tiers on the tier
  // buttons, and a play's reply ends its round, as the games do.
  bool showsTiers = false;
  // The player's settings the game keeps its mute state in; none when null.
  ITndCommonDBUserSettingsTable* settings = nullptr;
  std::mutex mutex;
  std::vector<std::pair<std::string, CTndVariant>> sent;
  // The threads the game's messages were handled on, and those its stages
  // were fitted on.
  std::set<std::thread::id> messageThreads;
  std::vector<std::thread::id> fitThreads;

  void RecordThread(bool fit) {
    const std::lock_guard lock(mutex);
    if (fit) {
      fitThreads.push_back(std::this_thread::get_id());
    } else {
      messageThreads.insert(std::this_thread::get_id());
    }
  }
  std::vector<std::thread::id> FitThreads() {
    const std::lock_guard lock(mutex);
    return fitThreads;
  }
  std::set<std::thread::id> MessageThreads() {
    const std::lock_guard lock(mutex);
    return messageThreads;
  }

  std::vector<std::string> SentActions() {
    const std::lock_guard lock(mutex);
    std::vector<std::string> actions;
    for (const auto& entry : sent) actions.push_back(entry.first);
    return actions;
  }
  CTndVariant LastSent(const std::string& action) {
    const std::lock_guard lock(mutex);
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      if (it->first == action) return it->second;
    }
    return {};
  }
};

// Records each request; refuses where the script says.
class CTestPromoGameSender : public ITndPokerPromotionGameDataLogicProvider {
 public:
  explicit CTestPromoGameSender(STestPromoGameScript* script) : m_script(script) {}

  bool Login(CTndVariant& input) override { return Record("login", input, !m_script->refuseLogin); }
  bool Play(CTndVariant& input) override { return Record("play", input, !m_script->refusePlay); }
  bool Cashout(CTndVariant& input) override { return Record("cashout", input, true); }
  bool SetRestoreState(CTndVariant& input) override { return Record("setRestoreState", input, true); }
  bool FinishGame(CTndVariant& input) override { return Record("finishGame", input, true); }
  bool Debug(CTndVariant& command) override { return Record("debug", command, true); }

 private:
  bool Record(const char* action, const CTndVariant& input, bool sent) {
    const std::lock_guard lock(m_script->mutex);
    CTndVariant copy;
    copy.DeepCopyFrom(input);
    m_script->sent.emplace_back(action, std::move(copy));
    return sent;
  }

  STestPromoGameScript* m_script;
};

// The test game's requests on the wire: {"action": "login", "params":
// {"gameId"}} and {"action": "play", "params": {"gameId", "tier"}}.
inline const STndPromoSenderRules kTestPromoGameSenderRules = {
    {"login", {{"promogameId", "gameId", ETndPromoParamReading::TEXT, true}}},
    {"play",
     {{"gameId", "gameId", ETndPromoParamReading::TEXT, true}, {"tier", "tier", ETndPromoParamReading::INT32, true}}},
    {},
    {},
    {},
};

// Reads {"tags": [kind, "ok" | "error"], "payLoad": {"tokensAvailable": [..],
// "prizes": [..], "tier": n}}; anything else is no reply it knows (2).
class CTestPromoGameStorage : public ITndPokerTokensTiersPromotionGameDataStorage {
 public:
  int32_t Parse(const CTndVariant& message) override {
    const auto& tags = TndRecord::Elements(TndRecord::Member(message, "tags"));
    if (tags.size() < 2) return 2;
    const TTndString<char>& kind = TndRecord::Text(*tags[0]);
    const TTndString<char>& status = TndRecord::Text(*tags[1]);
    m_login = kind == "login";
    m_play = kind == "play";
    m_cashout = kind == "cashout";
    const CTndVariant& payLoad = TndRecord::Member(message, "payLoad");
    if (TndRecord::IsArray(TndRecord::Member(payLoad, "tokensAvailable"))) {
      m_tokens.clear();
      for (const auto& count : TndRecord::Elements(TndRecord::Member(payLoad, "tokensAvailable"))) {
        m_tokens.push_back(count->ToInt32());
      }
    }
    if (TndRecord::IsArray(TndRecord::Member(payLoad, "prizes"))) {
      m_prizes.clear();
      for (const auto& count : TndRecord::Elements(TndRecord::Member(payLoad, "prizes"))) {
        m_prizes.push_back(count->ToInt32());
      }
    }
    if (payLoad.HasKey("tier")) m_roundTier = TndRecord::Member(payLoad, "tier").ToInt32();
    if (status == "ok") return kReplyAccepted;
    return status == "error" ? kReplyError : 2;
  }
  bool IsGameEnded() override { return false; }
  bool HasRestoreState() override { return false; }
  CTndVariant GetRestoreState() override { return {}; }
  bool IsLoginReply() override { return m_login; }
  bool IsPlayReply() override { return m_play; }
  bool IsCashoutReply() override { return m_cashout; }
  bool IsExtraReply() override { return false; }
  void ResetRound() override {
    ++m_resets;
    m_roundTier = -1;
  }
  void SetSelectedTier(int32_t tier) override { m_selected = tier; }
  int32_t GetCurrentTier() override { return m_selected; }
  int32_t GetTokens(int32_t tier) override { return At(m_tokens, tier); }
  int32_t GetTierCount() override { return static_cast<int32_t>(m_tokens.size()); }
  int32_t GetRoundTier() override { return m_roundTier; }
  TTndString<char> GetTierExtra(int32_t) override { return {}; }
  int32_t GetPrizeCount(int32_t tier) override { return At(m_prizes, tier); }

  void SetRoundTier(int32_t tier) { m_roundTier = tier; }
  int32_t m_resets = 0;

 private:
  static int32_t At(const std::vector<int32_t>& values, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : 0;
  }

  bool m_login = false;
  bool m_play = false;
  bool m_cashout = false;
  std::vector<int32_t> m_tokens;
  std::vector<int32_t> m_prizes;
  int32_t m_roundTier = -1;
  int32_t m_selected = 0;
};

// The smallest promotion game: it plays from the ready state (6, 7, 9), on
// a click of its play button too, and reports its tokens after each play.
class CTestPromoGame : public CTndPokerPromotionGameBase {
 public:
  static constexpr const char* kGameId = "testgame";
  static constexpr const char* kPlayButtonName = "testGameButtonPlay";

  explicit CTestPromoGame(STestPromoGameScript* script) : m_script(script) {
    SetPromoGameId(kGameId);
    SetBrandCode(script->brandCode);
    SetDefinitionPath(script->definitionPath);
    SetSoundsMutedSettingKey("testgameSoundsMuted");
    if (script->settings != nullptr) SetUserSettings(script->settings);
  }

  using CTndPokerPromotionGameBase::GetInfobar;
  using CTndPokerPromotionGameBase::GetServerResponseTimer;
  using CTndPokerPromotionGameBase::GetTierSelector;
  using CTndPokerPromotionGameBase::m_forcedOutcomes;
  using CTndPokerPromotionGameBase::SendDebugCommand;
  using CTndPokerPromotionGameBase::SendFinishGame;
  using CTndPokerPromotionGameBase::SendSetRestoreState;
  using CTndPokerPromotionGameBase::ShowInfoLangIdText;

  // The sender and the storage without a start, for the request tests.
  void MakeParts() {
    CreateDataLogicProvider();
    CreateDataStorage();
  }
  CTestPromoGameStorage* Storage() { return static_cast<CTestPromoGameStorage*>(GetDataStorage()); }
  void ReleaseStart() { PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_START); }
  bool Play() { return SendPlay(); }

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    constexpr uint32_t kWmLButtonUp = 514;
    const std::lock_guard lock(GetModuleMutex());
    m_script->RecordThread(false);
    if (CTndPokerPromotionGameBase::OnMessage(sender, id, data) == 0) return 0;
    if (id != kWmLButtonUp || sender == nullptr || sender->GetName() != kPlayButtonName) return -1;
    SendPlay();
    return 0;
  }

 protected:
  bool CreateDataLogicProvider() override {
    if (m_script->overXmpp) {
      SetDataLogicProvider(std::make_unique<CTndPromoGameRequestSender>(kTestPromoGameSenderRules));
    } else {
      SetDataLogicProvider(std::make_unique<CTestPromoGameSender>(m_script));
    }
    return true;
  }
  bool CreateDataStorage() override {
    SetDataStorage(std::make_unique<CTestPromoGameStorage>());
    return true;
  }
  void LoadGameConfig() override {
    CTndPokerPromotionGameBase::LoadGameConfig();
    m_script->configLoaded = true;
    if (!m_script->holdStart) PostToSelf(VRM_TNDPOKERLIB_PROMO_GAME_START);
  }
  CTndPromoGameStageFit::SFit LayoutGameStage(const libvint::SRect& viewport) override {
    m_script->RecordThread(true);
    return CTndPokerPromotionGameBase::LayoutGameStage(viewport);
  }
  void CreateMainContainer() override {
    if (IsLoading()) SetState(kStateReady);
    CTndPokerPromotionGameBase::CreateMainContainer();
  }
  bool SendPlay() override {
    CTndVariant input;
    input.SetKey("gameId", GetGameId());
    input.SetKey("tier", CTndVariant(GetCurrentTier()));
    SetState(kStatePlaySent);
    if (GetState() != kStatePlaySent) return false;
    if (GetDataLogicProvider()->Play(input)) return true;
    SetState(kStatePlayFailed);
    return false;
  }
  void OnPlayReplyOk() override {
    CTndPokerPromotionGameBase::OnPlayReplyOk();
    PublishTokensAvailable();
  }
  bool EnterReady() override {
    if (!CTndPokerPromotionGameBase::EnterReady()) return false;
    if (m_script->showsTiers) ShowTiers();
    return true;
  }
  bool EnterGameState(int32_t state) override {
    const int32_t current = GetState();
    switch (state) {
      case kStatePlaySent:
        if (current != kStateReady && current != kStateAfterPlay) return false;
        ArmResponseTimer(true);
        return true;
      case kStatePlayOk:
        if (current != kStatePlaySent) return false;
        ArmResponseTimer(false);
        return true;
      case kStateAfterPlay:
        if (current != kStatePlayOk) return false;
        if (m_script->showsTiers) {
          Storage()->ResetRound();
          ShowTiers();
        }
        return true;
      default:
        return false;
    }
  }

 private:
  void ShowTiers() {
    CTndPromoGameTierSelectorCtrl* selector = GetTierSelector();
    if (selector == nullptr) return;
    const CTndStageLock lock(GetLayoutStage());
    selector->UpdateTiers(*Storage());
  }

  STestPromoGameScript* m_script;
};

}  // namespace tndpokerlib::testing

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"

namespace libvint {
class CDisplayObject;
class CTween;
class IAnimation;
class ITexture;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerSoundsManager;
class ITndPokerTable;

// The prize lottery that opens every jackpot sit-and-go game: a timed show
// of the server's draw on the table's game stage. The server decides the
// winning mode, the runner-up and the order of the eliminations
// ("eliminationOrder"); the lottery only stages them: where each mode sits,
// when each elimination falls within the server's times, which items flash
// in between, and which finalist the duel lights first, always landing on
// the server's winner. Level 0 is paced by the items' animations, the duel
// and the win show by the timer object "tndpokerJPSNGLotteryJustATimer".
// Owned (shared) by its table, which calls it on the table window's message
// thread; animation ends and timer ticks arrive there as messages 4096 and
// 275. The mutex guards the model; display objects change under the stage
// lock, taken after the mutex.
class CTridoraLottery : public ITridoraLottery {
 public:
  // The details' "eliminationOrder" when it is a permutation of the indices
  // of at least two "modeList" entries; anything else is refused, since the
  // indices reach slots, items and modes.
  static bool ReadEliminationOrder(const CTndVariant& details, std::vector<int32_t>& order);

  explicit CTridoraLottery(ITndPokerTable& table);
  ~CTridoraLottery() override;

  // ITndAppCommonUIView: `Create` takes the group "tndpokerJPSNGLotteryGameGroup"
  // and the table's definitions (their "jpsng_variables").
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& group, const CTndVariant& definitions) override;
  bool IsShown() override { return false; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool Setup(const TTndString<char>& instanceId, CTndPokerSNGQueueRecord* queueRecord) override;
  bool SetLotteryDetails(const CTndVariant& details) override;
  bool Resume(int32_t remainingMs) override;
  bool Stop() override;
  void SetInstanceId(const TTndString<char>& instanceId) override;
  bool IsRunning() override;
  bool IsActive() override;
  void OnAppPause() override;
  void SetMissingPlayers(int32_t count) override;
  void CentreOnStage() override;
  void SetSoundsAudible(bool audible) override;
  int32_t GetPreviousState() override;
  int32_t GetState() override;

  // The display slot of each mode (shuffled in portrait); the item colours.
  std::vector<int32_t> GetSlotOfMode();
  const std::vector<uint32_t>& GetItemColors() const { return m_itemColors; }
  // Modes in the order level 0 eliminated them; the duel's winning slot.
  std::vector<int32_t> GetEliminatedModes();
  int32_t GetDuelWinnerSlot();
  // The duel slot lit last.
  int32_t GetDuelLitSlot();

 private:
  // The lottery's own message, posted by its root: the level-0 background
  // arrived.

  struct SItem {
    std::weak_ptr<libvint::CDisplayObject> object;
    std::weak_ptr<libvint::CDisplayObject> colored;
    std::weak_ptr<libvint::CDisplayObject> text;
    std::weak_ptr<libvint::CDisplayObject> highlight;
    std::weak_ptr<libvint::CDisplayObject> disappear;
    std::weak_ptr<libvint::CDisplayObject> ticket;
    std::weak_ptr<libvint::CDisplayObject> countIndicator;
    std::weak_ptr<libvint::CDisplayObject> countText;
  };
  struct SLayout {
    std::weak_ptr<libvint::CDisplayObject> root;
    std::weak_ptr<libvint::CDisplayObject> waitingScreen;
    std::weak_ptr<libvint::CDisplayObject> timer;
    std::weak_ptr<libvint::CDisplayObject> waitingLayout;
    std::weak_ptr<libvint::CDisplayObject> idleLogos[2];
    std::weak_ptr<libvint::CDisplayObject> heroAvatar;
    std::weak_ptr<libvint::CDisplayObject> placeholders[2];
    std::weak_ptr<libvint::CDisplayObject> level0;
    std::weak_ptr<libvint::CDisplayObject> level0Intro;
    std::weak_ptr<libvint::CDisplayObject> level0Background;
    std::vector<SItem> level0Items;
    std::weak_ptr<libvint::CDisplayObject> level1;
    std::weak_ptr<libvint::CDisplayObject> level1Intro;
    std::vector<SItem> level1Items;
    std::weak_ptr<libvint::CDisplayObject> winshow;
    std::weak_ptr<libvint::CDisplayObject> winshowIntro;
    std::weak_ptr<libvint::CDisplayObject> bigWinItem;
    std::weak_ptr<libvint::CDisplayObject> winshowItem;
    std::weak_ptr<libvint::CDisplayObject> winshowValue;
    std::weak_ptr<libvint::CDisplayObject> winshowTicket;
    std::weak_ptr<libvint::CDisplayObject> winshowCount;
    std::weak_ptr<libvint::CDisplayObject> winshowCountText;
    std::vector<std::weak_ptr<libvint::CDisplayObject>> bigWinHighlights;
    std::weak_ptr<libvint::CDisplayObject> tableTransition;
  };

  // Where an animation stood when the orientation changed.
  struct SSavedAnimation {
    bool playing = false;
    int32_t position = 0;
  };
  struct SSavedItem {
    SSavedAnimation disappear;
    bool highlightPlaying = false;
    float scale = 1.0f;
  };

  static SSavedAnimation Save(const std::weak_ptr<libvint::CDisplayObject>& object);
  static void RestoreAnimation(const std::weak_ptr<libvint::CDisplayObject>& object, const SSavedAnimation& saved);
  static void ToEnd(const std::weak_ptr<libvint::CDisplayObject>& object);
  void RestartTimer();
  void RestoreState();
  void RestoreLevel0();
  void RestoreLevel1Items(bool tweensOfEntry);

  void ReadConfiguration(const CTndVariant& variables);
  void BuildLayout(libvint::IStage* stage);
  SItem FindItem(libvint::IStage* stage, const TTndString<char>& name, const CTndVariant* pattern, bool level0);
  const CTndVariant* ItemPattern(const char* key) const;
  const CTndVariant* ByOrientation(const CTndVariant* pair) const;

  void GoToState(int32_t state);
  bool EnterWaitingScreen();
  // State 1: the level-0 background of the item layout ("backgroundsLevel0",
  // [portrait, landscape]) from the texture services; false when there is
  // none to fetch, and the draw starts at once.
  bool EnterLoadingBackground(const CTndVariant* itemLayout);
  void OnBackgroundLoaded();
  void SetBackground(const std::shared_ptr<libvint::ITexture>& texture);
  void StartDraw();
  bool EnterLevel0Intro();
  bool EnterLevel0();
  bool EnterLevel1Intro();
  bool EnterLevel1();
  bool EnterDuelWinner();
  bool EnterWinshowIntro();
  bool EnterWinshow();
  bool EnterTableTransition();
  void PrepareLevel0();
  void Level0Step();
  void PrepareLevel1();
  void Level1Step();
  void OneLevelFinale();
  void ShowIsOver();
  void OnAnimationComplete(libvint::IDisplayObject* sender);
  void OnTimerTick();

  void ResetVisuals();
  void SetupLevel0Items();
  void SetupLevel1Items();
  void SetupItem(SItem& item, int32_t mode, const char* textKey);
  void SetupWinshow();
  void ApplyTweens(const char* kind, int32_t winnerSlot);
  void ApplySubVariants();
  void ApplyHeroAvatar();

  void ArmTimer(int32_t durationMs);
  void ClearTimer();
  void PlayAmbient(const char* name, bool fallback, bool queued);
  void StopAmbients();
  void PlayOnce(const TTndString<char>& name);
  void Post(uint32_t id, const CTndVariant& data);
  int32_t MsSince(int64_t startNs) const;
  int32_t Rand(int32_t range);
  bool IsLandscape() const { return m_orientation != 1; }
  int32_t SlotOf(int32_t mode) const;
  int64_t ModeValue(int32_t mode) const;
  CTndPokerSoundsManager* Sounds() const;

  ITndPokerTable& m_table;
  std::recursive_mutex m_mutex;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_rootName;
  int32_t m_orientation = 2;
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
  TTndString<char> m_instanceId;
  int32_t m_state = -1;
  int32_t m_previousState = -1;

  // Configuration ("jpsng_variables") and what Setup chose from it.
  CTndVariant m_variables;
  std::vector<uint32_t> m_itemColors;
  std::vector<uint32_t> m_winshowColors;
  std::vector<TTndString<char>> m_level0ExtraObjects;
  const CTndVariant* m_moneyProperties = nullptr;
  const CTndVariant* m_ticketProperties = nullptr;
  TTndString<char> m_waitingLayoutId;
  const CTndVariant* m_subVariants = nullptr;
  TTndString<char> m_variantTag;
  int32_t m_level0PickTime = 100;
  int32_t m_level1PickTime = 100;
  bool m_playOneScreen = false;
  float m_winItemScale = 1.4f;

  // The draw.
  CTndVariant m_modeList;
  int32_t m_firstScreenTime = 0;
  int32_t m_secondScreenTime = 0;
  int32_t m_thirdScreenTime = 0;
  int32_t m_totalIntroTime = 0;
  int32_t m_winnerMode = -1;
  int32_t m_runnerUpMode = -1;
  std::vector<int32_t> m_eliminations;
  std::vector<int32_t> m_eliminated;
  bool m_twoLevels = true;
  bool m_extraAvailable = false;
  CTndVariant m_detailsCopy;
  std::vector<int32_t> m_slotOfMode;
  int32_t m_resumeRemaining = 0;
  int32_t m_finalTransitionLength = -1;
  int64_t m_lotteryStart = 0;
  int64_t m_level0Start = 0;
  int64_t m_level1Start = 0;
  std::vector<int32_t> m_eliminationTimes;
  int32_t m_eliminationsDone = 0;
  int32_t m_lastHighlighted = -1;
  bool m_eliminating = false;
  int32_t m_duelWinnerSlot = -1;
  int32_t m_duelLit = -1;
  int32_t m_duelStep = 100;
  int32_t m_duelMinimum = 1000;
  bool m_stopOnArrival = false;
  bool m_timerPending = false;
  int64_t m_timerStart = 0;
  int32_t m_timerDuration = 0;
  int64_t m_ambient = -1;
  int64_t m_fadingAmbient = -1;
  int32_t m_missingPlayers = 3;
  std::shared_ptr<libvint::CTween> m_winnerScaleTween;
  // Between SetOrientation and Resize: the stops made while leaving a stage
  // report completions that must not move the show on.
  bool m_changingStage = false;
  std::vector<SSavedItem> m_savedLevel0;
  SSavedAnimation m_savedLevel1Intro;
  std::vector<SSavedAnimation> m_savedLevel1Items;
  SSavedAnimation m_savedWinshowIntro;
  SSavedAnimation m_savedBigWinItem;
  std::vector<SSavedAnimation> m_savedHighlights;
  SSavedAnimation m_savedTableTransition;
  std::mt19937 m_random;
  // The texture services hold the listener weakly; it only posts to the
  // table window, where the lottery goes on (a download ends on another
  // thread).
  TTndTexturesListener m_backgroundListener;
  int64_t m_backgroundRequest = 0;
  TTndString<char> m_backgroundIds[2];
};

}  // namespace tndpokerlib

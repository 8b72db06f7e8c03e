#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/table/formats/itridora_extra_feature_lottery.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerTable;

// The offer of extra prize draws at a jackpot sit-and-go table, between the
// jackpot lottery's show and the first hand: the player buys an extra draw
// at the game's buy-in (by ticket or in cash) through "jpsngextra", and
// every draw the server reports is played as a blink sequence ending on the
// drawn mode. The server decides every prize; the view only stages it.
// Owned (shared) by its table, which calls it on the table window's message
// thread, where the clicks, countdown ticks (275) and animation ends (4096)
// of its objects arrive too. Holds no lock of its own: display objects
// change under the stage lock.
class CTridoraExtraFeatureLottery : public ITridoraExtraFeatureLottery {
 public:
  explicit CTridoraExtraFeatureLottery(ITndPokerTable& table);
  ~CTridoraExtraFeatureLottery() override;

  // The root "tridoraExtraFeatureLottery" and the table's definitions, where
  // the root tag's "configurationDefId" and the configuration's
  // "tridoraLotteryConfigurationDefId" are looked up.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool PrepareOffer(const CTndVariant& details) override;
  bool ShowOffer(const CTndVariant& details) override;
  bool Close(bool decline) override;
  bool OnServerMessage(const CTndVariant& data, const TTndString<char>& tag, const TTndString<char>& subTag) override;
  int32_t GetPhase() override { return m_phase; }
  int32_t GetPreviousPhase() override { return m_previousPhase; }
  bool HasDeclined() override { return m_declined; }
  using ITridoraExtraFeatureLottery::OnServerMessage;

  // What the last draw blinks through: the mode of each step, in order, and
  // how many of the last steps blink slowly.
  const std::vector<int32_t>& GetBlinkModes() const { return m_blinkModes; }
  int32_t GetFinalBlinkCount() const { return m_finalBlinks; }
  const CTndVariant& GetBlinkKeyFrames() const { return m_blinkKeyFrames; }
  int32_t GetIntroTime() const { return m_introTime; }
  int32_t GetExtraTimes() const { return m_extraTimes; }
  int64_t GetPrizePool() const { return m_prizePool; }

  // The drawn prize of details: the "eliminationOrder" entries as mode
  // indices (-1 where out of range; as many as the "modeList" entries, at
  // least one) whose last one is a mode with a "value", read as a whole
  // number of hundredths.
  static bool ReadDrawnPrize(const CTndVariant& details, std::vector<int32_t>& order, int64_t& value);

 private:
  struct SItem {
    std::weak_ptr<libvint::CDisplayObject> animation;
    std::weak_ptr<libvint::CDisplayObject> colorAnimation;
    std::weak_ptr<libvint::CDisplayObject> color;
    std::weak_ptr<libvint::CDisplayObject> highlightAnimation;
    std::weak_ptr<libvint::CDisplayObject> highlight;
    std::weak_ptr<libvint::CDisplayObject> prize;
  };
  struct SLayout {
    std::weak_ptr<libvint::CDisplayObject> root;
    std::weak_ptr<libvint::CDisplayObject> logo;
    std::weak_ptr<libvint::CDisplayObject> description;
    std::weak_ptr<libvint::CDisplayObject> playersAgreed;
    std::weak_ptr<libvint::CDisplayObject> prizePool;
    std::weak_ptr<libvint::CDisplayObject> paymentChoice;
    std::weak_ptr<libvint::CDisplayObject> cashButton;
    std::weak_ptr<libvint::CDisplayObject> ticketButton;
    std::weak_ptr<libvint::CDisplayObject> mainActions;
    std::weak_ptr<libvint::CDisplayObject> cancelButton;
    std::weak_ptr<libvint::CDisplayObject> actions;
    std::weak_ptr<libvint::CDisplayObject> buyButton;
    std::weak_ptr<libvint::CDisplayObject> buyInValue;
    std::weak_ptr<libvint::CDisplayObject> confirmation;
    std::weak_ptr<libvint::CDisplayObject> confirmedBuyInValue;
    std::weak_ptr<libvint::CDisplayObject> timeLeftContainer;
    std::weak_ptr<libvint::CDisplayObject> timeLeft;
    std::vector<SItem> items;
  };
  // A value per orientation: [portrait, landscape].
  using TPair = float[2];

  void BindLayout(libvint::IStage* stage, int32_t orientation);
  bool Prepare(const CTndVariant& details);
  // ShowOffer's checks of the details and the showing itself.
  bool Open(const CTndVariant& details);
  bool SendExtraChoice(bool extra, uint64_t ticketId);
  void UpdateTimeLeft();
  void UpdateDescription();
  void UpdatePrizePoolText();
  void UpdateBuyInTexts();
  void UpdateItems();
  void ShowConfirmation(bool on);
  void OnTableHandChanged(libvint::IEvent* event);
  void BuildBlinkAnimation();
  bool SetPhase(int32_t phase);
  bool EnterChoicePhase();
  bool EnterConfirmedPhase();
  bool EnterDrawPhase(bool play);

  std::vector<__STournamentTicketDBTableRecord__> UsableTickets();
  void StartCountdown();
  void StopCountdown();
  void Post(uint32_t id, const CTndVariant& data);
  int32_t OrientationIndex() const;
  static void ReadPair(const CTndVariant* value, TPair& pair);

  ITndPokerTable& m_table;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_created = false;
  bool m_shown = false;
  CTndVariant m_configuration;
  CTndVariant m_lotteryConfiguration;
  CTndVariant m_blinkTweens;
  CTndVariant m_finalBlinkTweens;
  float m_blinkDuration = 0.0f;
  float m_finalBlinkDuration = 0.0f;

  int32_t m_extraTimes = 0;
  int32_t m_maxExtraTimes = 0;
  int32_t m_maxExtraMultiplier = 0;
  int32_t m_screenTime = 0;
  bool m_extraAvailable = false;
  // The preparation of this draw's offer sent the decline.
  bool m_declined = false;
  int64_t m_prizePool = 0;
  std::vector<int64_t> m_itemValues;
  std::vector<int32_t> m_itemModes;
  std::vector<int32_t> m_eliminationOrder;
  int32_t m_introTime = 0;
  TTndString<char> m_instanceId;
  int64_t m_buyIn = 0;
  CTndVariant m_tags;
  double m_currencyRate = 1.0;
  bool m_showNativeCurrency = false;
  bool m_payByCash = true;
  std::vector<uint32_t> m_itemColors;
  TPair m_scaleNormal = {0.7f, 0.7f};
  TPair m_scaleCurrent = {1.0f, 1.0f};
  TPair m_firstItemOffset = {-0.09f, -0.09f};
  TPair m_itemDistance = {0.14f, 0.16f};
  int32_t m_phase = 0;
  int32_t m_previousPhase = -1;
  int64_t m_offerStart = 0;
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
  std::shared_ptr<libvint::CEventListener> m_handListener;

  bool m_paused = false;
  bool m_itemAnimationPaused = false;
  int32_t m_itemAnimationPosition = 0;
  bool m_colorAnimationPaused = false;
  int32_t m_colorAnimationPosition = 0;
  CTndVariant m_blinkKeyFrames;
  std::vector<int32_t> m_blinkModes;
  int32_t m_finalBlinks = 0;
  std::mt19937 m_random;
};

}  // namespace tndpokerlib

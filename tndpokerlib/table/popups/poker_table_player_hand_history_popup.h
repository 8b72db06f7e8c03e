#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class IStage;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableTagData;
class ITndPokerTable;

// What the action-history popup reads besides its table: language texts,
// the card deck's texture name and the big-blind formatters.
// TndDefaultHandHistoryPopupSources fills them from the engine's default
// localizer, the texture services and the lobby helpers; tests give their own.
struct STndHandHistoryPopupSources {
  std::function<TTndString<char>(const TTndString<char>& langId)> localizedText;
  std::function<TTndString<char>()> cardDeckName;
  // TndFormatAmountInBigBlinds and TndFormatAmountInBigBlindsPrecise, mode 1.
  std::function<TTndString<char>(int64_t amount, int64_t bigBlind)> inBigBlinds;
  std::function<TTndString<char>(int64_t amount, int64_t bigBlind)> inBigBlindsPrecise;
};

STndHandHistoryPopupSources TndDefaultHandHistoryPopupSources();

// The popup that opens beside a clicked seat and lists what the seat did in
// the current hand, one line per street ("{d}" street name, then its blind
// posts and actions coloured by kind: "{c1}" fold, "{c2}" check and call,
// "{c3}" bet, raise and all-in), with the seat's known cards; its toggle
// button switches to the previous hand. With "dynamicDataUpdate" in its
// tag it follows the seat's changes. The table makes one on its UI-layout
// stage and registers it as a message callback of its window; it runs on
// that window's message thread under the stage's lock. Its follow-up runs
// inside the model's parse, which holds the game stage's lock: it takes the
// UI-layout stage's lock after that one, never before.
class CTndPokerTablePlayerHandHistoryPopup : public libvint::IWindowMessageCallback,
                                             public ITndAppCommonUIView,
                                             public ITndOneTouchCloseLayerUIItem,
                                             public std::enable_shared_from_this<CTndPokerTablePlayerHandHistoryPopup> {
 public:
  CTndPokerTablePlayerHandHistoryPopup(ITndPokerTable& table,
                                       STndHandHistoryPopupSources sources = TndDefaultHandHistoryPopupSources());
  ~CTndPokerTablePlayerHandHistoryPopup() override;

  // 108195 redraws the cards, 4108 the texts, 109206 the amounts (all -1);
  // 514 from the toggle button switches hands (0). Only while shown.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Opens beside the seat's history anchor, above or below it by the seat's
  // half of the game stage; nothing but the index is kept without a seat view.
  virtual void ShowForSeat(int32_t seat, int32_t orientation);
  virtual void BindView(libvint::IStage* stage);
  virtual void UpdateCards();
  virtual void FormatAction(const CTndPokerTableTagData& record, TTndString<char>& out);
  virtual void OnPlayerChange(const CTndPokerTableDataPlayerState& state);
  virtual void CopyHistory(const CTndPokerTableDataPlayerState& state);
  // False when the hand shown has nothing to list (the popup then hides).
  virtual bool UpdateText();
  virtual void LoadTexts();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only hides; showing goes through ShowForSeat.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  const TTndString<char>& GetHistoryText() const { return m_historyText; }
  bool IsPreviousShown() const { return m_previousShown; }
  int32_t GetSeat() const { return m_seat; }

 private:
  struct SView {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* toggleButton = nullptr;
    libvint::CDisplayObject* cardContainer = nullptr;
    libvint::CDisplayObject* scrollLayout = nullptr;
    libvint::ITextField* historyText = nullptr;
    std::vector<libvint::CImage*> cards;
  };
  enum EText : int32_t { kSmallBlind = 0, kBigBlind, kFold, kCheck, kCall, kBet, kRaise, kAllIn, kTextCount };

  TTndString<char> Text(const char* langId) const;
  TTndString<char> AmountText(int64_t amount);
  void Place(libvint::IDisplayObject& anchor, int32_t orientation);
  void ShowCards(bool setVisibility);

  ITndPokerTable& m_table;
  STndHandHistoryPopupSources m_sources;
  // The window owns the stage; a model change or a broadcast can come
  // after it is gone.
  CTndStageReference m_stage;
  TTndString<char> m_prefix;
  bool m_shown = false;
  bool m_followChanges = false;
  int32_t m_seat = -1;
  bool m_previousShown = false;
  bool m_amountsInBigBlinds = false;
  std::map<libvint::IStage*, SView> m_views;
  SView* m_view = nullptr;
  int32_t m_serverSeat = 0;
  TTndString<char> m_historyText;
  std::shared_ptr<libvint::CEventListener> m_changeListener;
  CTndPokerTableDataPlayerState::TStreetLists m_streetLists;
  CTndPokerTableDataPlayerState::TStreetLists m_previousStreetLists;
  CTndPokerTableDataPlayerState::TCards m_cards;
  CTndPokerTableDataPlayerState::TCards m_previousCards;
  TTndString<char> m_texts[kTextCount];
};

}  // namespace tndpokerlib

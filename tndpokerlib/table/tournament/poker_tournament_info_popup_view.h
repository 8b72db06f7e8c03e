#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"
#include "tndpokerlib/table/tournament/poker_tournament_info_popup.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CLangLocalizer;
class CListView;
class CTextField;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerDBPlayerProfileTable;
class ITndPokerDBTournamentsDataTable;
class ITndPokerTable;

// The information panel of a tournament or sit-and-go table: the player's
// rank, the next blind level with a countdown, the next break, the stacks
// and the prizes of the table's tournament, read from a snapshot of its
// record in the tournaments data table. Values show in list rows (patterns
// and rows from the table's definition) and in fixed text items; the info
// button swaps the rows' values for explanations; Esc closes it as its close
// button does. Made and held (shared) by the table on its modal stage's
// "tournamentTableInfoPopup". Its operations
// run on the table window's message thread; the next-level countdown ticks
// on the thread that advances the stage (with the stage locked), and the
// snapshot is guarded by the data lock (taken after a stage lock, never
// before one).
class CTndPokerTournamentInfoPopup : public libvint::IWindowMessageCallback, public ITndPokerTournamentInfoPopup {
 public:
  // Posted by the popup to itself (from its root) when asked to refresh, so
  // that the refresh always runs on the message thread.
  static constexpr uint32_t kRefreshMessage = 0x7ffe6401;

  // The list rows: one per entry of prefix + "ItemsList", each built from
  // the row pattern of the orientation (child "0" an icon image, "1" the
  // value text). Owned by its popup; the list view calls it with the stage
  // locked, on the render or the message thread.
  class CInfoListViewDataProvider : public libvint::CTndListDataProviderBase {
   public:
    explicit CInfoListViewDataProvider(CTndPokerTournamentInfoPopup& owner);
    ~CInfoListViewDataProvider() override;

    int32_t GetCount() override;
    std::shared_ptr<libvint::CDisplayObject> GetView(
        int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

    // False without a record or prefix, without the row array or the
    // landscape pattern, or (off the desktop) without the portrait pattern.
    virtual bool Initialize(const CTndVariant& definitions, const TTndString<char>& prefix);
    // True when the orientation changed (the rows are then rebuilt).
    virtual bool SetOrientation(int32_t orientation);

   private:
    CTndPokerTournamentInfoPopup* m_owner;
    std::recursive_mutex m_mutex;
    CTndVariant m_portraitPattern;
    CTndVariant m_landscapePattern;
    int32_t m_orientation = 2;
    std::vector<std::shared_ptr<CTndVariant>> m_rows;
  };

  explicit CTndPokerTournamentInfoPopup(ITndPokerTable& table);
  ~CTndPokerTournamentInfoPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  // Any thread: posts the refresh, which RefreshContent runs on the
  // message thread.
  void Refresh() override;

  virtual void RefreshContent();
  virtual void BindLayout(libvint::IStage* stage);
  virtual void UpdateInfoButtonIcon();
  virtual void LoadTournamentData();
  virtual void UpdateItemTexts();
  // False for a kind outside 0..7. Kind 0 appends to `text`, the others
  // replace it; an absent field leaves it as it was.
  virtual bool GetItemText(int32_t kind, TTndString<char>& text);
  virtual TTndString<char> FormatMinutesUntil(int64_t serverSeconds);
  virtual TTndString<char> GetPrizeForPlace(int32_t place);
  virtual void ClearStageLayouts();
  virtual bool UpdateSeatLayout();
  // Seconds to the next level while within the countdown span, else -1.
  virtual int32_t GetBlindsCountdown();
  virtual void OnTimer(libvint::IEvent* event);

  bool IsInfoMode() const { return m_infoMode; }
  int32_t GetPlayerRank();

 private:
  struct SInfoPopupLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> layout;
    std::shared_ptr<libvint::CDisplayObject> closeButton;
    std::shared_ptr<libvint::CDisplayObject> infoButton;
    std::shared_ptr<libvint::CImage> infoIcon;
    std::shared_ptr<libvint::CListView> list;
    std::vector<std::shared_ptr<libvint::CTextField>> textItems;
  };

  void FindLayoutObjects(SInfoPopupLayout& record, libvint::IStage* stage);
  void AttachProvider();
  void DetachProvider();
  // The rank of the player among the record's players, or -1.
  int32_t FindPlayerRank(const CTndVariant& record);
  void StartCountdown(libvint::CTextField& field);
  void SetStage(libvint::IStage* stage);

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::CDisplayObject> m_stageRef;
  TTndString<char> m_name;
  std::atomic<bool> m_shown{false};
  std::atomic<bool> m_infoMode{false};
  TTndString<char> m_normalIcon;
  TTndString<char> m_selectedIcon;
  std::recursive_mutex m_dataMutex;
  CTndVariant m_record;
  int32_t m_rank = -1;
  int64_t m_nextLevelTime = 0;
  std::atomic<int32_t> m_countdownSpan{0};
  int32_t m_seatCount = -1;
  std::shared_ptr<CInfoListViewDataProvider> m_provider;
  std::map<libvint::IStage*, std::unique_ptr<SInfoPopupLayout>> m_layouts;
  SInfoPopupLayout* m_layout = nullptr;
  ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  ITndPokerDBPlayerProfileTable* m_profile = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
  std::shared_ptr<libvint::CEventListener> m_timerListener;
};

}  // namespace tndpokerlib

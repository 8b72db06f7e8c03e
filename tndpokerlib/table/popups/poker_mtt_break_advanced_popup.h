#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/widgets/ipage_switch_adapter.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/table/popups/mtt_break_popup_sources.h"
#include "tndpokerlib/table/popups/poker_mtt_break_advanced_popup_page.h"

namespace libvint {
class CButton;
class CDisplayObject;
class CPageSwitch;
class IDisplayObject;
class IStage;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndClockTextControl;
class CTndPanelTextures;

// The popup a tournament table shows during a break: a countdown to the
// break's end (500 ms ticks; its colour changes when little time is left),
// the clock, the tournament's game type and stake, and pages from the
// definition ("supportedPages") that the player switches with page buttons
// or by swiping a page switch. The first break of the session opens the
// first-break page unless the player has as many tables open as allowed;
// later breaks reopen the page last in view. It closes itself near the
// break's end ("autoCloseBeforeBreakEndsTime", or at the end itself when
// told to) and posts 111281 and 111280; a break already over, or closer to
// its end than that, shows nothing. Abstract: a derived popup makes the
// pages (CreatePage). Made by the tournament table, which registers it as a
// message callback of its window; runs on that window's message thread and
// changes display objects under the stage's lock. The pictures its
// configuration lists under "textures" load when it shows (it stays hidden
// until they are in) and go when it closes.
class CTndPokerMttBreakAdvancedPopup : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  // One usable entry of "supportedPages".
  struct CPageDescriptor {
    int32_t lookId = 0;
    int32_t index = 0;
    TTndString<char> infoTextId;
    CTndVariant creationData;
    CTndVariant showData;
    CTndVariant buttonProperties;
  };

  // The page switch's source: makes the pages once and hands them back on
  // every later turn. The page switch may keep it after the popup is gone,
  // so the popup detaches it when it ends; detached, it has no pages.
  class CPageSwitchAdapter : public libvint::IPageSwitchAdapter {
   public:
    explicit CPageSwitchAdapter(CTndPokerMttBreakAdvancedPopup& popup) : m_popup(&popup) {}
    int32_t GetPageCount() override;
    std::shared_ptr<libvint::CDisplayObject> GetPage(int32_t index) override;
    void OnPageHidden(int32_t index, const std::shared_ptr<libvint::CDisplayObject>& page) override;
    void Detach() { m_popup = nullptr; }

   private:
    CTndPokerMttBreakAdvancedPopup* m_popup;
  };

  // The sources are read at once and kept.
  explicit CTndPokerMttBreakAdvancedPopup(STndMttBreakPopupSources sources = TndDefaultMttBreakPopupSources());
  ~CTndPokerMttBreakAdvancedPopup() override;

  // 275 from the root ticks the counter, 514 from the exit button closes,
  // from a page button selects its page, 4111 from the page switch follows a
  // swipe; other messages go to the pages. 0 when handled, else -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  virtual int32_t GetPageCount() const { return static_cast<int32_t>(m_descriptors.size()); }
  virtual void SetTournamentId(uint64_t tournamentId) { m_tournamentId = tournamentId; }
  // Kept for a part a later page may show.
  virtual void SetTournamentName(const TTndString<char>& name) { m_tournamentName = name; }
  // The counter then runs to the break's end itself; cleared on every hide.
  virtual void SetCloseAtBreakEnd(bool close) { m_closeAtBreakEnd = close; }
  virtual void SetStakeText(const TTndString<char>& text);
  virtual void BindView(libvint::IStage* stage);
  virtual void UpdateCounter();
  // A time in the past, or 0, closes the popup.
  virtual void SetBreakEnd(uint64_t serverSeconds);
  virtual void SetupPageButtons();
  virtual void SetPageButtonSelected(int32_t index, bool selected);
  virtual void SelectPageButton(int32_t index);
  virtual void CreateClockControl();
  virtual void UpdateTexts();
  virtual void ReadBreakEnd();
  virtual void LoadConfiguration(const CTndVariant& configuration);
  // The page for the descriptor, ready for the page switch; null on failure.
  virtual std::unique_ptr<ITndPokerMttBreakAdvancedPopupPage> CreatePage(const CPageDescriptor& descriptor) = 0;
  virtual void SelectPage(int32_t index);
  virtual void BuildPageDescriptors();
  virtual void AmendPageShowData(const CPageDescriptor& descriptor, CTndVariant& showData);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetCurrentPage() const { return m_currentPage; }
  uint32_t GetCounterColor(bool closeToEnd) const { return closeToEnd ? m_counterEndColor : m_counterColor; }
  const std::vector<CPageDescriptor>& GetPageDescriptors() const { return m_descriptors; }
  // The pages made so far, by descriptor index, in the order they were made.
  const std::vector<std::pair<int32_t, std::unique_ptr<ITndPokerMttBreakAdvancedPopupPage>>>& GetCreatedPages() const {
    return m_pages;
  }

 protected:
  uint64_t GetTournamentId() const { return m_tournamentId; }
  const CTndVariant& GetDefinitions() const { return m_definitions; }
  // Where a page's content goes: the page switch, else the root.
  std::shared_ptr<libvint::IDisplayObject> GetPageParent() const;
  const STndMttBreakPopupSources& GetSources() const { return m_sources; }

 private:
  // The parts of one stage.
  struct SView {
    libvint::CDisplayObject* root = nullptr;
    libvint::ITextField* counter = nullptr;
    libvint::CDisplayObject* counterObject = nullptr;
    libvint::ITextField* infoText = nullptr;
    libvint::CDisplayObject* infoTextObject = nullptr;
    libvint::CDisplayObject* exitButton = nullptr;
    libvint::CPageSwitch* pageSwitch = nullptr;
    libvint::ITextField* gameType = nullptr;
    libvint::ITextField* stake = nullptr;
    libvint::CDisplayObject* buttonContainer = nullptr;
    std::vector<libvint::CButton*> pageButtons;
    std::vector<libvint::CButton*> visibleButtons;
  };

  int64_t Now() const;
  bool IsBreakAhead() const;
  void Post(uint32_t id);
  ITndPokerMttBreakAdvancedPopupPage* PageAt(int32_t index, bool make);
  void ShowInfoText(int32_t index);
  int32_t IndexOfLook(int32_t lookId) const;

  STndMttBreakPopupSources m_sources;
  uint64_t m_tournamentId = 0;
  TTndString<char> m_tournamentName;
  int64_t m_maxTables = 0;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_prefix;
  bool m_closeAtBreakEnd = false;
  CTndVariant m_definitions;
  uint64_t m_breakEnd = 0;
  int32_t m_currentPage = -1;
  uint64_t m_autoCloseBeforeEndSeconds = 0;
  // Opaque white by default: the counter must show without a configured colour.
  uint32_t m_counterColor = 0xFFFFFFFF;
  uint32_t m_counterEndColor = 0xFFFF0000;
  uint64_t m_colorChangeSeconds = 59;
  std::shared_ptr<CTndClockTextControl> m_clock;
  std::map<libvint::IStage*, SView> m_views;
  SView* m_view = nullptr;
  std::shared_ptr<CPageSwitchAdapter> m_adapter;
  std::vector<CPageDescriptor> m_descriptors;
  CTndVariant m_supportedPages;
  int32_t m_firstBreakPageId = 0;
  int32_t m_defaultPageId = 0;
  TTndString<char> m_gameTypeText;
  TTndString<char> m_stakeText;
  std::vector<std::pair<int32_t, std::unique_ptr<ITndPokerMttBreakAdvancedPopupPage>>> m_pages;
  bool m_relayout = false;
  std::unique_ptr<CTndPanelTextures> m_pictures;
  // Shown, its root hidden until its pictures are in.
  bool m_awaitingPictures = false;
};

}  // namespace tndpokerlib

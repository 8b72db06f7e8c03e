#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/lobby/tab_pager_page.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/table/popups/mtt_break_popup_sources.h"

namespace libvint {
class CDisplayObject;
class IStage;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

// The statistics page of the tournament break popup: the chip leader and
// the leader's chips, the players left, the players still to go out before
// the money or the prize the next place pays, the player's stack against
// the average, the player's place as a share of the field and the stack in
// big blinds, which switches to the next level's big blind shortly before
// that level starts ("updateStackInBBBeforeNextLevelTime"). Its content is
// made from the definition named "pageContainerDefPrefix" + "Landscape" or
// "Portrait" under the object given to Create. Made by the break popup's
// derived class with the tournament id and its creation data; runs on the
// table window's message thread, changing display objects under the
// stage's lock.
class CTndPokerStatsViewPage : public ITndTabPagerPage, public ITndAppCommonUIView {
 public:
  // A timer is never armed for longer than this.
  static constexpr uint64_t kMaxTimerSeconds = 86400;

  explicit CTndPokerStatsViewPage(STndMttBreakPopupSources sources = TndDefaultMttBreakPopupSources());
  ~CTndPokerStatsViewPage() override;

  // 108722 for its tournament refreshes after 500 ms, 4108 reloads the
  // texts, 275 from the root refreshes (0), 275 from the stack value
  // switches to the next level (0); -1 otherwise.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  libvint::IDisplayObject* GetPageObject() override;
  TTndString<char> GetPageTitle() override { return m_title; }
  TTndString<char> GetPageThumbnail() override { return {}; }
  void SetPageData(const CTndVariant& data) override { m_pageData = data; }
  virtual void SetTournamentId(uint64_t tournamentId) { m_tournamentId = tournamentId; }
  virtual void LoadConfiguration(const CTndVariant& configuration);
  virtual void LoadTexts();
  virtual void UpdateStats();
  virtual void BindView(libvint::IStage* stage, int32_t orientation);

  // False without a parent, definitions or the configuration record, or
  // once the page has a stage.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

 private:
  struct SView {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CDisplayObject* leaderIcon = nullptr;
    libvint::CDisplayObject* payJumpIcon = nullptr;
    libvint::CDisplayObject* leaderAlias = nullptr;
    libvint::CDisplayObject* leaderChips = nullptr;
    libvint::CDisplayObject* untilMoneyValue = nullptr;
    libvint::CDisplayObject* untilMoneyText = nullptr;
    libvint::CDisplayObject* playersLeftValue = nullptr;
    libvint::CDisplayObject* averageValue = nullptr;
    libvint::CDisplayObject* averageText = nullptr;
    libvint::CDisplayObject* topPercentValue = nullptr;
    libvint::CDisplayObject* topPercentText = nullptr;
    libvint::CDisplayObject* stackValue = nullptr;
    libvint::CDisplayObject* stackText = nullptr;
  };
  enum EText : int32_t {
    kChips = 0,
    kTopPercent,
    kComparedToAverage,
    kStack,
    kStackOnNextLevel,
    kPlayersUntilMoney,
    kNextPrize,
    kTextCount
  };

  void ShowLeader(const CTndVariant& players);
  void ShowMoneyOrPrize(int32_t playersLeft, int32_t placesPaid);
  void ShowStackInBigBlinds();
  void ShowNextLevelStack();
  TTndString<char> Template(EText text, const TTndString<char>& value) const;

  STndMttBreakPopupSources m_sources;
  TTndString<char> m_pageName;
  TTndString<char> m_partPrefix;
  TTndString<char> m_title;
  uint64_t m_tournamentId = 0;
  TTndString<char> m_textPrefix;
  TTndString<char> m_texts[kTextCount];
  uint64_t m_nextLevelLeadSeconds = 0;
  CTndVariant m_record;
  uint64_t m_nextLevelTime = 0;
  int64_t m_ownChips = -1;
  int64_t m_ownPlace = -1;
  int64_t m_nextBigBlind = -1;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_definitions;
  TTndString<char> m_containerPrefix;
  CTndVariant m_pageData;
  std::map<libvint::IStage*, SView> m_views;
  SView* m_view = nullptr;
};

}  // namespace tndpokerlib

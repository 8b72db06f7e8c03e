#pragma once

#include <memory>
#include <utility>

#include "tndpokerlib/table/popups/poker_stats_view_page.h"
#include "tndpokerlib/table/popups/poker_mtt_break_advanced_popup_page.h"

// The statistics page of the tournament break popup: the library's
// statistics page as a page of the popup. Made and owned by the break
// popup; runs on the table window's message thread.
class CMttBreakAdvancedPopupStatsPage : public tndpokerlib::CTndPokerStatsViewPage,
                                        public tndpokerlib::ITndPokerMttBreakAdvancedPopupPage {
 public:
  explicit CMttBreakAdvancedPopupStatsPage(tndpokerlib::STndMttBreakPopupSources sources)
      : CTndPokerStatsViewPage(std::move(sources)) {}

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  std::shared_ptr<libvint::IDisplayObject> GetPageRootObject() override;
  TTndString<char> GetPageTitle() override;
  void SetPageData(const CTndVariant& data) override;
  void SetShowData(const CTndVariant& data) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
};

#pragma once

#include <memory>

#include "tndpokerlib/lobby/poker_play_tri_dora_view_page.h"
#include "tndpokerlib/table/popups/poker_mtt_break_advanced_popup_page.h"

// The jackpot sit-and-go play page of the tournament break popup: the
// library's jackpot play page, whose Play asks the table (111286) to open a
// jackpot table. Made and owned by the break popup; runs on the table
// window's message thread.
class CMttBreakAdvancedPopupPlayTridoraPage : public tndpokerlib::CTndPokerPlayTriDoraViewPage,
                                              public tndpokerlib::ITndPokerMttBreakAdvancedPopupPage {
 public:
  CMttBreakAdvancedPopupPlayTridoraPage() = default;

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

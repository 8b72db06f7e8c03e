#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

class CTndPokerTableHandRankingPopupListDataProvider;

namespace libvint {
class CDisplayObject;
class CListView;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The modal list of poker hand combinations with example cards of the
// player's deck on "tableHandRankingPopup" ("tableHandRankingPopupList",
// "…InfoButton", "…CloseButton"; tag "listenCloseMessages", ids that close
// it; Esc closes it as its close button does). Show(true) on a shown popup
// hides it, so the table's 110196 toggles it; posts 110200 and 110201
// through the stage. Owned by its table (shared); runs on the table window's
// message thread under the stage lock.
class CTndPokerTableHandRankingPopup : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  CTndPokerTableHandRankingPopup();
  ~CTndPokerTableHandRankingPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual bool BindDisplayObjects(libvint::IStage* stage, const std::shared_ptr<libvint::CDisplayObject>& popup);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& popup, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  CTndPokerTableHandRankingPopupListDataProvider* GetProvider() const { return m_provider.get(); }
  libvint::CListView* GetList() const;

 private:
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_orientation = 2;
  std::weak_ptr<libvint::CDisplayObject> m_popup;
  std::weak_ptr<libvint::CListView> m_list;
  libvint::CDisplayObject* m_infoButton = nullptr;
  libvint::CDisplayObject* m_closeButton = nullptr;
  std::shared_ptr<CTndPokerTableHandRankingPopupListDataProvider> m_provider;
  std::set<int32_t> m_closeMessages;
};

}  // namespace tndpokerlib

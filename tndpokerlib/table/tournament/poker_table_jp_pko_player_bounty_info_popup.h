#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerCurrencyFormatter;
class ITndPokerTable;

// The small popup of a jackpot knockout table that tells one player's
// bounty: a label picture of the level (per language), background and
// separator in the level's colour, and the minimum, average and maximum
// bounty. It opens beside the badge that was clicked (110360 through the
// table), hides that badge while open (110361/110362), follows its stage's
// resizing and closes on a press outside it through the table's
// one-touch-close layer. Made shared by the table with its ITndPokerTable on
// the first 110360 and bound to "playerJpPkoBountyInfoPopup" of the
// UI-layout stage. Runs on the table window's message thread; display
// changes under the stage's lock; the "resize" listener only posts.
class CTndPokerTableJpPkoPlayerBountyInfoPopup
    : public libvint::IWindowMessageCallback,
      public ITndAppCommonUIView,
      public ITndOneTouchCloseLayerUIItem,
      public std::enable_shared_from_this<CTndPokerTableJpPkoPlayerBountyInfoPopup> {
 public:
  static constexpr const char* kRootName = "playerJpPkoBountyInfoPopup";
  static constexpr const char* kDefaultLevelLabelFormat = "mttjppko/imgLevelLabel%d";

  explicit CTndPokerTableJpPkoPlayerBountyInfoPopup(ITndPokerTable* table);
  ~CTndPokerTableJpPkoPlayerBountyInfoPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual bool ShowForPlayer(const CTndVariant& payload, int32_t orientation);
  virtual void BindLayout(libvint::IStage* stage);
  virtual void Refresh();
  virtual void ClearContent();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only closes: the popup opens through ShowForPlayer.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  int32_t GetPlayerIndex() const { return m_playerIndex; }
  const TTndString<char>& GetLevelLabelFormat() const { return m_levelLabelFormat; }
  // The texture ids Refresh tries for a level, in order: with the language, then without.
  std::vector<TTndString<char>> LevelLabelIds(int32_t level, const TTndString<char>& language) const;

 private:
  struct SBountyInfoPopupLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> background;
    std::shared_ptr<libvint::CDisplayObject> separator;
    std::shared_ptr<libvint::CImage> level;
    std::shared_ptr<libvint::CTextField> minimum;
    std::shared_ptr<libvint::CTextField> average;
    std::shared_ptr<libvint::CTextField> maximum;
  };

  void Place(int32_t orientation);
  void ReleaseResizeListener();

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  std::vector<uint32_t> m_levelColors;
  TTndString<char> m_levelLabelFormat = kDefaultLevelLabelFormat;
  CTndVariant m_payload;
  int32_t m_playerIndex = -1;
  std::map<libvint::IStage*, std::unique_ptr<SBountyInfoPopupLayout>> m_layouts;
  SBountyInfoPopupLayout* m_layout = nullptr;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  libvint::IStage* m_listenedStage = nullptr;
  CTndPokerCurrencyFormatter* m_formatter = nullptr;
};

}  // namespace tndpokerlib

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerCurrencyFormatter;
class IBingoPromotionProviderItem;
class ITndPokerTable;
class ITndPokerTextureServices;

// The bingo promotion's board over a table: the board's cards (collected
// ones marked), the prize patterns with their first prize, the hands left,
// a close button and a pin that lets the player drag the board around. A
// pattern under the pointer (desktop) or tapped (touch) shows only its
// cards. Made by the table on its first 110343 and owned by it; runs on the
// table window's message thread, display changes under the stage lock.
class CBingoPromoTableBingoBoardPopup : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  // Kept from the promotion's table popup family; nothing uses them here.
  static constexpr const char* kPromotionId = "promo.bingo";
  static constexpr int32_t kAnimationDurationMs = 1200;

  explicit CBingoPromoTableBingoBoardPopup(ITndPokerTable& table);
  ~CBingoPromoTableBingoBoardPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void Bind(libvint::IStage* stage, int32_t orientation);
  virtual void UpdateBoard();
  virtual void SelectPattern(int32_t index);
  // Moves the board by the pointer's way since the press; `ending` hides
  // the drag indicators.
  virtual void Drag(int32_t x, int32_t y, bool ending);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetSelectedPattern() const { return m_selected; }
  bool IsDragging() const { return m_dragging; }
  // Test seam: the touch platforms' rules in place of the desktop's.
  void SetDesktop(bool desktop) { m_desktop = desktop; }

 private:
  struct SPattern {
    libvint::CDisplayObject* item = nullptr;
    std::vector<libvint::CDisplayObject*> cells;
    libvint::CImage* prizeImage = nullptr;
    libvint::CTextField* prizeValue = nullptr;
  };
  struct SRecord {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* pinButton = nullptr;
    libvint::CTextField* handsLeft = nullptr;
    libvint::CDisplayObject* background = nullptr;
    std::vector<libvint::CImage*> cards;
    std::vector<libvint::CDisplayObject*> cardBackgrounds;
    std::vector<SPattern> patterns;
    std::vector<libvint::CDisplayObject*> dragIndicators;
  };
  bool BindParts(SRecord& record, libvint::IStage* stage, int32_t orientation);
  int32_t PatternOf(const libvint::IDisplayObject* sender) const;
  bool IsPinned() const;
  void SetPinned(bool pinned);
  void EndDrag();
  void TogglePattern(int32_t index);
  void Post(uint32_t id);
  int32_t OnPress(libvint::IDisplayObject* sender, int32_t pattern, int32_t x, int32_t y);
  int32_t OnRelease(libvint::IDisplayObject* sender, int32_t pattern, int32_t x, int32_t y);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  ITndPokerTable& m_table;
  bool m_shown = false;
  CTndVariant m_configuration;
  CTndVariant m_definitions;
  IBingoPromotionProviderItem* m_bingo = nullptr;
  bool m_desktop = true;
  uint32_t m_colourPrizeNormal = 0xFF999999;
  uint32_t m_colourPrizeSelected = 0xFFF8B91F;
  uint32_t m_colourCardNormal = 0xFF444444;
  uint32_t m_colourCardSelected = 0xFFF8B91F;
  float m_alphaCardNormal = 1.0f;
  float m_alphaCardSelected = 0.6f;
  CTndVariant m_prizesMapping;
  int64_t m_clickLimitMs = 300;
  int64_t m_pressTicks = 0;
  TTndStageBindings<SRecord> m_records;
  ITndPokerTextureServices* m_textures = nullptr;
  CTndPokerCurrencyFormatter* m_formatter = nullptr;
  int32_t m_board = -1;
  int32_t m_selected = -1;
  bool m_dragging = false;
  int32_t m_startX = 0;
  int32_t m_startY = 0;
  float m_startLeft = 0.0f;
  float m_startTop = 0.0f;
  int32_t m_lastX = 0;
  int32_t m_lastY = 0;
  libvint::IDisplayObject* m_dragObject = nullptr;
  bool m_savedPin = false;
};

}  // namespace tndpokerlib

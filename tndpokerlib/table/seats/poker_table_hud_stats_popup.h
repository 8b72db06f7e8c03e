#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/services/ipoker_table_hud_service.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"
#include "tndpokerlib/table/hud_stats_popup_view.h"

namespace libvint {
class CDisplayObject;
class CEditBox;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndInfoBubbleCtrl;
class CTndPokerAvatar;
class ITndPokerTable;

// The popup a table opens for one seated player when the seat's HUD or
// avatar is clicked (109242): a statistics page with the standard or the
// advanced set and the three HUD mode buttons, and a notes-and-tags page with
// the note editor and a row of tag marks. Mode, tag and note go to the HUD
// service; the note is sent when the editor loses the focus. Owned by the
// table, made on the first 109242 on "tableHUDStatsPopup"; runs on the table
// window's message thread, display changes under the stage lock.
// Configuration: the record named by the placeholder's tag "configuraionDefId".
class CTndPokerTableHUDStatsPopup : public libvint::IWindowMessageCallback,
                                    public ITndAppCommonUIView,
                                    public ITndOneTouchCloseLayerUIItem,
                                    public ITndHUDStatsPopupView {
 public:
  explicit CTndPokerTableHUDStatsPopup(ITndPokerTable* table);
  ~CTndPokerTableHUDStatsPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetPlayer(int32_t seatIndex) override;
  void OpenNotesPage(bool focusEditor) override;
  bool IsNoteEditorFocused() override;
  virtual void Build(libvint::IStage* stage, int32_t orientation);
  virtual void LoadPlayer();
  virtual void ShowPlayerHeader();
  virtual void ShowStats();
  virtual void ShowTagSelection(bool keepEditorText);
  virtual void LoadData();
  virtual void SelectPage(int32_t page, bool force);
  virtual void ShowMode();
  virtual void SetStatValueText(libvint::CTextField* text, float value);
  virtual void SetStatProgress(libvint::CDisplayObject* bar, float value);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  // "37%" for 37.6, "-" without a value.
  static TTndString<char> FormatStatValue(float value);
  // The bar's right inset for a value: 1 - v / 100 with v kept in 0..100.
  static float ProgressInset(float value);

  struct SStatRow {
    libvint::CTextField* standardValue = nullptr;
    libvint::CTextField* advancedValue = nullptr;
    libvint::CDisplayObject* bar = nullptr;
  };
  struct STag {
    libvint::CDisplayObject* object = nullptr;
    libvint::CImage* image = nullptr;
    libvint::CDisplayObject* selected = nullptr;
  };
  struct SHUDStatsPopupParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* innerContainer = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    CTndPokerAvatar* avatar = nullptr;
    libvint::CTextField* aliasText = nullptr;
    libvint::CDisplayObject* headers[3] = {nullptr, nullptr, nullptr};
    libvint::CDisplayObject* statsTab = nullptr;
    libvint::CDisplayObject* notesTab = nullptr;
    libvint::CDisplayObject* infoBubbleView = nullptr;
    libvint::CDisplayObject* statsPage = nullptr;
    libvint::CDisplayObject* modeButtons[3] = {nullptr, nullptr, nullptr};
    libvint::CDisplayObject* standardView = nullptr;
    libvint::CDisplayObject* advancedView = nullptr;
    libvint::CTextField* vpipTexts[2] = {nullptr, nullptr};
    libvint::CTextField* afTexts[2] = {nullptr, nullptr};
    libvint::CTextField* handsTexts[2] = {nullptr, nullptr};
    libvint::CDisplayObject* crest = nullptr;
    std::vector<libvint::CDisplayObject*> labels;
    std::vector<SStatRow> rows;
    libvint::CDisplayObject* notesPage = nullptr;
    std::vector<STag> tags;
    libvint::CEditBox* noteEditor = nullptr;
  };
  const SHUDStatsPopupParts* GetCurrentParts() const { return m_current; }
  int32_t GetPage() const { return m_page; }
  int32_t GetSelectedTag() const { return m_selectedTag; }

 private:
  bool IsBlocked() const;
  uint64_t TableId() const;
  void Post(uint32_t id);
  void SelectTag(size_t index);
  void OnNotesUpdated();

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_focusEditor = true;
  ITndPokerTable* m_table;
  CTndVariant m_definitions;
  const CTndVariant* m_configuration = nullptr;
  std::vector<int32_t> m_tagMapping;
  int32_t m_player = -1;
  int32_t m_page = 0;
  bool m_hero = false;
  TTndString<char> m_alias;
  int32_t m_avatarNumber = 0;
  SHUDPlayerStats m_stats;
  int32_t m_selectedTag = 0;
  TTndString<char> m_note;
  TTndString<char> m_tagPrefix;
  ITndPokerTableHUDService* m_hud = nullptr;
  std::map<libvint::IStage*, std::unique_ptr<SHUDStatsPopupParts>> m_partsByStage;
  SHUDStatsPopupParts* m_current = nullptr;
  TTndString<char> m_savedNote;
  std::shared_ptr<CTndInfoBubbleCtrl> m_infoBubble;
};

}  // namespace tndpokerlib

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/actions/iadv_tables_tab_control.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CGameModulesManager;
class CImage;
class IEvent;
class IGameModule;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndCommonDBUserSettingsTable;
class ITndPokerTable;
class ITndPokerTextureServices;

// The one-window mode's strip of tabs: the lobby (home), each open table
// with the hero's cards in miniature or an icon, each promotion game, and the
// add-table and restore-tables tabs; a click posts what the manager switches
// to. In portrait the strip can be dragged by a tab to the window's left or
// right edge; the edge and height are kept in the user settings. Owned by the
// one-window mode manager, which keeps the tables and modules alive while
// they have tabs; runs on the window's message thread, display changes under
// the stage lock, the item list under the strip's own recursive mutex; an
// operation that needs both takes the stage lock first.
class CAdvTablesTabControl : public libvint::IWindowMessageCallback, public ITndAdvTablesTabControl {
 public:
  struct SItem {
    ITndPokerTable* table = nullptr;
    libvint::IGameModule* gameModule = nullptr;
    int64_t gameModuleId = 0;
    bool offersAnotherTable = false;
    uint32_t jackpotState = 0;
    std::vector<TTndString<char>> cardCodes;
    bool greyscale = true;
    float alpha = 0.5f;
    bool turnToAct = false;
    bool alert = false;
    bool home = false;
    bool visible = true;
    bool active = false;
    bool addTable = false;
    bool restoreTables = false;
    TTndString<char> promotionGameId;
    int32_t fourCards = 0;
  };
  // One tab slot's parts, from the tab object's children.
  struct STabSlot {
    libvint::CDisplayObject* tab = nullptr;
    libvint::CDisplayObject* background = nullptr;
    libvint::CDisplayObject* highlight = nullptr;
    libvint::CImage* icon = nullptr;
    libvint::CDisplayObject* cards = nullptr;
    std::vector<libvint::CImage*> cardImages;
    libvint::CDisplayObject* addTable = nullptr;
    int32_t appliedFourCards = -1;
  };
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* mainLayout = nullptr;
    std::vector<STabSlot> tabs;
    libvint::CDisplayObject* tip = nullptr;
    libvint::CDisplayObject* dragIndicator = nullptr;
    // Left top, left bottom, top left, top right, right top, right bottom,
    // bottom left, bottom right.
    libvint::CDisplayObject* arrows[8] = {};
  };
  struct SConfig {
    const CTndVariant* tabSizeNormal = nullptr;
    const CTndVariant* tabSizeOmaha = nullptr;
    const CTndVariant* iconLayouts[6] = {};
    std::vector<const CTndVariant*> cardMarginsNormal;
    std::vector<const CTndVariant*> cardMarginsOmaha;
    bool homeUsesActiveColors = false;
    bool allowDragging = false;
    bool positionLoaded = false;
    float minTop = 0.0f;
    float maxTopCenter = 0.0f;
    int32_t touchTimeMs = 3000;
    bool longPress = true;
    float startSpot = 0.0167f;
    float leftEdgeMargin = 0.0f;
    float rightEdgeMargin = 0.0f;
  };

  CAdvTablesTabControl();
  ~CAdvTablesTabControl() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void ResetItems() override;
  virtual uint32_t GetMaxItemsCount();
  bool SetCardBackId(const TTndString<char>& backId) override;
  void SetHomeItemActiveStatus(bool active) override;
  void SetHomeItemVisible(bool visible) override;
  bool SetPokerTableItemTridoraState(const TTndString<char>& instanceId, uint32_t state) override;
  void SetPokerTableItemActiveStatus(const TTndString<char>& instanceId, bool active) override;
  void SetGameModuleItemActiveStatus(int64_t gameModuleId, bool active) override;
  void SetPokerTableItemTurnStatus(const TTndString<char>& instanceId, bool turn, bool alert) override;
  void UpdatePokerTableItemCards(const TTndString<char>& instanceId) override;
  virtual void SetRestoreTablesItemVisible(bool show);
  void SetTablesLoading(bool loading) override { m_tablesLoading = loading; }
  bool AddPokerTableItem(ITndPokerTable* table, bool activate, bool offersAnotherTable) override;
  bool RemovePokerTableItem(const TTndString<char>& instanceId) override;
  bool AddGameModuleItem(int64_t gameModuleId, bool activate) override;
  bool RemoveGameModuleItem(int64_t gameModuleId) override;
  virtual void SetAddTableItemVisible(bool show);
  void RestorePosition() override;
  virtual void SavePosition();
  virtual void LoadPosition();
  virtual void SaveShowTip(bool show);
  virtual bool GetShowTip();
  virtual void DragTo(int32_t x, int32_t y, bool drop, bool keepGravity);
  virtual void SetTabsGravity(int32_t gravity);
  virtual void OnStageLayoutRecalculated(libvint::IEvent* event);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Tests and the manager read the items in use.
  std::vector<SItem> GetItems();
  const SLayout* GetLayout() const { return m_layout; }
  const TTndString<char>& GetCardBackCode() const { return m_cardBackCode; }
  bool IsDragging() const { return m_dragging; }
  // The services and the module manager looked up at construction, replaced (tests).
  void SetTextureServices(ITndPokerTextureServices* textures);
  void SetUserSettingsTable(ITndCommonDBUserSettingsTable* settings) { m_settings = settings; }
  void SetGameModulesManager(libvint::CGameModulesManager* modules) { m_modules = modules; }

 private:
  void BuildLayout(libvint::IStage* stage);
  void ReadConfiguration(const CTndVariant& record, SConfig& config);
  void ReadDragConfiguration(const CTndVariant& record, SConfig& config);
  void RefreshItems();
  void RefreshUnderLock();
  void UpdateItemView(size_t index);
  void UpdateTableTab(const SItem& item, STabSlot& slot);
  void SetItemAlertAnimation(bool alert, size_t index);
  void SetActiveItem(size_t index);
  // Marks the item findIndex finds (under the items' lock) active or not.
  void SetItemActiveStatus(const std::function<size_t()>& findIndex, bool active);
  bool AllocateItem(size_t& index);
  bool TakeFreeItem(size_t& index);
  void RemoveItemAt(size_t index);
  // Removes the item findIndex finds (under the items' lock); false without one.
  bool RemoveItem(const std::function<size_t()>& findIndex);
  size_t FindTableItemIndex(const TTndString<char>& instanceId);
  size_t FindGameModuleItemIndex(int64_t gameModuleId);
  bool IsEmpty(const SItem& item) const;
  int32_t TabIndexOf(const libvint::IDisplayObject* sender) const;
  void OnClick(int32_t tab);
  void StopPress();
  void OnCardsChanged(uint32_t id);
  void SetTipVisible(bool visible);
  void BuildSettingsKeys(const CTndVariant& record);
  void ApplyIcon(STabSlot& slot, const TTndString<char>& texture, uint32_t color, const CTndVariant* layout);
  bool IsPortrait() const;

  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  std::map<libvint::IStage*, std::unique_ptr<SConfig>> m_configs;
  SLayout* m_layout = nullptr;
  SConfig* m_config = nullptr;
  std::recursive_mutex m_itemsMutex;
  std::vector<SItem> m_items;
  size_t m_count = 0;
  size_t m_activeIndex = 0;
  TTndString<char> m_deckPath;
  TTndString<char> m_cardBackId;
  TTndString<char> m_cardBackCode = "back";
  bool m_restoreWanted = false;
  bool m_tablesLoading = false;
  bool m_suppressRefresh = false;
  ITndCommonDBUserSettingsTable* m_settings = nullptr;
  ITndPokerTextureServices* m_textures = nullptr;
  libvint::CGameModulesManager* m_modules = nullptr;
  // Colours: normal, active, turn to act, home icon normal and active,
  // replay, restore, rail normal and active, promotion normal and active.
  uint32_t m_colors[11];
  // Textures: home generic, home tournament, jackpot waiting and active,
  // replay, restore, rail, promotion prefix, promotion default.
  TTndString<char> m_textures9[9];
  bool m_allowTablesRestore = false;
  CTndVariant m_definition;
  // Each stage's copy of its root record, which its configuration points into.
  std::vector<std::shared_ptr<CTndVariant>> m_configCopies;
  TTndString<char> m_keyGravity;
  TTndString<char> m_keyTop;
  TTndString<char> m_keyShowTip;
  bool m_dragging = false;
  int32_t m_pressX = 0;
  int32_t m_pressY = 0;
  int32_t m_localX = 0;
  int32_t m_localY = 0;
  int32_t m_lastX = 0;
  int32_t m_lastY = 0;
  libvint::CDisplayObject* m_pressedTab = nullptr;
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  // Held weakly by the layout listener, which may run after the strip is gone.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace tndpokerlib

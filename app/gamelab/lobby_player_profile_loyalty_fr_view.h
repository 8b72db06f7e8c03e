#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/lobby/lobby_sdi_container_child_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CEventListener;
class CImage;
class CLangLocalizer;
class CTextField;
class CTween;
class IJuggler;
class IProgressBar;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class CTndPokerLoyaltyWidgetCtrl;
class IPromotionsHelperService;
class ITndNetMessagePoster;
class ITndPokerDBBalanceTable;
class ITndPokerDBLoyaltyFrTable;
}  // namespace tndpokerlib

// What the loyalty view uses of the client. Every member may be null; the
// view skips what is missing. Not owned.
struct SLoyaltyViewServices {
  tndpokerlib::ITndPokerDBLoyaltyFrTable* loyalty = nullptr;
  tndpokerlib::ITndPokerDBBalanceTable* balance = nullptr;
  tndpokerlib::IPromotionsHelperService* hub = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* formatter = nullptr;
  libvint::CLangLocalizer* localizer = nullptr;
  // Null: the engine's.
  libvint::CDisplayObjectsCreator* creator = nullptr;
  // Where posts to every window go; null: the engine's.
  tndpokerlib::ITndNetMessagePoster* poster = nullptr;
  // Opens a link by its id; empty: the service container's.
  std::function<bool(const TTndString<char>&)> openLink;
  // 1 desktop; 2 and 3 are touch devices without hover.
  int32_t platformId = 1;

  // The data store's loyalty and balance tables, the promotions hub, the
  // currency formatter and the engine's default localizer.
  static SLoyaltyViewServices FromContainer();
};

// The loyalty programme in the player profile, view type 6 of the lobby's
// single-document container: the levels on a horizontal scale of loyalty
// badges whose opened level shows its points, steps and prizes, the total or
// yearly points with the next reset, the current and next level's
// multiplier and prizes, the bonus points, an opt-in offer and the opted-out
// text. Tapping another badge animates the switch: the details fade out,
// the old level's delimiter narrows while the new one widens, the new
// details fade in. One layout per stage, kept until the view goes.
//
// Owned by the container (shared); runs on the lobby window's message thread
// with the stage locked around display changes. Tween completions and the
// popup's layout-pass placement come from the render thread: each takes the
// stage lock and checks the view's liveness token, which the destructor
// clears under the same lock. The badges get their messages from the view,
// never from the window.
class CLobbyPlayerProfileLoyaltyFrView : public ILobbySDIContainerChildView {
 public:
  // (threshold, value) pairs: the value of the last pair whose threshold is
  // not above the step count.
  using TThresholdTable = std::vector<std::pair<int32_t, float>>;
  enum EThresholdTable { kOpenedWidth, kClosedWidth, kClosedMarginLeft, kMarginLeftPerLevel, kExpandedWidth };
  static constexpr int32_t kThresholdTables = 5;

  explicit CLobbyPlayerProfileLoyaltyFrView(
      const SLoyaltyViewServices& services = SLoyaltyViewServices::FromContainer());
  ~CLobbyPlayerProfileLoyaltyFrView() override;
  CLobbyPlayerProfileLoyaltyFrView(const CLobbyPlayerProfileLoyaltyFrView&) = delete;
  CLobbyPlayerProfileLoyaltyFrView& operator=(const CLobbyPlayerProfileLoyaltyFrView&) = delete;

  // 0 handled, -1 not; nothing while hidden or without a layout, but the
  // disconnection always forgets the record.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_configuration.DeepCopyFrom(data); }
  void SetViewShowData(const CTndVariant& data) override { m_showData.DeepCopyFrom(data); }
  void Setup(libvint::IStage* stage, int32_t orientation) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // False when unchanged or without a stage.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The juggler the switch runs on; null: the stage's window's.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }
  // The orientation the view lays out for; 0: the device's.
  void SetOrientationOverride(int32_t orientation) { m_orientationOverride = orientation; }

  void ReloadData();
  void FillData();
  void UpdateBonusPoints();
  void ShowInfoPopup(bool show);
  void RefreshOptInState();

  // The scale.
  void FillLevelDetails(int32_t level);
  void LayoutExpandedLevelData(int32_t level);
  void LayoutLevelItem(int32_t level);
  void ResetScaleLayout(int32_t orientation);
  void SetPointsText(libvint::CTextField* field, int64_t points);
  void ShowStepPrizes(int32_t step);
  // Starts the switch to the level a badge's tap names; false when refused.
  bool StartLevelSwitch(int32_t level);
  // Entries of "stepPrizes" minus the reward; -1 without them.
  int32_t GetStepCount(int32_t level) const;
  float GetOpenedLevelWidth(int32_t count, int32_t level, int32_t orientation) const;
  float GetClosedLevelWidth(int32_t count, int32_t level, int32_t orientation) const;
  float GetClosedItemMarginLeft(int32_t count, int32_t level, int32_t orientation) const;
  float GetMarginLeftPerLevel(int32_t count, int32_t level, int32_t orientation) const;
  float GetExpandedLayoutWidth(int32_t count, int32_t level, int32_t orientation) const;
  static void ParseThresholdTable(const CTndVariant& value, TThresholdTable& table);
  // The value of the last pair before the first threshold above `count`.
  static float LookUp(const TThresholdTable& table, int32_t count);

  int32_t GetOpenedLevel() const { return m_openedLevel; }
  int32_t GetCurrentLevel() const { return m_currentLevel; }
  bool IsSwitching() const { return m_switching; }
  bool IsOptedOut() const { return m_optedOut; }
  bool IsBlocked() const { return m_blocked; }
  bool IsOptInOffered() const { return m_optInOffered; }
  bool IsMonetary() const { return m_monetary; }
  int32_t GetSelectedStep() const { return m_selectedStep; }
  const CTndVariant& GetHeldRecord() const { return m_record; }
  bool HasPopupListener() const { return m_popupListener != nullptr; }
  size_t GetLevelItemCount() const { return m_levelItems.size(); }
  tndpokerlib::CTndPokerLoyaltyWidgetCtrl* GetLevelItem(size_t index) const;
  tndpokerlib::CTndPokerLoyaltyWidgetCtrl* GetCurrentLevelWidget() const { return m_currentWidget.get(); }
  // The current layout's object of a name after the prefix; null without.
  libvint::CDisplayObject* GetObject(const char* suffix) const;
  libvint::CDisplayObject* GetStepContainer(size_t index) const;
  libvint::CDisplayObject* GetDelimiter(size_t index) const;
  libvint::CDisplayObject* GetStepPrizePopup() const;

 private:
  struct SLayout;
  struct SLiveness {
    bool alive = true;
  };
  struct SPopupRow {
    libvint::CDisplayObject* container = nullptr;
    libvint::CTextField* text = nullptr;
  };

  void BindFixed(SLayout& layout, libvint::IStage* stage);
  void BindScale(SLayout& layout, libvint::IStage* stage, int32_t orientation);
  void MakeLevelItems(SLayout& layout, libvint::IStage* stage);
  void PrepareLevelItems(int32_t orientation, libvint::IStage* stage);
  void FillScaleLevel(int32_t level, double fraction, int32_t orientation);
  void AddPrizeLines(const CTndVariant& levelRecord, TTndString<char>& text) const;
  TTndString<char> MultiplierDescription(float multiplier) const;
  TTndString<char> ExplanationText(int32_t shown, int32_t levels, int64_t retainedStart, int64_t points) const;
  TTndString<char> NextResetText() const;
  void PlacePopup(int32_t steps, int32_t selected);
  void DropPopupListener();
  int32_t OnSenderMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t PassToLevelItems(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t StepIndexOf(libvint::IDisplayObject* sender) const;

  void OnLevelFadeFinished(bool fadeIn, int32_t level);
  void OnClosingLevelResized(int32_t old);
  void OpenLevel(int32_t level);
  // Ends the switch's tweens at their end values, their completions run.
  void FinishSwitchTweens();
  void DropTweens();
  std::shared_ptr<libvint::CTween> MakeTween(libvint::CDisplayObject* target, int32_t ms, const char* transition,
                                             const char* property, const CTndVariant& value);
  // Runs `action` under the stage lock while the view lives.
  std::function<void(const CTndVariant&)> Guarded(std::function<void()> action);

  const CTndVariant& Levels() const;
  const CTndVariant& LevelRecord(int32_t level) const;
  int64_t Scaled(const CTndVariant& record, const char* key) const;
  double PointsMultiplier() const;
  TTndString<char> Text(const char* langId) const;
  TTndString<char> Format(int64_t amount, int32_t kind) const;
  void PostToWindow(uint32_t id) const;
  void PostToAllWindows(uint32_t id) const;
  int32_t Orientation() const;
  libvint::IJuggler* Juggler() const;
  float LookUpFor(int32_t table, int32_t count, int32_t level, int32_t orientation) const;

  SLoyaltyViewServices m_services;
  std::shared_ptr<SLiveness> m_liveness = std::make_shared<SLiveness>();
  TTndString<char> m_parentName;
  TTndString<char> m_objectPrefix;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_definitions = nullptr;
  CTndVariant m_showData;
  CTndVariant m_configuration;
  TTndString<char> m_pagePrefix;
  int32_t m_currentLevel = 0;
  bool m_monetary = true;
  int32_t m_openedLevel = -1;
  TThresholdTable m_tables[2][kThresholdTables];
  float m_scaleLeftEdge[2] = {0.0f, 0.0f};
  bool m_switching = false;
  bool m_hoverInput = true;
  bool m_popupWasVisible = false;
  int32_t m_selectedStep = -1;
  std::vector<uint32_t> m_levelColours;
  bool m_hasLevelColours = false;
  int32_t m_singleStepThreshold[2] = {4, 4};
  CTndVariant m_record;
  bool m_use2026Texts = false;
  std::vector<std::unique_ptr<tndpokerlib::CTndPokerLoyaltyWidgetCtrl>> m_levelItems;
  std::unique_ptr<tndpokerlib::CTndPokerLoyaltyWidgetCtrl> m_currentWidget;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  std::shared_ptr<libvint::CTween> m_fadeTween;
  std::shared_ptr<libvint::CTween> m_closingTween;
  std::shared_ptr<libvint::CTween> m_openingTween;
  std::vector<std::shared_ptr<libvint::CTween>> m_scaleTweens;
  std::shared_ptr<libvint::CTween> m_popupTween;
  std::shared_ptr<libvint::CEventListener> m_popupListener;
  libvint::CDisplayObject* m_popupListenerHost = nullptr;
  int32_t m_fadeOutMs = 200;
  int32_t m_fadeInMs = 200;
  int32_t m_switchMs = 500;
  bool m_optedOut = false;
  bool m_blocked = false;
  bool m_optInOffered = false;
  bool m_showYearly = false;
  bool m_infoPopupWasVisible = false;
  libvint::IJuggler* m_juggler = nullptr;
  int32_t m_orientationOverride = 0;
};

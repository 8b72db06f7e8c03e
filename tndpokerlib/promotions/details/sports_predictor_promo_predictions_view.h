#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/sports_predictor_records.h"
#include "tndpokerlib/promotions/views/isports_predictor_promo_predictions_view.h"
#include "tndpokerlib/services/guarded_delayed_call.h"

namespace libvint {
class CAssetsManager;
class CDisplayObject;
class CDisplayObjectsCreator;
class CImage;
class CTextField;
class IJuggler;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;

// A team's texture name from the definition's format: the format fills in
// only when it holds exactly one integer conversion (%d, %i or %u, with
// flags "-0" and a width below 100) besides any "%%"; any other format is
// the name as written, so data never reaches printf.
TTndString<char> TndFormatTeamTextureName(const TTndString<char>& format, int32_t team);

// The screen on which the player picks the outcomes of a sports predictor
// leg's events and confirms them: a leg selector, one item per event with
// its teams, time and outcome marks, the leg's deadline, the confirm button
// and the waiting, error and mission-incomplete states. Picks stay here
// until confirmed through the campaign item. Made once by the sports
// predictor page, which owns it and forwards it its messages; message
// thread of the page's window, display changes under the stage lock. The
// delayed unload of its asset group fires on the main window's juggler and
// only posts a message back to the view's window.
class CSportsPredictorPromoPredictionsView : public ISportsPredictorPromoPredictionsView {
 public:
  // At most this many events of a leg are shown.
  static constexpr size_t kMaxEventsPerLeg = 100;

  struct SOutcome {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* ready = nullptr;
    libvint::CDisplayObject* confirmed = nullptr;
    libvint::CDisplayObject* selection = nullptr;
    libvint::CDisplayObject* win = nullptr;
    libvint::CDisplayObject* lose = nullptr;
  };
  struct SEventItem {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* confirmHighlight = nullptr;
    std::vector<libvint::CImage*> teamImages;
    std::vector<libvint::CTextField*> teamTexts;
    std::vector<SOutcome> outcomes;
    libvint::CTextField* eventTime = nullptr;
    libvint::CDisplayObject* cancelled = nullptr;
    libvint::CTextField* cancelledText = nullptr;
  };
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CImage* background = nullptr;
    libvint::CDisplayObject* missionIncomplete = nullptr;
    libvint::CDisplayObject* legSelector = nullptr;
    std::vector<libvint::CDisplayObject*> legButtonContainers;
    std::vector<libvint::CDisplayObject*> legButtons;
    libvint::CDisplayObject* eventItems = nullptr;
    libvint::CDisplayObject* confirmation = nullptr;
    libvint::CDisplayObject* confirmButton = nullptr;
    libvint::CDisplayObject* waiting = nullptr;
    libvint::CDisplayObject* error = nullptr;
    libvint::CTextField* title = nullptr;
    libvint::CTextField* legs = nullptr;
    libvint::CTextField* description = nullptr;
    libvint::CTextField* description2 = nullptr;
    libvint::ITextField* confirmLabel = nullptr;
    libvint::CTextField* waitingText = nullptr;
    libvint::CTextField* errorText = nullptr;
    libvint::CTextField* missionIncompleteText = nullptr;
    std::vector<SEventItem> items;
  };

  CSportsPredictorPromoPredictionsView();
  ~CSportsPredictorPromoPredictionsView() override;

  void SetItem(ISportsPredictorPromotionProviderItem* item) override { m_item = item; }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& host, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Always false.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Tests give their own; null means the main window's juggler and the
  // engine's creator.
  void SetDelayJuggler(libvint::IJuggler* juggler) { m_delayJuggler = juggler; }
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

  SLayout* GetLayout() const { return m_layout; }
  int32_t GetCurrentLeg() const { return m_currentLeg; }
  const std::vector<std::vector<int32_t>>& GetSelections() const { return m_selections; }
  bool HasPendingUnload() const { return m_pendingUnload; }
  bool IsLoadingAssets() const { return m_loader != nullptr; }

  virtual void BuildLayout(libvint::IStage* stage, int32_t orientation);
  virtual void UpdateLegSelector();
  virtual void SelectLeg(int32_t leg, bool request, bool fill);
  virtual void FillLeg(int32_t leg);
  virtual void CreateEventItems(int32_t leg);
  virtual void UnselectLegButtons();
  virtual void SelectOutcome(int32_t leg, int32_t event, int32_t outcome);
  virtual void SetOutcomeHighlight(int32_t event, int32_t outcome, bool on);
  static bool HasSelection(const std::vector<int32_t>& selections);
  bool HasLegSelection(int32_t leg) const;
  virtual void LoadAssets();
  virtual void ReleaseAssetsLoader();
  virtual void ClearTexts();

 private:
  int32_t OnClick(libvint::IDisplayObject* sender);
  int32_t OnItemMessage(uint32_t id, const CTndVariant& data);
  bool IsOwnLoaderMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) const;
  void ResolveParts(SLayout& layout, libvint::IStage* stage);
  void ReadCreateData(const CTndVariant& createData);
  void ResolveEventItem(SEventItem& record, libvint::CDisplayObject* root, const CTndVariant& patterns);
  bool FillEvents(int32_t leg, const std::vector<SSportsPredictorEvent>& events);
  void FillEvent(SEventItem& record, const SSportsPredictorEvent& event, int32_t pick, bool settled, int64_t now,
                 bool& open);
  void FillTeam(SEventItem& record, size_t slot, const SSportsPredictorEvent& event, bool decided);
  void FillTexts(int32_t leg);
  void Confirm();
  void HideLoaded();
  void StartDelayedUnload();
  void DropPendingUnload();
  void UnloadGroup();
  void ResetSelections();
  const CTndVariant* CreateData() const;
  TTndString<char> Text(const char* key) const;
  libvint::IJuggler* DelayJuggler() const;
  libvint::CDisplayObjectsCreator* Creator() const;

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_viewName;
  bool m_shown = false;
  const CTndVariant* m_configuration = nullptr;
  const CTndVariant* m_layoutCreateData = nullptr;
  const CTndVariant* m_definitions = nullptr;
  TTndString<char> m_groupName;
  const CTndVariant* m_textures = nullptr;
  bool m_keepAssetsOnLogout = false;
  int32_t m_unloadDelay = 0;
  TTndString<char> m_teamTextureFormat;
  bool m_teamFormatRead = false;
  const CTndVariant* m_normalTeamProps = nullptr;
  const CTndVariant* m_winningTeamProps = nullptr;
  const CTndVariant* m_defeatedTeamProps = nullptr;
  const CTndVariant* m_normalOutcomeProps = nullptr;
  const CTndVariant* m_confirmedOutcomeProps = nullptr;
  int32_t m_currentLeg = 0;
  int32_t m_legCount = 0;
  std::vector<std::vector<int32_t>> m_selections;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
  ISportsPredictorPromotionProviderItem* m_item = nullptr;
  libvint::CAssetsManager* m_assets = nullptr;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_loader;
  libvint::IStage* m_loaderStage = nullptr;
  bool m_savedErrorVisible = false;
  bool m_savedWaitingVisible = false;
  // A waiting unload is known by its generation: a show or a disconnection
  // moves it on, so that an unload message already on its way does nothing.
  bool m_pendingUnload = false;
  uint64_t m_unloadGeneration = 0;
  libvint::IJuggler* m_delayJuggler = nullptr;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  // Last, so that it stops before the members its work reads go.
  CTndGuardedDelayedCall m_unloadCall;
};

}  // namespace tndpokerlib

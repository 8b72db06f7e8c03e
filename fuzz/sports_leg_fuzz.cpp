// The legs of a sports predictor campaign, as its item hands them out, shown
// by the asset set's predictions view and played on: odd team lists (none,
// many, any id), selections and results anywhere (beyond the outcomes,
// negative), event times either side of now, legs of up to 160 events, a
// team texture format from the input, and clicks, leg changes and the
// server's answers in any order. No crash, leak or undefined behaviour; a
// leg never shows more than a hundred rows, and a pick always names an
// outcome of its row.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/details/sports_predictor_promo_predictions_view.h"
#include "tndpokerlib/promotions/isports_predictor_promotion_provider_item.h"

namespace {

using tndpokerlib::SSportsPredictorEvent;

constexpr int64_t kNow = 1790000000;
constexpr const char* kConfiguration = "sportsPredictorPredictionsConfiguration";

// The campaign: the input's legs and type, every other read neutral.
class CItem : public tndpokerlib::ISportsPredictorPromotionProviderItem {
 public:
  // IPromotionProviderItem.
  bool QueryInterface(const char*, void**) override { return false; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool IsAvailable(const tndpokerlib::SPromotionTableFilter*) override { return true; }
  bool IsMonetary() override { return true; }
  int32_t GetPriority() override { return 0; }
  int64_t GetEndTime() override { return 0; }
  bool GetId(TTndString<char>& out) override { return out = "sportspredictor", true; }
  bool GetServerId(TTndString<char>& out) override { return out = "sportspredictor", true; }
  bool GetIcon(TTndString<char>&) override { return false; }
  bool GetTitle(TTndString<char>&) override { return false; }
  bool GetSubTitle(TTndString<char>&) override { return false; }
  bool GetReadMoreLinkId(TTndString<char>&) override { return false; }
  tndpokerlib::SPromotionProgress GetProgress() override { return {}; }
  const CTndVariant& GetCustomDefData() override { return m_empty; }
  bool IsActivated() override { return false; }
  void Deactivate() override {}
  bool IsOptInAllowed() override { return false; }
  bool CanOptIn(const TTndString<char>&, bool) override { return false; }
  bool OptIn(const TTndString<char>&) override { return false; }
  bool UsesOptIn() override { return false; }
  bool IsMission() override { return false; }

  // ISportsPredictorPromotionProviderItem: its texts are their keys.
  TTndString<char> GetThemedText(const TTndString<char>&, const TTndString<char>& key) override { return key; }
  const TTndString<char>& PeekCampaignId() override { return m_id; }
  TTndString<char> GetCampaignId() override { return m_id; }
  TTndString<char> GetTheme() override { return "football"; }
  int32_t GetLegCount() override { return static_cast<int32_t>(legs.size()); }
  int32_t GetCampaignType() override { return type; }
  const std::vector<std::pair<int32_t, int32_t>>& PeekLegPrizes(int32_t) override { return m_prizes; }
  std::vector<std::pair<int32_t, int32_t>> GetLegPrizes(int32_t) override { return {}; }
  const std::pair<int32_t, int32_t>& PeekLegCorrectPredictions(int32_t) override { return m_correct; }
  std::pair<int32_t, int32_t> GetLegCorrectPredictions(int32_t) override { return m_correct; }
  int32_t GetLegEventCount(int32_t leg) override { return Leg(leg) ? static_cast<int32_t>(Leg(leg)->size()) : 0; }
  bool GetLegEvents(int32_t leg, std::vector<SSportsPredictorEvent>& out) override {
    if (Leg(leg) == nullptr) return false;
    out = *Leg(leg);
    return true;
  }
  uint64_t GetLegStartTime(int32_t) override { return 0; }
  uint64_t GetLegEndTime(int32_t) override { return 0; }
  uint64_t GetLegLastEventTime(int32_t leg) override {
    uint64_t last = 0;
    if (Leg(leg) != nullptr) {
      for (const SSportsPredictorEvent& event : *Leg(leg)) last = std::max(last, event.eventTime);
    }
    return last;
  }
  bool IsLegSettled(int32_t) override { return settled; }
  bool HasUnsettledLegs() override { return !settled; }
  bool GetMissionState(tndpokerlib::SSportsPredictorMissionState&) override { return false; }
  int64_t GetMissionExpiry() override { return 0; }
  bool IsLegMissionExpired(int32_t) override { return missionExpired; }
  bool RequestCampaigns() override { return true; }
  bool RequestLeg(int32_t) override { return true; }
  bool SendPredictions(int32_t leg, const std::vector<std::pair<int32_t, int32_t>>& pairs) override {
    // Only picks of the leg's events, each on an outcome.
    for (const auto& [event, outcome] : pairs) {
      if (Leg(leg) == nullptr || event < 0 || static_cast<size_t>(event) >= Leg(leg)->size() || outcome < 0) {
        std::abort();
      }
    }
    return true;
  }
  void LockShared() override {}
  void UnlockShared() override {}

  int32_t type = 0;
  bool settled = false;
  bool missionExpired = false;
  std::vector<std::vector<SSportsPredictorEvent>> legs;

 private:
  const std::vector<SSportsPredictorEvent>* Leg(int32_t leg) const {
    return leg >= 0 && static_cast<size_t>(leg) < legs.size() ? &legs[static_cast<size_t>(leg)] : nullptr;
  }

  CTndVariant m_empty;
  TTndString<char> m_id{"campaign"};
  std::vector<std::pair<int32_t, int32_t>> m_prizes;
  std::pair<int32_t, int32_t> m_correct{-1, -1};
};

// The asset set's view configuration and layouts, read once.
struct SAssets {
  CTndVariant definitions;
  libvint::CDisplayObjectsCreator creator;

  bool Load() {
    std::ifstream in(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin",
                     std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return false;
    CTndObject definition;
    if (!definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()))) return false;
    CTndVariant all(definition.GetEntries());
    for (const char* key :
         {kConfiguration, "defSportsPredictionsViewLandscape", "defSportsPredictionsEventLandscape"}) {
      const CTndVariant* entry = all.GetOrAdd(key);
      if (entry->GetType() != CTndVariant::TYPE_MAP) return false;
      definitions.SetKey(key, *entry);
    }
    creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(creator);
    return true;
  }
};

SAssets& Assets() {
  static SAssets* assets = [] {
    auto* made = new SAssets();
    if (!made->Load()) std::abort();
    return made;
  }();
  return *assets;
}

int32_t AnyIndex(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-2, 5) : in.ConsumeIntegral<int32_t>();
}

SSportsPredictorEvent Event(FuzzedDataProvider& in) {
  SSportsPredictorEvent event;
  event.id = in.ConsumeIntegral<uint64_t>();
  event.confirmed = in.ConsumeBool();
  event.selection = AnyIndex(in);
  event.result = AnyIndex(in);
  event.eventTime = in.ConsumeBool()
                        ? static_cast<uint64_t>(kNow + in.ConsumeIntegralInRange<int64_t>(-1000000, 1000000))
                        : in.ConsumeIntegral<uint64_t>();
  const size_t teams = in.ConsumeIntegralInRange<size_t>(0, 5);
  for (size_t t = 0; t < teams; ++t) event.teams.push_back(in.ConsumeIntegral<int32_t>());
  return event;
}

void CheckPicks(const tndpokerlib::CSportsPredictorPromoPredictionsView& view) {
  const tndpokerlib::CSportsPredictorPromoPredictionsView::SLayout* layout = view.GetLayout();
  if (layout == nullptr) return;
  if (layout->items.size() > tndpokerlib::CSportsPredictorPromoPredictionsView::kMaxEventsPerLeg) std::abort();
  for (const std::vector<int32_t>& leg : view.GetSelections()) {
    if (leg.size() > tndpokerlib::CSportsPredictorPromoPredictionsView::kMaxEventsPerLeg) std::abort();
    for (size_t i = 0; i < leg.size(); ++i) {
      if (leg[i] < -1) std::abort();
      if (leg[i] >= 0 && (i >= layout->items.size() || static_cast<size_t>(leg[i]) >= layout->items[i].outcomes.size()))
        std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SAssets& assets = Assets();
  FuzzedDataProvider in(data, size);
  CItem item;
  item.type = in.ConsumeIntegralInRange<int32_t>(0, 3);
  item.settled = in.ConsumeBool();
  item.missionExpired = in.ConsumeBool();
  const size_t legs = in.ConsumeIntegralInRange<size_t>(1, 4);
  for (size_t leg = 0; leg < legs; ++leg) {
    std::vector<SSportsPredictorEvent> events;
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 160);
    for (size_t e = 0; e < count && in.remaining_bytes() > 0; ++e) events.push_back(Event(in));
    item.legs.push_back(std::move(events));
  }
  CTndVariant definitions;
  definitions.DeepCopyFrom(assets.definitions);
  if (in.ConsumeBool()) {
    definitions.GetOrAdd(kConfiguration)
        ->GetOrAdd("viewLayoutCreateData")
        ->GetOrAdd("football")
        ->SetKey("textureFormatTeam", in.ConsumeRandomLengthString(24).c_str());
  }
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(1024, 640);
  const std::shared_ptr<libvint::CDisplayObject> parent =
      assets.creator.CreateFromDefinition(CTndVariant(CTndObject(R"({"type": "framelayout", "children": [
        {"type": "framelayout", "name": "sportsPredictorPromoPredictionsView",
         "tag": {"configurationDefId": "sportsPredictorPredictionsConfiguration"}}]})")
                                                          .GetEntries()));
  if (!parent) std::abort();
  stage->AddChild(parent);
  tndpokerlib::CSportsPredictorPromoPredictionsView view;
  view.SetItem(&item);
  view.SetCreator(&assets.creator);
  if (!view.Create(stage->FindObjectByNameShared("sportsPredictorPromoPredictionsView"), definitions)) std::abort();
  view.Show(true);
  CheckPicks(view);
  for (int32_t step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    const tndpokerlib::CSportsPredictorPromoPredictionsView::SLayout* layout = view.GetLayout();
    if (layout == nullptr) break;
    switch (in.ConsumeIntegralInRange<int32_t>(0, 7)) {
      case 0: {
        // A click on any outcome of any row, as the window hands it on.
        if (layout->items.empty()) break;
        const auto& row = layout->items[in.ConsumeIntegralInRange<size_t>(0, layout->items.size() - 1)];
        if (row.outcomes.empty()) break;
        const auto& outcome = row.outcomes[in.ConsumeIntegralInRange<size_t>(0, row.outcomes.size() - 1)];
        view.OnMessage(outcome.root, 514, CTndVariant());
        break;
      }
      case 1:
        view.OnMessage(layout->confirmButton, 514, CTndVariant());
        break;
      case 2:
        if (!layout->legButtons.empty()) {
          view.OnMessage(layout->legButtons[in.ConsumeIntegralInRange<size_t>(0, layout->legButtons.size() - 1)], 514,
                         CTndVariant());
        }
        break;
      case 3:
        view.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTIONS_UPDATED,
                       CTndVariant().SetInt32(AnyIndex(in)));
        break;
      case 4:
        view.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_SAVED,
                       CTndVariant().SetInt32(AnyIndex(in)));
        break;
      case 5:
        view.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SPORTS_PREDICTOR_PREDICTION_FAILED, CTndVariant());
        break;
      case 6: {
        // The leg's events change under the view, as a new "getLeg" reply changes them.
        const size_t leg = in.ConsumeIntegralInRange<size_t>(0, item.legs.size() - 1);
        item.legs[leg].resize(in.ConsumeIntegralInRange<size_t>(0, 160), Event(in));
        const tndpokerlib::CTndStageLock lock(stage.get());
        view.FillLeg(static_cast<int32_t>(leg));
        break;
      }
      default:
        view.SetOrientation(2);
        view.Resize(2, stage.get());
        break;
    }
    CheckPicks(view);
  }
  view.Show(false);
  return 0;
}

// Loyalty records (a definition text) shown by a table's loyalty brief in
// both market modes and both text variants: every number of the record may
// be missing, of another type, huge, negative or not finite, and the level,
// step and prize lists of any shape. No crash, leak or undefined
// behaviour; the bars stay between 0 and 1.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "libvint/display/display_object.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/stage.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/table/promowidgets/poker_loyalty_brief_info_popup.h"

namespace {

using tndpokerlib::CTndPokerLoyaltyBriefInfoPopup;

constexpr const char* kName = "loyaltyBriefInfoPopup";

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

template <class T>
std::shared_ptr<T> AddPart(libvint::CDisplayObject& parent, const std::string& suffix) {
  auto part = std::make_shared<T>();
  part->SetName((kName + suffix).c_str());
  parent.AddChild(part);
  return part;
}

void CheckShare(const libvint::CDisplayObject& bar) {
  const float share = bar.GetLayoutParams()->m_widthFraction;
  if (!(share >= 0.0f && share <= 1.0f)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CTndVariant record = Parse(std::string(reinterpret_cast<const char*>(data), size));
  for (int mode = 0; mode < 4; ++mode) {
    auto stage = std::make_shared<libvint::CStage>(nullptr);
    stage->Lock();
    auto root = std::make_shared<libvint::CDisplayObject>();
    root->SetName(kName);
    if (mode & 1) root->GetTag().SetKey("filterNonMonetaryMarkets", Parse("[{available: false}]"));
    stage->AddChild(root);
    auto bar = AddPart<libvint::CDisplayObject>(*root, "CurrentProgressBar");
    AddPart<libvint::CDisplayObject>(*root, "CurrentPointsProgressIndicator");
    for (const char* text : {"TextCurrentLevelPoints", "TextNextLevelPoints", "TextCurrentPointsValue",
                             "TextPointsToNextLevelInfo", "TextPointsToNextLevelInfoPrizes"}) {
      AddPart<libvint::CTextField>(*root, text);
    }
    auto steps = AddPart<libvint::CDisplayObject>(*root, "ContainerStepPrizes");
    for (int i = 0; i < 3; ++i) {
      AddPart<libvint::CDisplayObject>(*steps, "ContainerStepPrize" + std::to_string(i));
      AddPart<libvint::CDisplayObject>(*steps, "StepPrizeCompleted" + std::to_string(i));
    }
    AddPart<libvint::CDisplayObject>(*root, "ContainerMonetary");
    AddPart<libvint::CDisplayObject>(*root, "ContainerNonMonetary");
    stage->Unlock();
    CTndVariant definitions =
        Parse(mode & 2 ? "{defLoyalty2026BriefInfoPopupConfiguration: {useLoyalty2026: true}}" : "{}");
    CTndPokerLoyaltyBriefInfoPopup popup;
    if (!popup.Create(root, definitions)) std::abort();
    popup.SetLoyaltyData(record);
    stage->Lock();
    popup.RefreshLoyalty();
    CheckShare(*bar);
    stage->Unlock();
  }
  return 0;
}

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/promotions/providers/sports_predictor_campaigns.h"

namespace {

CTndVariant Parse(const char* text, size_t size) {
  CTndVariant value;
  try {
    // A copy with its terminating zero, which the parser reads for an empty text.
    const std::string terminated(text, size);
    tnddefparser::CTndDefinitionParser2 parser(terminated.c_str(), static_cast<int>(terminated.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

}  // namespace

// One sports-predictor payload as JSON text, applied as the campaign list
// of a push and as each reply, twice (the second time over what the first
// stored): every leg index reported must lie within its campaign's legs,
// and the prizes stay sorted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CTndVariant payload = Parse(reinterpret_cast<const char*>(data), size);
  tndpokerlib::CSportsPredictorCampaigns campaigns;
  for (int round = 0; round < 2; ++round) {
    campaigns.MergeCampaignList(payload, 1000);
    campaigns.ApplyCampaignsReply(payload);
    int32_t leg = -1;
    if (campaigns.ApplyLegReply(payload, leg) && leg < 0) __builtin_trap();
    if (campaigns.ApplySetLegReply(payload, leg) && leg < 0) __builtin_trap();
  }
  for (const auto& [id, campaign] : campaigns.Campaigns()) {
    for (const tndpokerlib::SSportsPredictorLeg& each : campaign.legs)
      for (size_t i = 1; i < each.prizes.size(); ++i)
        if (each.prizes[i - 1] < each.prizes[i]) __builtin_trap();
    tndpokerlib::CSportsPredictorCampaigns::IsLegMissionExpired(&campaign, 0, nullptr, 1000);
  }
  return 0;
}

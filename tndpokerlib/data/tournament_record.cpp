#include "tndpokerlib/data/tournament_record.h"

#include <utility>

#include "foundation/record_members.h"

namespace tndpokerlib {

namespace {

using TndRecord::Elements;
using TndRecord::MemberPointer;

struct SReader {
  const CTndVariant& members;

  const CTndVariant* Find(const char* key) const { return MemberPointer(members, key); }
  int64_t Number(const char* key, bool* present = nullptr) const {
    const CTndVariant* value = Find(key);
    if (present != nullptr) *present = value != nullptr;
    int64_t number = 0;
    return TndRecord::ReadNumber(value, number) == TndRecord::ENumberRead::FOUND ? number : 0;
  }
  TTndString<char> Text(const char* key, bool* present = nullptr) const {
    const CTndVariant* value = Find(key);
    if (present != nullptr) *present = value != nullptr;
    return value == nullptr ? TTndString<char>() : TndRecord::Text(*value);
  }
  bool Flag(const char* key) const {
    const CTndVariant* value = Find(key);
    return value != nullptr && value->ToBool();
  }
  bool NonEmptyArray(const char* key) const {
    const CTndVariant* value = Find(key);
    return value != nullptr && !Elements(*value).empty();
  }
};

std::string Folded(const TTndString<char>& text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

void ReadFlags(const SReader& reader, STndTournamentListing& listing) {
  const TTndString<char> status = reader.Text("tournamentStatus");
  listing.ended = status == "ENDED";
  listing.onBreak = status == "ON_BREAK";
  listing.listable = !reader.Flag("removed") && reader.Text("tournamentType") == "MTT" &&
                     !reader.Text("tname").empty() && status != "CANCELLED";
  listing.countryLimited = reader.NonEmptyArray("eligibleCountries");
  listing.brandLimited = reader.NonEmptyArray("eligibleBrands");
  listing.registered = reader.Find("__registered") != nullptr;
  listing.eliminated = reader.Flag("__eliminated");
  listing.tagPinned = reader.Find("__tagPinned") != nullptr;
  const CTndVariant* running = reader.Find("running");
  listing.hasRunning = running != nullptr;
  listing.running = running != nullptr && running->ToBool();
  const CTndVariant* entryAllowed = reader.Find("entryAllowed");
  listing.entryClosed = entryAllowed != nullptr && !entryAllowed->ToBool();
  const CTndVariant* rebuyRules = reader.Find("rebuyRules");
  listing.hasAddon = rebuyRules != nullptr && rebuyRules->HasKey("addon");
}

void ReadNumbers(const SReader& reader, STndTournamentListing& listing) {
  listing.trid = static_cast<uint64_t>(reader.Number("trid", &listing.hasTrid));
  if (const CTndVariant* trid = reader.Find("trid")) listing.rowId = trid->ToUInt64();
  listing.time = reader.Number("time", &listing.hasTime);
  listing.registrationOpens = reader.Number("registrationOpens", &listing.hasRegistrationOpens);
  listing.registrationCloses = reader.Number("registrationCloses", &listing.hasRegistrationCloses);
  listing.buyIn = reader.Number("buyIn", &listing.hasBuyIn);
  bool hasPrizePool = false;
  const int64_t prizePool = reader.Number("prizePool", &hasPrizePool);
  listing.prizePoolWithBounties = hasPrizePool ? prizePool + reader.Number("totalBountyPrizes") : 0;
  listing.templateId = reader.Number("templateId", &listing.hasTemplateId);
  listing.players = static_cast<int32_t>(reader.Number("count"));
  listing.durationSeconds = static_cast<int32_t>(reader.Number("durationEstimateSeconds"));
  listing.seats = static_cast<int32_t>(reader.Number("seats", &listing.hasSeats));
}

void ReadTexts(const SReader& reader, STndTournamentListing& listing) {
  listing.foldedName = Folded(reader.Text("tname", &listing.hasName));
  listing.game = reader.Text("game", &listing.hasGame);
  const CTndVariant* target = reader.Find("targetTournament");
  listing.hasTargetTournament = target != nullptr;
  if (target != nullptr) listing.targetTournament = target->ToString();
  const CTndVariant* tags = reader.Find("tournamentTags");
  listing.hasTags = tags != nullptr;
  if (tags == nullptr) return;
  for (const TndVariantPtr& element : Elements(*tags)) {
    if (element != nullptr && element->GetType() == CTndVariant::TYPE_STRING)
      listing.tags.push_back(element->GetStringRef());
    else
      listing.nonTextTag = true;
  }
  listing.tagPrivate = listing.HasTag("private");
}

}  // namespace

CTndTournamentRecord::CTndTournamentRecord(const CTndVariant& members)
    : m_listing(ListingOf(members)), m_packed(members) {}

CTndTournamentRecord::~CTndTournamentRecord() { delete m_members.load(std::memory_order_acquire); }

const CTndVariant& CTndTournamentRecord::Members() const {
  if (CTndVariant* members = m_members.load(std::memory_order_acquire)) return *members;
  auto unpacked = std::make_unique<CTndVariant>(m_packed.Unpack());
  CTndVariant* expected = nullptr;
  // Two readers may unpack at once: the first to publish wins.
  if (m_members.compare_exchange_strong(expected, unpacked.get(), std::memory_order_acq_rel))
    return *unpacked.release();
  return *expected;
}

STndTournamentListing CTndTournamentRecord::ListingOf(const CTndVariant& members) {
  STndTournamentListing listing;
  if (!TndRecord::IsMap(members)) return listing;
  const SReader reader{members};
  ReadFlags(reader, listing);
  ReadNumbers(reader, listing);
  ReadTexts(reader, listing);
  return listing;
}

}  // namespace tndpokerlib

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/string.h"

namespace tndpokerlib {

// The members of a tournament record that lists query, filter and sort by,
// read once when the record is published: walking thousands of records'
// maps for each rebuild costs more in cache misses than the work itself.
// Numbers read as the lists read them (text by its decimal digits, a missing
// member 0). The sorts and the filters read the first 64 bytes (one line
// of the processor's cache) of every record and the next 64 for the name:
// the records lie far apart in memory, so each line read is a wait.
struct alignas(64) STndTournamentListing {
  int64_t time = 0;
  int64_t registrationCloses = 0;
  int64_t buyIn = 0;
  uint64_t trid = 0;
  // "prizePool" with "totalBountyPrizes"; 0 without a prize pool.
  int64_t prizePoolWithBounties = 0;
  int32_t players = 0;
  int32_t durationSeconds = 0;
  int32_t seats = 0;
  bool ended = false;
  bool hasTime = false;
  bool hasRunning = false;
  bool running = false;
  bool onBreak = false;
  // "entryAllowed" present and false.
  bool entryClosed = false;
  // "private" among the tags.
  bool tagPrivate = false;
  bool hasBuyIn = false;
  bool hasSeats = false;
  bool hasName = false;
  bool hasTrid = false;
  bool hasTags = false;

  int64_t registrationOpens = 0;
  int64_t templateId = 0;
  // Not removed, a named "MTT" and not cancelled.
  bool listable = false;
  // A non-empty "eligibleCountries" or "eligibleBrands": the record decides.
  bool countryLimited = false;
  bool brandLimited = false;
  bool registered = false;
  bool eliminated = false;
  bool tagPinned = false;
  bool hasRegistrationOpens = false;
  bool hasRegistrationCloses = false;
  bool hasGame = false;
  bool hasTargetTournament = false;
  bool hasTemplateId = false;
  bool hasAddon = false;
  // An element of "tournamentTags" that is no text (not in `tags`).
  bool nonTextTag = false;
  // "tname" with ASCII letters lowered.
  std::string foldedName;
  TTndString<char> game;
  TTndString<char> targetTournament;
  // The text elements of "tournamentTags".
  std::vector<TTndString<char>> tags;
  // "trid" as the lists hand it out (its unsigned reading, 0 without).
  uint64_t rowId = 0;

  bool HasTag(const char* tag) const;
};

// Ask for the first line of the listing, or the second (the name and the
// game's flag), ahead of a walk over thousands of records, so that the walk
// does not wait for each record in turn.
inline void TndPrefetchListingHead(const STndTournamentListing& listing) { __builtin_prefetch(&listing); }
inline void TndPrefetchListingName(const STndTournamentListing& listing) {
  __builtin_prefetch(reinterpret_cast<const char*>(&listing) + 64);
}

}  // namespace tndpokerlib

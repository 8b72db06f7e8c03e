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
// member 0).
struct STndTournamentListing {
  uint64_t trid = 0;
  int64_t time = 0;
  int64_t registrationOpens = 0;
  int64_t registrationCloses = 0;
  int64_t buyIn = 0;
  // "prizePool" with "totalBountyPrizes"; 0 without a prize pool.
  int64_t prizePoolWithBounties = 0;
  int64_t templateId = 0;
  int32_t players = 0;
  int32_t durationSeconds = 0;
  int32_t seats = 0;
  // Not removed, a named "MTT" and not cancelled.
  bool listable = false;
  // A non-empty "eligibleCountries" or "eligibleBrands": the record decides.
  bool countryLimited = false;
  bool brandLimited = false;
  bool registered = false;
  bool eliminated = false;
  bool tagPinned = false;
  bool ended = false;
  bool hasTrid = false;
  bool hasTime = false;
  bool hasRegistrationOpens = false;
  bool hasRegistrationCloses = false;
  bool hasBuyIn = false;
  bool hasSeats = false;
  bool hasGame = false;
  bool hasName = false;
  bool hasTags = false;
  bool hasTargetTournament = false;
  bool hasTemplateId = false;
  bool hasAddon = false;
  bool hasRunning = false;
  bool running = false;
  bool onBreak = false;
  // "entryAllowed" present and false.
  bool entryClosed = false;
  // "tname" with ASCII letters lowered.
  std::string foldedName;
  TTndString<char> game;
  TTndString<char> targetTournament;
  // The text elements of "tournamentTags".
  std::vector<TTndString<char>> tags;

  bool HasTag(const char* tag) const;
};

}  // namespace tndpokerlib

#pragma once

#include <cstdint>

namespace libvint {
class CDisplayObjectsCreator;
class CLangLocalizer;
}  // namespace libvint

namespace tndpokerlib {
class CTndPokerCurrencyFormatter;
class CTndPokerSoundsManager;
class ITndNetMessagePoster;
class ITndPokerDBGameLabDataTable;
}  // namespace tndpokerlib

class CTndVariant;

// What the game-lab pages and tiles use of the client: the game-lab table,
// the poker sounds, the currency formatter, the localizer, the display-object
// creator (null: the engine's) and the replayer switch of the application
// configuration, and where posts to every window go. Every member may be null; the users skip what is missing.
// Not owned; found once, when a page or tile is made.
struct SGameLabPageServices {
  tndpokerlib::ITndPokerDBGameLabDataTable* table = nullptr;
  tndpokerlib::CTndPokerSoundsManager* sounds = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* formatter = nullptr;
  libvint::CLangLocalizer* localizer = nullptr;
  libvint::CDisplayObjectsCreator* creator = nullptr;
  // Where posts to every window go; null: the engine's.
  tndpokerlib::ITndNetMessagePoster* poster = nullptr;
  bool replayerSerializedData = false;

  // Posts to every window through the poster, else through the engine.
  void PostToAllWindows(uint32_t id, const CTndVariant& data) const;

  // The process's service container's: its data store's game-lab and
  // configuration tables, its sounds manager and formatter, and the
  // engine's default localizer.
  static SGameLabPageServices FromContainer();
};

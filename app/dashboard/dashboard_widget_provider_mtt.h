#pragma once

#include <cstdint>
#include <vector>

#include "app/dashboard/dashboard_widget_provider_base.h"
#include "foundation/string.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"

inline constexpr const char* kDashboardWidgetProviderMTTInterfaceId = "1dce08f0-9c7b-4afa-b79f-0e4fe764af8c";

// One tournament of the tournaments widget.
struct SDashboardTournamentEntry {
  uint64_t trid = 0;
  uint64_t time = 0;
  TTndString<char> name;
  int64_t buyIn = 0;
};

// What the tournaments widget reads.
class IDashboardWidgetProviderMTT {
 public:
  virtual ~IDashboardWidgetProviderMTT() = default;
  // False when there is no entry.
  virtual bool GetTournaments(std::vector<SDashboardTournamentEntry>& out) = 0;
  virtual const CTndVariant& GetTags() = 0;
};

// The day's coming tournaments of the configured tags, earliest first,
// those in late registration included; the next day that has some when none
// is left today (unless limited to weekdays). Owned by the helper service;
// main window's message thread.
class CDashboardWidgetProviderMTT : public CDashboardWidgetProviderBase, public IDashboardWidgetProviderMTT {
 public:
  explicit CDashboardWidgetProviderMTT(STndDashboardContext context);

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void OnDashboardViewShown() override;
  bool IsReady() override { return !m_waitingForData && IsVisible(); }
  bool IsVisible() override { return IsActive() && !m_tournaments.empty(); }
  void OnWidgetShown() override;
  void OnWidgetHidden() override { m_widgetShown = false; }
  bool GetTournaments(std::vector<SDashboardTournamentEntry>& out) override;
  const CTndVariant& GetTags() override { return m_tags; }

  void Refresh();

 protected:
  bool LoadSpecificConfig(const CTndVariant& entry) override;
  bool OnStart() override;
  void OnStop() override;

 private:
  std::vector<SDashboardTournamentEntry> Collect(const std::vector<tndpokerlib::TndTournamentRecordPtr>& list) const;

  std::vector<int32_t> m_activeOnWeekDays;
  CTndVariant m_tags;
  CTndVariant m_tagsFilter;
  bool m_widgetShown = false;
  std::vector<SDashboardTournamentEntry> m_tournaments;
  tndpokerlib::ITndPokerDBTournamentsDataTable* m_tournamentsTable = nullptr;
  bool m_waitingForData = true;
};

#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "app/dashboard/dashboard_widget_provider_by_not_existed_settings_keys.h"
#include "foundation/string.h"

namespace tndpokerlib {
class IPromotionsHelperService;
class ITndPokerDBLoyaltyFrTable;
}  // namespace tndpokerlib

inline constexpr const char* kDashboardWidgetProviderLoyaltyInterfaceId = "82bb101c-66a8-40bb-95a3-e0d5a86186a1";

// One prize step of the current loyalty level.
struct SDashboardLoyaltyStep {
  int64_t points = 0;
  int32_t prizeValue = 0;
  TTndString<char> prizeText;
  // The step's place within the level, 0..1.
  float fraction = 0;
};

// Every value of the loyalty widget, read together.
struct SDashboardLoyaltySnapshot {
  int32_t level = 0;
  int32_t nextLevel = 0;
  float levelProgress = 0;
  float pointMultiplier = 0;
  float nextLevelPointMultiplier = 0;
  int64_t levelStartPoints = 0;
  int64_t nextLevelPoints = 0;
  int64_t points = 0;
  int64_t pointsToNextStep = 0;
  TTndString<char> currentStepPrizes;
  std::vector<SDashboardLoyaltyStep> steps;
};

// What the loyalty and game-lab widgets read. Each single getter locks once;
// GetSnapshot copies every value under one lock, so the controls never mix
// two updates.
class IDashboardWidgetProviderLoyalty {
 public:
  virtual ~IDashboardWidgetProviderLoyalty() = default;
  virtual int32_t GetLevel() = 0;
  virtual float GetPointMultiplier() = 0;
  virtual int64_t GetLevelStartPoints() = 0;
  virtual int32_t GetNextLevel() = 0;
  virtual float GetNextLevelPointMultiplier() = 0;
  virtual int64_t GetNextLevelPoints() = 0;
  virtual float GetLevelProgress() = 0;
  virtual int64_t GetPoints() = 0;
  virtual bool GetCurrentStep(int64_t& pointsToNextStep, TTndString<char>& prizes) = 0;
  virtual bool GetSteps(std::vector<SDashboardLoyaltyStep>& out) = 0;
  virtual SDashboardLoyaltySnapshot GetSnapshot() = 0;
};

// The loyalty widget's model: the player's level, points and prize steps
// from the loyalty table, hidden while the "newloyalty" opt-in is not given.
// Owned by the helper service; updated on the main window's message thread,
// read by the widget control under its own lock.
class CDashboardWidgetProviderLoyalty : public CDashboardWidgetProviderByNotExistedSettingsKeys,
                                        public IDashboardWidgetProviderLoyalty {
 public:
  explicit CDashboardWidgetProviderLoyalty(STndDashboardContext context);

  bool QueryInterface(const char* interfaceId, void** out) override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool IsReady() override;
  bool IsVisible() override;

  int32_t GetLevel() override;
  float GetPointMultiplier() override;
  int64_t GetLevelStartPoints() override;
  int32_t GetNextLevel() override;
  float GetNextLevelPointMultiplier() override;
  int64_t GetNextLevelPoints() override;
  float GetLevelProgress() override;
  int64_t GetPoints() override;
  bool GetCurrentStep(int64_t& pointsToNextStep, TTndString<char>& prizes) override;
  bool GetSteps(std::vector<SDashboardLoyaltyStep>& out) override;
  SDashboardLoyaltySnapshot GetSnapshot() override;

  // Recomputes the values from the loyalty table.
  void UpdateLoyaltyData();
  // Recomputes the values from a level and a loyalty record.
  void UpdateLoyaltyData(int32_t level, const CTndVariant& record);
  // 0 unless the loyalty opt-in blocks the widget.
  virtual int32_t GetOptInBlock();

 protected:
  bool OnStart() override;
  void OnStop() override;

 private:
  std::mutex m_dataMutex;
  SDashboardLoyaltySnapshot m_data;
  tndpokerlib::ITndPokerDBLoyaltyFrTable* m_loyaltyTable = nullptr;
  tndpokerlib::IPromotionsHelperService* m_promotionsHub = nullptr;
};

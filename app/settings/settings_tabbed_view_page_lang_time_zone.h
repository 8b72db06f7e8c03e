#pragma once

#include <memory>
#include <vector>

#include "app/settings/settings_tabbed_view_page_base.h"
#include "app/settings/settings_tabbed_view_page_lang_time_zone_data_provider.h"

namespace libvint {
class CListView;
}

// The language and time-zone page of the settings popup: two lists, the
// languages of the client ("appSupportedLanguagesList" of the
// configuration, else of the definition) and the time zones of the
// definition, each narrowed by the login's jurisdiction ("includes" or
// "excludes" per jurisdiction) and with the stored choice marked. Zones
// read "(UTC+01:00) label" at the server's time, daylight saving included.
// A pick stores "language", or the zone with its offset and abbreviation in
// one change. Owned (shared) by the settings popup; every call comes on the
// popup's window message thread with the stage locked.
class CSettingsTabbedViewPageLangTimeZone : public CSettingsTabbedViewPageBase {
 public:
  struct __SLangTimeZonePageDisplayObjectsSet__ : __SDisplayObjectsSet__ {
    std::shared_ptr<libvint::CListView> languageListView;
    std::shared_ptr<libvint::CListView> timeZoneListView;
  };

  CSettingsTabbedViewPageLangTimeZone() = default;
  CSettingsTabbedViewPageLangTimeZone(tndpokerlib::ITndCommonDBUserSettingsTable* userSettings,
                                      tndpokerlib::ITndCommonDBUserSettingsTable* localSettings);
  ~CSettingsTabbedViewPageLangTimeZone() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  // False when consumed: a click on a row of either list.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  const std::vector<SLabelledListRow>& GetLanguageRows() const { return m_languageRows; }
  const std::vector<SLabelledListRow>& GetTimeZoneRows() const { return m_timeZoneRows; }
  CSettingsTabbedViewPageLangTimeZoneDataProvider* GetLanguageProvider() const { return m_languageProvider.get(); }
  CSettingsTabbedViewPageLangTimeZoneDataProvider* GetTimeZoneProvider() const { return m_timeZoneProvider.get(); }

  // "(UTC+hh:mm) label" of the zone at the instant (UTC seconds); +00:00 for
  // a zone the time-zone database does not know.
  static TTndString<char> TimeZoneLabel(const TTndString<char>& zone, const TTndString<char>& label, uint64_t instant);

 protected:
  void FindDisplayObjects(libvint::IStage* stage, __SDisplayObjectsSet__& set) override;
  std::unique_ptr<__SDisplayObjectsSet__> CreateDisplayObjectsSet() override;
  void PrepareShow() override;
  void RefreshFromSettings() override;

 private:
  struct SList {
    std::shared_ptr<CSettingsTabbedViewPageLangTimeZoneDataProvider> provider;
    std::vector<std::shared_ptr<CTndVariant>>* source;
    std::vector<SLabelledListRow>* rows;
    const CTndVariant* byJurisdiction;
    const char* key;
    TTndString<char>* current;
    bool zones;
  };

  __SLangTimeZonePageDisplayObjectsSet__* Set();
  SList Languages();
  SList TimeZones();
  std::shared_ptr<libvint::CListView> ListViewOf(const SList& list);
  void BuildRows(const SList& list);
  void Attach(const SList& list, bool select);
  void Detach();
  void Mark(const SList& list);
  bool OnRowClicked(const SList& list, const CTndVariant& data);
  TTndString<char> Stored(const char* key) const;

  std::shared_ptr<CSettingsTabbedViewPageLangTimeZoneDataProvider> m_languageProvider;
  std::shared_ptr<CSettingsTabbedViewPageLangTimeZoneDataProvider> m_timeZoneProvider;
  std::vector<std::shared_ptr<CTndVariant>> m_languages;
  std::vector<SLabelledListRow> m_languageRows;
  TTndString<char> m_currentLanguage;
  TTndString<char> m_currentJurisdiction;
  CTndVariant m_languagesByJurisdiction;
  CTndVariant m_timeZonesByJurisdiction;
  std::vector<std::shared_ptr<CTndVariant>> m_timeZones;
  std::vector<SLabelledListRow> m_timeZoneRows;
  TTndString<char> m_currentTimeZone;
};

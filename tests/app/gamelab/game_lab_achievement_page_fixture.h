#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/app/gamelab/game_lab_fixture.h"
#include "tndpokerlib/poker_message_ids.h"

namespace gamelabtest {

// One achievement page of the asset set's game lab, made by a fresh host
// from the definitions (a case may change the page's configuration first)
// and filled from "labgetdata" bodies through the game-lab table.
class CGameLabAchievementPageTest : public CGameLabScreenTest {
 protected:
  void SetUp() override {
    CGameLabScreenTest::SetUp();
    if (HasFatalFailure()) return;
    m_lab.SetLoyaltyLevel(7);
  }
  CTndVariant& Configuration(int32_t level) {
    return *m_definitions.GetOrAdd(
        TTndString<char>::Format("gameLabAchievementsLevel%dPageConfiguration", level).c_str());
  }
  void Configure(int32_t level, const char* key, const std::string& json) {
    Configuration(level).SetKey(key, ParseJson(json));
  }
  // Opens the achievements on the page of the level, made afresh.
  void Open(int32_t level) { OpenPage(2, "achievements", level); }
  // Opens the section on its page of the level (the page at level - 1),
  // whose data comes under the category.
  void OpenPage(int32_t type, const char* category, int32_t level) {
    NewHost();
    m_level = level;
    m_category = category;
    m_host->OpenSection(type, 0, level - 1);
    Step(0);
    m_page = m_host->GetSectionPage(type, 0, level - 1);
    ASSERT_NE(m_page, nullptr);
    ASSERT_TRUE(m_page->IsShown());
  }
  void Refresh(const std::string& data) {
    m_lab.SetData(m_category, m_level, data);
    m_host->Forward(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED);
    Step(0);
  }
  // The object at a path under the page's content root.
  libvint::CDisplayObject* Content(const std::string& path) {
    return At(m_page->GetPageObject(), ("6/0/" + path).c_str());
  }
  std::string ContentText(const std::string& path) { return Text(Content(path)); }
  libvint::SRect Bounds(const std::string& path) {
    libvint::SRect bounds;
    Content(path)->GetBounds(nullptr, bounds);
    return bounds;
  }

  int32_t m_level = 0;
  std::string m_category;
  CGameLabSectionPageBase* m_page = nullptr;
};

}  // namespace gamelabtest

#pragma once
// A main window of its own for each test, on the test program's application.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/UMain.h"
#include "base/text_compare.h"
#include "platform/family.h"
#include "platform/mapped_file.h"
#include "platform/process.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {

using app::TfmProcess;
using ui::TListItem;

class MainWindow : public testing::Test {
 protected:
  void SetUp() override {
    TestApplication();
    fm = ui::CreateUnique<TfmProcess>(&TestApplication());
  }
  void TearDown() override {
    fm.reset();
    platform::ForcePlatformFamily(platform::Family::NT);
    for (auto call : {platform::ForcedCall::TerminateProcess, platform::ForcedCall::SetPriorityClass})
      platform::ForceCallFailure(call, 0);
    platform::MappedFile::ForceOpenFailure(0);
  }

  TListItem* RowOf(DWORD pid) const {
    for (int i = 0; i < fm->LV->Count(); ++i)
      if (fm->RowProcessId(fm->LV->Item(i)) == pid) return fm->LV->Item(i);
    return nullptr;
  }
  std::vector<std::string> Column(int key) const {
    std::vector<std::string> out;
    for (int i = 0; i < fm->LV->Count(); ++i) {
      TListItem* it = fm->LV->Item(i);
      out.push_back(key < 0 ? it->Caption() : it->SubItem(key));
    }
    return out;
  }
  void ExpectProcessButtons(bool enabled) const {
    for (ui::TButton* b : {fm->btKill, static_cast<ui::TButton*>(fm->bibNew), fm->btExrract, fm->btDumpMem,
                           fm->btProcInfo, fm->btWindows})
      EXPECT_EQ(b->Enabled(), enabled) << b->Name();
    EXPECT_TRUE(fm->btFileInfo->Enabled());
  }

  std::unique_ptr<TfmProcess> fm;
};

inline bool SamePath(const std::string& a, const std::string& b) { return CompareTextAscii(a, b) == 0; }

}  // namespace ts::test

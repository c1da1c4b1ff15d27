#pragma once
// A row of the viewer's watch list as a test sees it: its texts as the window
// holds them (bytes, NULs included), the texts and check box as the list
// control shows them (asked of the control, which asks the window's rows as
// it draws), its changes made where the window makes them.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "memory/UDump.h"

namespace ts::test {

class WatchRow {
 public:
  WatchRow(memory::TfmDumpMem& fm, int index) : fm_(fm), index_(index) {}

  std::string Text(int column) const { return fm_.FWatch.Entry(Row()).Text(column); }
  // The cell as the control gives it: up to the first NUL.
  std::string Shown(int column) const {
    char buffer[4096] = {};
    LVITEMA it{};
    it.iSubItem = column;
    it.pszText = buffer;
    it.cchTextMax = sizeof buffer;
    const LRESULT n = ::SendMessageA(fm_.LV->Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(index_),
                                     reinterpret_cast<LPARAM>(&it));
    return std::string(buffer, static_cast<size_t>(n));
  }
  std::string Caption() const { return Text(0); }
  std::string SubItem(int i) const { return Text(i + 1); }
  bool Checked() const {
    const LRESULT state = ::SendMessageA(fm_.LV->Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(index_),
                                         LVIS_STATEIMAGEMASK);
    return (static_cast<UINT>(state) & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
  }
  bool Selected() const { return fm_.LV->IndexSelected(index_); }

  void SetSelected(bool v) { fm_.LV->SetIndexSelected(index_, v); }
  void SetChecked(bool v) {
    fm_.FWatch.SetChecked(Row(), v);
    fm_.ShowWatchRows();
  }
  void SetCaption(const std::string& text) { Put(0, text); }
  void SetSubItem(int i, const std::string& text) { Put(i + 1, text); }

 private:
  size_t Row() const { return static_cast<size_t>(index_); }
  void Put(int column, const std::string& text) {
    WatchFileRow texts = fm_.FWatch.Entry(Row()).Texts();
    std::string* cells[] = {&texts.address, &texts.type, &texts.old_value, &texts.new_value, &texts.hint};
    *cells[column] = text;
    fm_.FWatch.Change(Row(), texts);
    fm_.ShowWatchRows();
  }

  memory::TfmDumpMem& fm_;
  int index_;
};

}  // namespace ts::test

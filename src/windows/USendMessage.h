#pragma once
// The dialog that collects a window handle, a message number and its two
// parameters, in HEX or DEC notation; the thread windows send the message.
#include <array>
#include <cstdint>

#include "ui/edits.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace ts::windows {

class TfmSendMes : public ui::TForm {
  TS_CLASS_INFO()
 public:
  explicit TfmSendMes(ui::TComponent* owner);

  ui::TLabel* lbHWND;
  ui::TEdit* edHWND;
  ui::TLabel* lbMessage;
  ui::TEdit* edMessage;
  ui::TButton* btMess;
  ui::TLabel* lbwParam;
  ui::TEdit* edwParam;
  ui::TLabel* lblParam;
  ui::TEdit* edlParam;
  ui::TRadioButton* rbHex;
  ui::TRadioButton* rbDec;
  ui::TButton* btSend;
  ui::TBitBtn* btCancel;

  void FormCreate(ui::TObject* sender);
  void rbHexClick(ui::TObject* sender);
  void btMessClick(ui::TObject* sender);
  void btSendClick(ui::TObject* sender);
  void HexKeyPress(ui::TObject* sender, char& key);
  void DecKeyPress(ui::TObject* sender, char& key);

  // The four fields read in the dialog's notation, each a signed 32-bit
  // number (after OK every field holds text).
  struct Values {
    int32_t window, message, wParam, lParam;
  };
  Values Read() const;

 private:
  void UseFilters(bool hex);
  // handle, message, wParam, lParam, with their labels
  std::array<ui::TEdit*, 4> fields_{};
  std::array<ui::TLabel*, 4> labels_{};
  bool hex_ = true;
};

// The one send dialog of the program, made at start-up.
extern TfmSendMes* fmSendMes;

}  // namespace ts::windows

#pragma once
// Answers the questions the program asks a person, from a script the test
// writes; a question the script did not expect fails the test.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs.h"
#include "ui/forms.h"

namespace ts::test {

struct AskedBox {
  std::string text, caption;
  unsigned flags;
};

class ScriptedResponder : public ui::TResponder {
 public:
  using BoxAnswer = std::function<int(const AskedBox&)>;
  using DialogAnswer = std::function<bool(ui::TCommonDialog&)>;
  using ModalScript = std::function<void(ui::TForm&)>;

  ScriptedResponder();   // installs itself in the application
  ~ScriptedResponder() override;  // uninstalls; unused answers fail the test

  void ExpectMessageBox(BoxAnswer answer);
  // Accepts the next message box with the given result, recording it.
  void ExpectMessageBox(int result = IDOK);
  void ExpectDialog(DialogAnswer answer);
  void ExpectModal(ModalScript script);

  // Every message box asked so far.
  const std::vector<AskedBox>& Boxes() const { return boxes_; }

  int MessageBox(const std::string& text, const std::string& caption, UINT flags) override;
  bool ExecuteDialog(ui::TCommonDialog& dialog) override;
  void ModalShown(ui::TForm& form) override;

 private:
  std::deque<BoxAnswer> box_answers_;
  std::deque<DialogAnswer> dialog_answers_;
  std::deque<ModalScript> modal_scripts_;
  std::vector<AskedBox> boxes_;
  ui::TResponder* previous_;
};

// The application object of a test program, created once.
ui::TApplication& TestApplication();

}  // namespace ts::test

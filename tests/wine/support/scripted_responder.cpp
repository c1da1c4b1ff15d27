#include "wine/support/scripted_responder.h"

#include <gtest/gtest.h>

#include "platform/system_code_page.h"
#include "platform/family.h"

namespace ts::test {

ScriptedResponder::ScriptedResponder() : previous_(TestApplication().Responder()) {
  TestApplication().SetResponder(this);
}

ScriptedResponder::~ScriptedResponder() {
  TestApplication().SetResponder(previous_);
  EXPECT_TRUE(box_answers_.empty()) << box_answers_.size() << " expected message box(es) never asked";
  EXPECT_TRUE(dialog_answers_.empty()) << dialog_answers_.size() << " expected dialog(s) never shown";
  EXPECT_TRUE(modal_scripts_.empty()) << modal_scripts_.size() << " expected modal window(s) never shown";
}

void ScriptedResponder::ExpectMessageBox(BoxAnswer answer) { box_answers_.push_back(std::move(answer)); }

void ScriptedResponder::ExpectMessageBox(int result) {
  box_answers_.push_back([result](const AskedBox&) { return result; });
}

void ScriptedResponder::ExpectDialog(DialogAnswer answer) { dialog_answers_.push_back(std::move(answer)); }

void ScriptedResponder::ExpectModal(ModalScript script) { modal_scripts_.push_back(std::move(script)); }

int ScriptedResponder::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
  boxes_.push_back({text, caption, flags});
  if (box_answers_.empty()) {
    ADD_FAILURE() << "unexpected message box \"" << caption << "\": " << text;
    return IDCANCEL;
  }
  BoxAnswer answer = std::move(box_answers_.front());
  box_answers_.pop_front();
  return answer(boxes_.back());
}

bool ScriptedResponder::ExecuteDialog(ui::TCommonDialog& dialog) {
  if (dialog_answers_.empty()) {
    ADD_FAILURE() << "unexpected dialog " << dialog.ClassName() << " " << dialog.Name();
    return false;
  }
  DialogAnswer answer = std::move(dialog_answers_.front());
  dialog_answers_.pop_front();
  return answer(dialog);
}

void ScriptedResponder::ModalShown(ui::TForm& form) {
  if (modal_scripts_.empty()) {
    ADD_FAILURE() << "unexpected modal window " << form.ClassName() << " \"" << form.Caption() << "\"";
    form.SetModalResult(ui::mrCancel);
    return;
  }
  ModalScript script = std::move(modal_scripts_.front());
  modal_scripts_.pop_front();
  script(form);
}

ui::TApplication& TestApplication() {
  static ui::TApplication* app = [] {
    // As the program starts: texts in the system's ANSI code page.
    platform::InitPlatformFamily();
    platform::InstallSystemCodePage();
    auto* a = new ui::TApplication();
    a->Initialize();
    a->SetTitle("Taskscope");
    return a;
  }();
  return *app;
}

}  // namespace ts::test

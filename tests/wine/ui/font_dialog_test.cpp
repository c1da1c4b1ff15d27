// The font dialog: through the application's responder as the program's
// tests answer it, and through the system's dialog itself.
#include <gtest/gtest.h>

#include <string>

#include "ui/dialogs.h"
#include "ui/forms.h"
#include "wine/support/scripted_responder.h"

namespace ts::test {
namespace {

using namespace ts::ui;

struct FontState {
  std::string name;
  int size, style;
  TColor color;
  bool operator==(const FontState&) const = default;
};

FontState StateOf(TFont& f) { return {f.Name(), f.Size(), f.StyleBits(), f.Color()}; }

void PrintTo(const FontState& s, std::ostream* out) {
  *out << s.name << " " << s.size << "pt style " << s.style << " colour " << std::hex << s.color;
}

TEST(FontDialog, TheResponderAnswersWithTheChosenFont) {
  TFontDialog dialog(nullptr);
  dialog.Font().SetName("Arial");
  dialog.Font().SetSize(10);
  ScriptedResponder responder;
  responder.ExpectDialog([](TCommonDialog& d) {
    auto* fd = As<TFontDialog>(&d);
    EXPECT_NE(fd, nullptr);
    if (!fd) return false;
    // The dialog starts from the font it was given.
    EXPECT_EQ(fd->Font().Name(), "Arial");
    EXPECT_EQ(fd->Font().Size(), 10);
    fd->Font().SetName("Courier New");
    fd->Font().SetSize(12);
    fd->Font().SetStyleBits(fsBold);
    return true;
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(StateOf(dialog.Font()), (FontState{"Courier New", 12, fsBold, clWindowText}));
  responder.ExpectDialog([](TCommonDialog&) { return false; });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Font().Name(), "Courier New");
  const TPropInfo* font = dialog.ClassType().FindProperty("Font");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->get(dialog).object, &dialog.Font());
}

// Presses a button of the next dialog box the thread activates.
class DialogPresser {
 public:
  explicit DialogPresser(int button) {
    button_ = button;
    hook_ = SetWindowsHookExA(WH_CBT, Proc, nullptr, GetCurrentThreadId());
  }
  ~DialogPresser() { UnhookWindowsHookEx(hook_); }
  static inline int pressed = 0;

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_ACTIVATE) {
      char cls[16] = {};
      GetClassNameA(reinterpret_cast<HWND>(wp), cls, sizeof cls);
      if (std::string(cls) == "#32770") {
        PostMessageA(reinterpret_cast<HWND>(wp), WM_COMMAND, static_cast<WPARAM>(button_), 0);
        ++pressed;
      }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static inline int button_ = 0;
  HHOOK hook_;
};

int CALLBACK KeepLastTrueType(const LOGFONTA* f, const TEXTMETRICA*, DWORD type, LPARAM p) {
  auto* out = reinterpret_cast<std::string*>(p);
  if ((type & TRUETYPE_FONTTYPE) && f->lfFaceName[0] != '@' && *out < f->lfFaceName) *out = f->lfFaceName;
  return 1;
}

std::string LastTrueTypeFamily() {
  std::string last;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  const HDC dc = GetDC(nullptr);
  EnumFontFamiliesExA(dc, &lf, KeepLastTrueType, reinterpret_cast<LPARAM>(&last), 0);
  ReleaseDC(nullptr, dc);
  return last;
}

// The system's dialog shows the font it is given and hands it back on OK:
// size, styles and colour survive the way through the dialog's records.
TEST(FontDialog, TheSystemsDialogStartsFromTheFontAndKeepsItOnOk) {
  TFontDialog dialog(nullptr);
  // A font the dialog lists, and not its first (where a name it does not
  // find lands): the last TrueType family by name.
  const std::string name = LastTrueTypeFamily();
  ASSERT_FALSE(name.empty());
  dialog.Font().SetName(name);
  struct Case {
    int size, style;
    TColor color;
  } cases[] = {{12, fsBold | fsItalic, RGB(128, 0, 0)}, {9, 0, RGB(0, 0, 0)}, {16, fsUnderline | fsStrikeOut, RGB(0, 0, 255)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    dialog.Font().SetSize(c.size);
    dialog.Font().SetStyleBits(c.style);
    dialog.Font().SetColor(c.color);
    const FontState given = StateOf(dialog.Font());
    DialogPresser::pressed = 0;
    {
      DialogPresser ok(IDOK);
      EXPECT_TRUE(dialog.Execute());
    }
    EXPECT_EQ(DialogPresser::pressed, 1);
    EXPECT_EQ(StateOf(dialog.Font()), given);
  }
  dialog.Font().SetSize(20);
  DialogPresser cancel(IDCANCEL);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Font().Size(), 20);
  EXPECT_EQ(dialog.Font().Name(), name);
}

}  // namespace
}  // namespace ts::test

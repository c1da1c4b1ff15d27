// The AVI clip plays from "tmpAvi.avi" in a folder of its own under the
// temporary folder; the file goes when the view changes and when the view
// goes, and a user's file of that name is never touched.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/system_error.h"
#include "ui/animate.h"
#include "wine/resview/resview_support.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;

bool FolderExists(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

TEST(ResourceClip, PlaysFromAFileOfItsOwnThatGoesWhenTheViewChanges) {
  const std::vector<uint8_t> clip = PlayableClip();
  // What a person keeps under that name stays as it is.
  const std::vector<uint8_t> mine = {'m', 'i', 'n', 'e'};
  const std::string inTemp = TempFolder() + "tmpAvi.avi";
  const std::string beside = platform::ProgramFolder() + "tmpAvi.avi";
  WriteWholeFile(inTemp, mine);
  WriteWholeFile(beside, mine);

  struct Change {
    const char* what;
    std::function<void(ResourceViewHost&)> act;
  };
  const Change changes[] = {
      {"another data page", [](ResourceViewHost& h) { h.view->ShowData(FixtureNode("MENU", "4").page, false); }},
      {"Hex View of the same page",
       [&](ResourceViewHost& h) { h.view->ShowData(HandPage(clip, true, "AVI", 0), true); }},
      {"a directory page", [](ResourceViewHost& h) { h.view->ShowDirectory(); }},
      {"the form closing", [](ResourceViewHost& h) { h.view.reset(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    ResourceViewHost h;
    auto* animation = h.Control<TAnimate>("aniResData");
    h.view->ShowData(HandPage(clip, true, "AVI", 0), false);
    const std::string path = h.view->ClipPath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(animation->Visible());
    EXPECT_EQ(animation->FileName(), path);
    EXPECT_EQ(path.substr(path.rfind('\\') + 1), "tmpAvi.avi");
    EXPECT_NE(path, inTemp);
    EXPECT_EQ(path.rfind(TempFolder(), 0), 0u) << path;
    EXPECT_EQ(ReadWholeFile(path), clip);
    EXPECT_TRUE(WaitFor([&] { return animation->Playing(); }, 5000));
    c.act(h);
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_FALSE(FolderExists(FolderOf(path)));
    EXPECT_TRUE(h.view == nullptr || h.view->ClipPath().empty());
  }
  EXPECT_EQ(ReadWholeFile(inTemp), mine);
  EXPECT_EQ(ReadWholeFile(beside), mine);
  DeleteFileA(inTemp.c_str());
  DeleteFileA(beside.c_str());
}

TEST(ResourceClip, TwoViewsPlayFromTwoFiles) {
  const std::vector<uint8_t> clip = PlayableClip(16, 16, 3);
  ResourceViewHost a, b;
  a.view->ShowData(HandPage(clip, true, "AVI", 0), false);
  b.view->ShowData(HandPage(clip, true, "AVI", 0), false);
  ASSERT_FALSE(a.view->ClipPath().empty());
  EXPECT_NE(a.view->ClipPath(), b.view->ClipPath());
  EXPECT_TRUE(WaitFor([&] {
    return a.Control<TAnimate>("aniResData")->Playing() && b.Control<TAnimate>("aniResData")->Playing();
  }, 5000));
  const std::string first = a.view->ClipPath();
  a.view->ShowDirectory();
  EXPECT_FALSE(platform::FileExists(first));
  EXPECT_EQ(ReadWholeFile(b.view->ClipPath()), clip);
}

// The temporary folder cannot take the clip: the system's reason, then the
// hex view.
TEST(ResourceClip, ClipThatCannotBeWrittenSaysWhyAndShowsHex) {
  char saved[MAX_PATH] = {};
  const DWORD had = GetEnvironmentVariableA("TMP", saved, sizeof saved);
  SetEnvironmentVariableA("TMP", (platform::ProgramFolder() + "no such folder").c_str());
  ResourceViewHost h;
  {
    ScriptedResponder r;
    r.ExpectMessageBox(IDOK);
    h.view->ShowData(HandPage(PlayableClip(), true, "AVI", 0), false);
    ASSERT_EQ(r.Boxes().size(), 1u);
    EXPECT_EQ(r.Boxes()[0].text, platform::SystemErrorText(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(r.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
  }
  SetEnvironmentVariableA("TMP", had ? saved : nullptr);
  EXPECT_TRUE(h.view->ClipPath().empty());
  EXPECT_FALSE(h.Control<TAnimate>("aniResData")->Visible());
  EXPECT_TRUE(h.Control<TWinControl>("sgHexView")->Visible());
}

}  // namespace
}  // namespace ts::test

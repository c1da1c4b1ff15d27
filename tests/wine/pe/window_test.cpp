// The window as a whole: opened by the main and the details windows, the
// "Open" button, files that cannot be shown, the tree's menu, and no leaks.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <variant>

#include "app/UMain.h"
#include "pe/UResourceView.h"
#include "details/UPInfoSInfo.h"
#include "platform/system_error.h"
#include "wine/pe/file_info_fixture.h"
#include "wine/support/live_handles.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using pe::TfmFileInfo;

std::string ThisProgram() {
  char buf[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, buf, MAX_PATH);
  return buf;
}

TEST_F(FileInfoWindow, OpensEmptyWithTheLayoutAndItsButtons) {
  EXPECT_EQ(fm->Caption(), "PE Information");
  EXPECT_EQ(fm->TV->Count(), 0);
  EXPECT_FALSE(fm->ntbInfo->Visible());
  EXPECT_FALSE(fm->pnTopStatus->Visible());
  EXPECT_EQ(fm->ntbInfo->PageCount(), static_cast<int>(pe::kKindCount));
  EXPECT_EQ(fm->TV->Width(), 209);
  EXPECT_TRUE(fm->TV->HotTrack());
  EXPECT_TRUE(fm->TV->ReadOnly());
  EXPECT_EQ(fm->TV->Indent(), 19);
  EXPECT_FALSE(GetWindowLongA(fm->Handle(), GWL_STYLE) & WS_MINIMIZEBOX);
  EXPECT_TRUE(GetWindowLongA(fm->Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
  EXPECT_FALSE(fm->btApply->Visible());
  EXPECT_FALSE(fm->btApply->Enabled());
  // Without a selection the tree's menu offers no Expand or Collapse.
  fm->pmTVView->DoPopup(fm->TV);
  EXPECT_TRUE(fm->miViewFindInTv->Enabled());
  EXPECT_FALSE(fm->miTVSaveNode->Enabled());
  EXPECT_FALSE(fm->miExpand->Enabled());
  EXPECT_FALSE(fm->miCollapse->Enabled());
  EXPECT_TRUE(fm->miExpandAll->Enabled());
  EXPECT_TRUE(fm->miCollapseAll->Enabled());
  // "Close" keeps to the right edge, the node's title fills the top.
  fm->LoadPeFile(PeFixturePath("exports.dll"));
  fm->SetWidth(700);
  Pump();
  EXPECT_EQ(fm->btClose->Left() + fm->btClose->Width() + 8, fm->Panel1->Width());
  RECT label, top;
  GetWindowRect(fm->lbTopStatus->Handle(), &label);
  GetWindowRect(fm->pnTopStatus->Handle(), &top);
  EXPECT_EQ(label.right - label.left, top.right - top.left);
  EXPECT_EQ(fm->lbTopStatus->Caption(), "exports.dll");
  // Every published handler is bound once a page placed both grids (Hex
  // View's once the data area has its box).
  Select(FirstOfKind(pe::kExports));
  std::vector<std::string> listed = TfmFileInfo::StaticClass().MethodNames(), bound = fm->BoundHandlers();
  if (!fm->ResourceView().HexViewBox()) std::erase(listed, std::string("chbHexViewClick"));
  std::sort(listed.begin(), listed.end());
  std::sort(bound.begin(), bound.end());
  EXPECT_EQ(bound, listed);
  // The Cancel-kind "Close" ends the modal loop.
  ScriptedResponder responder;
  responder.ExpectModal([](ui::TForm& f) { static_cast<TfmFileInfo&>(f).btClose->Click(); });
  fm->ShowModal();
  EXPECT_FALSE(fm->Visible());
}

TEST_F(FileInfoWindow, OpenChoosesAFileStartingInTheCurrentFilesFolder) {
  const std::string user = PeFixturePath("user.exe");
  const std::string exports = PeFixturePath("exports.dll");
  ScriptedResponder responder;
  responder.ExpectDialog([&](ui::TCommonDialog& d) {
    auto& od = dynamic_cast<ui::TOpenDialog&>(d);
    EXPECT_EQ(od.Filter(),
              "Exe Files (*.exe)|*.exe|Dll Files (*.dll)|*.dll|Drv Files(*.drv)|*.drv|Sys Files(*.sys)|*.sys|All "
              "Files (*.*)|*.*");
    EXPECT_EQ(od.FileName(), "");
    EXPECT_EQ(od.InitialDir(), "");
    od.SetFileName(user);
    return true;
  });
  responder.ExpectDialog([&](ui::TCommonDialog& d) {
    auto& od = dynamic_cast<ui::TOpenDialog&>(d);
    EXPECT_EQ(od.FileName(), user);
    EXPECT_EQ(od.InitialDir(), user.substr(0, user.find_last_of('\\') + 1));
    od.SetFileName(exports);
    return true;
  });
  responder.ExpectDialog([](ui::TCommonDialog&) { return false; });
  fm->btSelect->Click();
  EXPECT_EQ(fm->FileName(), user);
  EXPECT_EQ(fm->NodeOf(0)->Text(), "user.exe");
  EXPECT_TRUE(fm->ntbInfo->Visible());
  fm->btSelect->Click();
  EXPECT_EQ(fm->FileName(), exports);
  // Cancelled: the file stays.
  fm->btSelect->Click();
  EXPECT_EQ(fm->FileName(), exports);
  EXPECT_EQ(fm->NodeOf(0)->Text(), "exports.dll");
}

TEST_F(FileInfoWindow, FilesThatCannotBeShownTellWhyAndChangeNothing) {
  const std::string dir = TestDirectory() + "\\";
  const std::string empty = dir + "pe_empty.bin", text = dir + "pe_text.txt";
  std::ofstream(empty, std::ios::binary).close();
  std::ofstream(text) << "just some text, longer than a DOS header would be, and not starting with M Z";
  struct Case {
    std::string path;
    uint32_t forced;  // an opening failure forced through the seam (0: none)
    std::string message;
  };
  const Case cases[] = {
      {dir + "pe_missing.dll", 0, platform::SystemErrorText(ERROR_FILE_NOT_FOUND)},
      {empty, 0, "The file is empty."},
      {text, 0, "The file is not a PE image."},
      {PeFixturePath("exports.dll"), ERROR_SHARING_VIOLATION, platform::SystemErrorText(ERROR_SHARING_VIOLATION)},
  };
  Load("user.exe");
  Select(NodeNamed("Sections"));
  const std::vector<std::string> nodes = [&] {
    std::vector<std::string> t;
    for (int i = 0; i < fm->TV->Count(); ++i) t.push_back(fm->TV->NodeAt(i)->Text());
    return t;
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    platform::MappedFile::ForceOpenFailure(c.forced);
    ScriptedResponder responder;
    responder.ExpectMessageBox(IDOK);
    fm->LoadPeFile(c.path);
    platform::MappedFile::ForceOpenFailure(0);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, c.message);
    EXPECT_TRUE(responder.Boxes()[0].flags & MB_ICONERROR);
    EXPECT_EQ(fm->FileName(), path);
    ASSERT_EQ(fm->TV->Count(), static_cast<int>(nodes.size()));
    for (int i = 0; i < fm->TV->Count(); ++i) EXPECT_EQ(fm->TV->NodeAt(i)->Text(), nodes[static_cast<size_t>(i)]);
    EXPECT_EQ(fm->lbTopStatus->Caption(), "Sections");
    // Still usable: another node shows its page.
    Select(NodeNamed("File header"));
    EXPECT_EQ(fm->lbTopStatus->Caption(), "File header");
    ASSERT_NE(fm->FieldGrid(), nullptr);
    EXPECT_TRUE(fm->FieldGrid()->Visible());
    Select(NodeNamed("Sections"));
  }
  DeleteFileA(empty.c_str());
  DeleteFileA(text.c_str());
}

TEST_F(FileInfoWindow, ExpandAndCollapseTheSelectedNodeOrTheWholeTree) {
  Load("user.exe");
  auto expandedCount = [&] {
    int n = 0;
    for (int i = 0; i < fm->TV->Count(); ++i) n += fm->TV->NodeAt(i)->Expanded();
    return n;
  };
  int parents = 0;
  for (int i = 0; i < fm->TV->Count(); ++i) parents += fm->TV->NodeAt(i)->HasChildren();
  ASSERT_GT(parents, 3);
  auto run = [&](ui::TMenuItem* item) {
    fm->pmTVView->DoPopup(fm->TV);
    ASSERT_TRUE(item->Enabled()) << item->Caption();
    item->Click();
    Pump();
  };
  run(fm->miExpandAll);
  EXPECT_EQ(expandedCount(), parents);
  run(fm->miCollapseAll);
  EXPECT_EQ(expandedCount(), 0);
  // "Expand" on "Dos header": it and everything below it, nothing else.
  Select(NodeNamed("Dos header"));
  run(fm->miExpand);
  EXPECT_TRUE(fm->NodeOf(NodeNamed("Dos header"))->Expanded());
  EXPECT_TRUE(fm->NodeOf(NodeNamed("Nt header"))->Expanded());
  EXPECT_EQ(expandedCount(), 3);  // the file node shows its selected child
  EXPECT_FALSE(fm->NodeOf(NodeNamed("Sections"))->Expanded());
  Select(0);
  run(fm->miExpand);
  EXPECT_EQ(expandedCount(), parents);
  Select(NodeNamed("Dos header"));
  run(fm->miCollapse);
  EXPECT_FALSE(fm->NodeOf(NodeNamed("Dos header"))->Expanded());
  EXPECT_FALSE(fm->NodeOf(NodeNamed("Nt header"))->Expanded());
  EXPECT_EQ(expandedCount(), parents - 2);
}

// The mark drawn after the node's default drawing, into a white bitmap of
// the tree's size: without the focus the text rectangle is filled with the
// button face and the text starts 2 pixels in; with the focus nothing.
TEST_F(FileInfoWindow, SelectedNodeKeepsItsMarkWithoutTheFocus) {
  Load("user.exe");
  EXPECT_EQ(fm->HandlerName(&fm->TV->OnAdvancedCustomDrawItem), "TVAdvancedCustomDrawItem");
  Select(NodeNamed("Sections"));
  ui::TTreeNode* n = fm->NodeOf(NodeNamed("Sections"));
  const RECT r = n->DisplayRect();
  ASSERT_GT(r.right, r.left);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right + 4, r.bottom + 4);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, fm->TV->Font().Handle());
  auto paint = [&] {
    RECT all{0, 0, r.right + 4, r.bottom + 4};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ui::TTreeCustomDraw info{dc, n, 0, ui::cdPostPaint};
    fm->TVAdvancedCustomDrawItem(fm->TV, info);
  };
  const COLORREF face = GetSysColor(COLOR_BTNFACE), white = RGB(255, 255, 255);
  auto count = [&](int left, int top, int right, int bottom, COLORREF c) {
    int k = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) k += GetPixel(dc, x, y) == c;
    return k;
  };
  fm->btSelect->SetFocus();
  paint();
  // The rectangle's edges are face, the text is inside, nothing outside.
  EXPECT_EQ(count(r.left, r.top, r.left + 2, r.bottom, face), 2 * (r.bottom - r.top));
  EXPECT_EQ(count(r.left, r.top, r.right, r.top + 1, face), r.right - r.left);
  const int inside = (r.right - r.left) * (r.bottom - r.top);
  EXPECT_LT(count(r.left, r.top, r.right, r.bottom, face), inside) << "the text is drawn";
  EXPECT_EQ(count(0, 0, r.left, r.bottom, white), r.left * r.bottom);
  // Another node, or the tree with the focus: left alone.
  fm->TV->SetFocus();
  paint();
  EXPECT_EQ(count(r.left, r.top, r.right, r.bottom, white), inside);
  SelectObject(dc, oldFont);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// The first block of user.exe's string table (IDs 0 to 15), written out
// from the fixture's resource script: each string as its UTF-16 length and
// characters.
std::vector<uint8_t> StringBlockOne() {
  const char* const strings[16] = {"", "First string", "Second string"};
  std::vector<uint8_t> b;
  for (const char* s : strings) {
    const std::string text = s ? s : "";
    b.push_back(static_cast<uint8_t>(text.size()));
    b.push_back(0);
    for (char c : text) {
      b.push_back(static_cast<uint8_t>(c));
      b.push_back(0);
    }
  }
  return b;
}

// A resource data entry: "Hex View" shows its page again as the hex grid,
// and the tree's "Save" saves what the data bar's "Save" saves.
TEST_F(FileInfoWindow, HexViewAndTheTreesSaveOnAResourceDataEntry) {
  Load("user.exe");
  const auto& nodes = fm->PeTree().nodes;
  size_t entry = nodes.size();
  for (size_t i = 0; i < nodes.size() && entry == nodes.size(); ++i) {
    const auto* r = std::get_if<pe::ResourcePtr>(&nodes[i].data);
    if (nodes[i].kind == pe::kResource && r && *r && (*r)->Kind == 0 && !(*r)->Custom && (*r)->TypeId == 6)
      entry = i;
  }
  ASSERT_LT(entry, nodes.size()) << "a string table entry";
  Select(entry);
  ui::TCheckBox* hex = fm->ResourceView().HexViewBox();
  ASSERT_NE(hex, nullptr);
  auto* grid = dynamic_cast<ui::TStringGrid*>(fm->FindComponent("sgHexView"));
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->Visible());
  const size_t shown = fm->PagesShown();
  hex->Click();
  Pump();
  EXPECT_TRUE(hex->Checked());
  EXPECT_EQ(fm->PagesShown(), shown + 1);
  EXPECT_TRUE(grid->Visible());
  EXPECT_EQ(fm->TV->Selected(), fm->NodeOf(entry));
  // The entry's fields stay on the data area's top.
  EXPECT_EQ(fm->ListGrid()->Parent(), fm->ResourceView().TopPanel());

  fm->pmTVView->DoPopup(fm->TV);
  ASSERT_TRUE(fm->miTVSaveNode->Enabled());
  const std::string saved = TestDirectory() + "\\pe_saved_resource.bin";
  DeleteFileA(saved.c_str());
  ScriptedResponder responder;
  responder.ExpectDialog([&](ui::TCommonDialog& d) {
    dynamic_cast<ui::TOpenDialog&>(d).SetFileName(saved);
    return true;
  });
  fm->miTVSaveNode->Click();
  std::ifstream in(saved, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, StringBlockOne());
  EXPECT_EQ(fm->ResourceView().ResourceData(), StringBlockOne());
  in.close();
  DeleteFileA(saved.c_str());
  hex->Click();
  Pump();
  EXPECT_FALSE(grid->Visible());
  // Not a data entry: "Save" stays off.
  Select(0);
  fm->pmTVView->DoPopup(fm->TV);
  EXPECT_FALSE(fm->miTVSaveNode->Enabled());
}

TEST(FileInfoOpeners, MainWindowsPeInfoOpensTheRowsFile) {
  auto main = ui::CreateUnique<app::TfmProcess>(&TestApplication());
  main->btRefreshClick(main.get());
  ui::TListItem* own = main->FindOwnProcessItem();
  ASSERT_NE(own, nullptr);
  own->SetSelected(true);
  main->SetFormStyle(ui::fsStayOnTop);
  const std::string rowPath = own->SubItem(0);
  ScriptedResponder responder;
  bool shown = false;
  responder.ExpectModal([&](ui::TForm& f) {
    auto& w = dynamic_cast<TfmFileInfo&>(f);
    shown = true;
    EXPECT_EQ(w.Caption(), "PE Information - " + rowPath);
    EXPECT_EQ(w.FormStyle(), ui::fsStayOnTop);
    EXPECT_EQ(w.FileName(), rowPath);
    EXPECT_GT(w.TV->Count(), 5);
    w.btClose->Click();
  });
  SendMessageA(main->btFileInfo->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(shown);
  // Without a row the window opens empty.
  main->LV->ClearSelection();
  main->SetFormStyle(ui::fsNormal);
  responder.ExpectModal([&](ui::TForm& f) {
    auto& w = dynamic_cast<TfmFileInfo&>(f);
    EXPECT_EQ(w.Caption(), "PE Information");
    EXPECT_EQ(w.TV->Count(), 0);
    w.btClose->Click();
  });
  main->miPEInfo->Click();
}

TEST(FileInfoOpeners, DetailsWindowsFileInformationOpensTheModulesFile) {
  auto fm = ui::CreateUnique<details::TfmPISI>(&TestApplication());
  fm->FProcessID = GetCurrentProcessId();
  fm->ShowProcessInfoNT();
  fm->ShowSystemInfo();
  fm->ShowPage();
  ui::TListItem* row = nullptr;
  for (int i = 0; i < fm->LV->Count() && !row; ++i)
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, fm->LV->Item(i)->SubItems().back().c_str(), -1,
                       ThisProgram().c_str(), -1) == CSTR_EQUAL)
      row = fm->LV->Item(i);
  ASSERT_NE(row, nullptr) << "the test program among the modules";
  row->SetSelected(true);
  fm->pmModules->DoPopup(fm->LV);
  ASSERT_TRUE(fm->miFileInfo->Enabled());
  ScriptedResponder responder;
  bool shown = false;
  responder.ExpectModal([&](ui::TForm& f) {
    auto& w = dynamic_cast<TfmFileInfo&>(f);
    shown = true;
    EXPECT_EQ(w.Caption(), "PE Information");
    EXPECT_EQ(w.FileName(), row->SubItems().back());
    EXPECT_GT(w.TV->Count(), 5);
    w.btClose->Click();
  });
  fm->miFileInfo->Click();
  EXPECT_TRUE(shown);
}

TEST(FileInfoLifetime, OpeningAndClosingOverTheLargeFixtureLeavesNothing) {
  TestApplication();
  const std::string big = PeFixturePath("big.dll");
  ASSERT_FALSE(HasFailure()) << "a missing file would stop each opening at its message box";
  auto once = [&] {
    auto fm = ui::CreateUnique<TfmFileInfo>(&TestApplication());
    fm->LoadPeFile(big);
    fm->Show();
    fm->TV->SetSelected(fm->TV->NodeAt(fm->TV->Count() - 1));
    TestApplication().ProcessMessages();
  };
  EXPECT_TRUE(LeavesNothing(once, 200));
}

}  // namespace
}  // namespace ts::test

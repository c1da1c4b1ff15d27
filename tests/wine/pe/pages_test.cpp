// Every node of the fixture files shows the page of its kind with the tables
// the reader builds for it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "pe/UResourceView.h"
#include "wine/pe/file_info_fixture.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using pe::Page;

// The width the window gives a column: its widest text in the grid's font
// plus 10.
int FittedWidth(ui::TStringGrid& g, int col) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, g.Font().Handle());
  int width = 0;
  for (int r = 0; r < g.RowCount(); ++r) {
    const std::string text = g.Cell(col, r);
    SIZE s{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
    width = std::max<int>(width, s.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return width + 10;
}

void ExpectFitted(ui::TStringGrid& g) {
  for (int c = 0; c < g.ColCount(); ++c) EXPECT_EQ(g.ColWidth(c), FittedWidth(g, c)) << g.Name() << " column " << c;
}

// A grid shows `rows` on `panel`; a table without item rows leaves the
// caption row unfixed, and a list that asks for it starts on its first item.
void ExpectGrid(ui::TStringGrid& g, const Rows& rows, ui::TWinControl* panel, bool selectFirst) {
  EXPECT_TRUE(g.Visible()) << g.Name();
  EXPECT_EQ(g.Parent(), panel) << g.Name();
  EXPECT_EQ(GridRows(g), rows) << g.Name();
  EXPECT_EQ(g.FixedRows(), rows.size() > 1 ? 1 : 0) << g.Name();
  EXPECT_EQ(g.FixedCols(), 0);
  if (selectFirst && rows.size() > 1) {
    EXPECT_EQ(g.Row(), 1) << g.Name();
    EXPECT_EQ(g.Col(), 0) << g.Name();
  }
  ExpectFitted(g);
}

// The field and list grids of the window that are on the screen (the hex
// view's grid aside).
std::set<ui::TStringGrid*> ShownGrids(pe::TfmFileInfo& fm) {
  std::set<ui::TStringGrid*> shown;
  for (ui::TComponent* c : fm.Components())
    if (auto* g = ui::As<ui::TStringGrid>(c); g && g->Name() != "sgHexView" && g->HandleAllocated() &&
                                              IsWindowVisible(g->Handle()))
      shown.insert(g);
  return shown;
}

// Records the message boxes the pages ask for and answers OK.
class RecordingResponder : public ui::TResponder {
 public:
  RecordingResponder() : previous_(ui::Application->Responder()) { ui::Application->SetResponder(this); }
  ~RecordingResponder() override { ui::Application->SetResponder(previous_); }
  int MessageBox(const std::string& text, const std::string&, UINT) override {
    boxes.push_back(text);
    return IDOK;
  }
  bool ExecuteDialog(ui::TCommonDialog&) override {
    ADD_FAILURE() << "a page asked for a dialog";
    return false;
  }
  void ModalShown(ui::TForm&) override { ADD_FAILURE() << "a page showed a modal window"; }
  std::vector<std::string> boxes;

 private:
  ui::TResponder* previous_;
};

class Pages : public FileInfoWindow {
 protected:
  // Selects every node in turn and compares what shows with BuildPage.
  std::set<unsigned> CheckEveryNode() {
    std::set<unsigned> kinds;
    const pe::Tree& tree = fm->PeTree();
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      SCOPED_TRACE("node " + std::to_string(i) + " " + tree.nodes[i].text);
      const pe::InfoNode& n = tree.nodes[i];
      {
        // Resource data the fixture holds malformed on purpose says so.
        RecordingResponder boxes;
        if (i > 0) Select(i);
        for (const std::string& text : boxes.boxes) {
          EXPECT_EQ(n.kind, pe::kResource);
          EXPECT_EQ(text, "Unknown format.");
        }
      }
      kinds.insert(n.kind);
      const Page page = pe::BuildPage(tree, i);
      EXPECT_TRUE(fm->ntbInfo->Visible());
      EXPECT_EQ(fm->ntbInfo->PageIndex(), n.kind);
      EXPECT_EQ(fm->ntbInfo->ActivePage(), fm->Pages[n.kind]);
      EXPECT_TRUE(fm->pnTopStatus->Visible());
      EXPECT_EQ(fm->lbTopStatus->Caption(), n.text);
      if (n.kind == pe::kFileName) {
        EXPECT_EQ(fm->edFileName_Path->Text(), path);
      }
      ui::TPanel* top = fm->TopPanels[n.kind];
      ui::TPanel* main = fm->MainPanels[n.kind];
      if (top && page.topHeight) {
        EXPECT_EQ(top->Height(), page.topHeight);
      }
      EXPECT_EQ(fm->lbPageMessage->Visible(), !page.message.empty());
      if (page.fields) {
        ExpectGrid(*fm->FieldGrid(), FieldRows(*page.fields), top ? top : main, false);
      } else {
        EXPECT_EQ(fm->FieldGrid(), nullptr);
      }
      if (page.list) {
        ExpectGrid(*fm->ListGrid(), ListRows(*page.list), main, page.list->selectFirst);
      } else if (page.resourceData && fm->ResourceView().TopPanel()) {
        ExpectGrid(*fm->ListGrid(), ListRows(page.resourceData->top), fm->ResourceView().TopPanel(), true);
      } else {
        EXPECT_EQ(fm->ListGrid(), nullptr);
      }
      // No grid of an earlier page is left in sight.
      std::set<ui::TStringGrid*> placed;
      for (ui::TStringGrid* g : {fm->FieldGrid(), fm->ListGrid()})
        if (g) placed.insert(g);
      EXPECT_EQ(ShownGrids(*fm), placed);
    }
    return kinds;
  }
};

TEST_F(Pages, EveryNodeOfTheFixturesShowsItsPage) {
  struct Case {
    const char* file;
    std::set<unsigned> kinds;  // kinds the file must have
  };
  const Case cases[] = {
      {"exports.dll", {pe::kFileName, pe::kDosHeader, pe::kNtHeader, pe::kFileHeader, pe::kOptionalHeader,
                       pe::kSections, pe::kSectionHeader, pe::kExports, pe::kBaseRelocs, pe::kBaseReloc}},
      {"user.exe", {pe::kFileName, pe::kDosHeader, pe::kNtHeader, pe::kFileHeader, pe::kOptionalHeader,
                    pe::kSections, pe::kSectionHeader, pe::kImports, pe::kImport, pe::kResources,
                    pe::kResource, pe::kBaseRelocs, pe::kBaseReloc, pe::kDebugs, pe::kTls}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScriptedResponder responder;  // no message box is expected
    Load(c.file);
    EXPECT_EQ(fm->FileName(), path);
    ASSERT_EQ(fm->TV->Count(), static_cast<int>(fm->PeTree().nodes.size()));
    // The load shows the file node, selected and expanded, its page once.
    EXPECT_EQ(fm->TV->Selected(), fm->NodeOf(0));
    EXPECT_EQ(fm->PagesShown(), 1u);
    EXPECT_TRUE(fm->NodeOf(0)->Expanded());
    const std::set<unsigned> kinds = CheckEveryNode();
    for (unsigned k : c.kinds) EXPECT_TRUE(kinds.count(k)) << "kind " << k;
  }
}

TEST_F(Pages, TreeFollowsTheReadersNodes) {
  Load("user.exe");
  const pe::Tree& tree = fm->PeTree();
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    ui::TTreeNode* node = fm->NodeOf(i);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), tree.nodes[i].text);
    EXPECT_EQ(fm->TV->IndexOf(node), static_cast<int>(i));
    EXPECT_EQ(node->ImageIndex(), 0);
    EXPECT_EQ(node->SelectedIndex(), 1);
    const size_t parent = tree.nodes[i].parent;
    EXPECT_EQ(node->Parent(), parent == pe::InfoNode::kNoParent ? nullptr : fm->NodeOf(parent));
  }
}

TEST_F(Pages, SystemDllOfThisEditionAndTheLargeFixtureOpen) {
  ScriptedResponder responder;
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  path = std::string(system) + "\\kernel32.dll";
  fm->LoadPeFile(path);
  EXPECT_EQ(fm->FileName(), path);
  EXPECT_EQ(fm->PeTree().error, "");
  EXPECT_GE(fm->TV->Count(), 8);
  for (const char* text : {"Dos header", "Nt header", "File header", "Optional header", "Sections", "Export"})
    EXPECT_LT(NodeNamed(text), fm->PeTree().nodes.size()) << text;
  Select(NodeNamed("Export"));
  EXPECT_GT(fm->ListGrid()->RowCount(), 100);

  Load("big.dll");
  EXPECT_EQ(fm->PeTree().error, "");
  Select(FirstOfKind(pe::kExports));
  const Page page = pe::BuildPage(fm->PeTree(), FirstOfKind(pe::kExports));
  ASSERT_TRUE(page.list);
  EXPECT_GE(page.list->rows.size(), 3000u);
  EXPECT_EQ(GridRows(*fm->ListGrid()), ListRows(*page.list));
}

// The fixture file's own bytes, read here without the program's reader: its
// data directories and where an RVA lies in the file.
class RawPe {
 public:
  explicit RawPe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    b_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const uint32_t nt = U32(60);
    const bool wide = U16(nt + 24) == 0x20B;
    directories_ = nt + 24 + (wide ? 112 : 96);
    sections_ = nt + 24 + U16(nt + 20);
    sectionCount_ = U16(nt + 6);
  }
  uint32_t U16(size_t at) const { return at + 2 <= b_.size() ? b_[at] | b_[at + 1] << 8 : 0; }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
  uint32_t DirectoryRva(unsigned i) const { return U32(directories_ + 8 * i); }
  uint32_t DirectorySize(unsigned i) const { return U32(directories_ + 8 * i + 4); }
  // The file offset of `rva` through the section table.
  size_t Offset(uint32_t rva) const {
    for (unsigned s = 0; s < sectionCount_; ++s) {
      const size_t h = sections_ + 40 * s;
      const uint32_t va = U32(h + 12), span = std::max(U32(h + 8), U32(h + 16));
      if (rva >= va && rva < va + span) return rva - va + U32(h + 20);
    }
    ADD_FAILURE() << "RVA " << rva << " in no section";
    return b_.size();
  }

 private:
  std::vector<uint8_t> b_;
  size_t directories_ = 0, sections_ = 0;
  unsigned sectionCount_ = 0;
};

std::string Hex(uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

// Relocations, debug entries and the TLS directory of both fixtures: the
// pages show the records at the file's own offsets, read here from the raw
// bytes (user.exe: one CodeView entry for its build id; exports.dll: no
// debug directory; both: the TLS directory of the MinGW runtime).
TEST_F(Pages, RelocationDebugAndTlsPagesShowTheFilesOwnRecords) {
  struct Case {
    const char* file;
    size_t debugEntries;
  };
  for (const Case& c : {Case{"user.exe", 1}, Case{"exports.dll", 0}}) {
    SCOPED_TRACE(c.file);
    ScriptedResponder responder;
    Load(c.file);
    const RawPe raw(path);
    const size_t none = fm->PeTree().nodes.size();

    // Relocations: a row per block, and a node per block listing its
    // entries; the fixtures hold only 32-bit address fixes and padding.
    ASSERT_NE(raw.DirectorySize(5), 0u);
    const size_t relocs = NodeNamed("Basereloc");
    ASSERT_LT(relocs, none);
    Select(relocs);
    EXPECT_EQ(fm->ntbInfo->PageIndex(), pe::kBaseRelocs);
    Rows blocks{{"VirtualAddress", "SizeOfBlock", "Hint"}};
    std::vector<std::pair<std::string, Rows>> blockPages;
    size_t highLow = 0;
    const size_t start = raw.Offset(raw.DirectoryRva(5));
    for (size_t p = start; p + 8 <= start + raw.DirectorySize(5);) {
      const uint32_t va = raw.U32(p), size = raw.U32(p + 4);
      if (size == 0) break;
      blocks.push_back({Hex(va, 8), Hex(size, 8), ""});
      Rows entries{{"Address", "TypeReloc"}};
      for (uint32_t i = 0; i < (size - 8) / 2; ++i) {
        const uint32_t w = raw.U16(p + 8 + 2 * i);
        const uint32_t type = w >> 12;
        ASSERT_TRUE(type == 0 || type == 3) << "type " << type;
        highLow += type == 3;
        entries.push_back({Hex(va + (w & 0xFFF), 8), type == 3 ? "HIGHLOW" : "ABSOLUTE"});
      }
      blockPages.emplace_back("VA: " + Hex(va, 8) + " - S:" + Hex(size, 8), std::move(entries));
      p += size;
    }
    EXPECT_GT(highLow, 0u);
    ASSERT_NE(fm->ListGrid(), nullptr);
    EXPECT_EQ(GridRows(*fm->ListGrid()), blocks);
    for (const auto& [text, rows] : blockPages) {
      SCOPED_TRACE(text);
      const size_t node = NodeNamed(text);
      ASSERT_LT(node, none);
      EXPECT_EQ(fm->PeTree().nodes[node].parent, relocs);
      Select(node);
      EXPECT_EQ(fm->ntbInfo->PageIndex(), pe::kBaseReloc);
      ASSERT_NE(fm->ListGrid(), nullptr);
      EXPECT_EQ(GridRows(*fm->ListGrid()), rows);
    }

    // Debug: a row per 28-byte entry of the directory.
    EXPECT_EQ(raw.DirectorySize(6) / 28, c.debugEntries);
    const size_t debug = NodeNamed("Debug");
    if (c.debugEntries == 0) {
      EXPECT_EQ(debug, none);
    } else {
      ASSERT_LT(debug, none);
      Select(debug);
      EXPECT_EQ(fm->ntbInfo->PageIndex(), pe::kDebugs);
      Rows rows{{"Characteristics", "TimeDateStamp", "MajorVersion", "MinorVersion", "_Type", "SizeOfData",
                 "AddressOfRawData", "PointerToRawData", "Hint"}};
      const size_t d = raw.Offset(raw.DirectoryRva(6));
      for (size_t i = 0; i < c.debugEntries; ++i) {
        const size_t e = d + 28 * i;
        EXPECT_EQ(raw.U32(e + 12), 2u) << "a CodeView entry";
        rows.push_back({Hex(raw.U32(e), 8), Hex(raw.U32(e + 4), 8), Hex(raw.U16(e + 8), 4),
                        Hex(raw.U16(e + 10), 4), Hex(raw.U32(e + 12), 8), Hex(raw.U32(e + 16), 8),
                        Hex(raw.U32(e + 20), 8), Hex(raw.U32(e + 24), 8), "CODEVIEW"});
      }
      ASSERT_NE(fm->ListGrid(), nullptr);
      EXPECT_EQ(GridRows(*fm->ListGrid()), rows);
    }

    // TLS: its page says only that it cannot be shown.
    ASSERT_NE(raw.DirectoryRva(9), 0u);
    const size_t tls = NodeNamed("Tls");
    ASSERT_LT(tls, none);
    Select(tls);
    EXPECT_EQ(fm->ntbInfo->PageIndex(), pe::kTls);
    EXPECT_EQ(fm->lbTopStatus->Caption(), "Tls");
    EXPECT_EQ(fm->FieldGrid(), nullptr);
    EXPECT_EQ(fm->ListGrid(), nullptr);
    std::vector<std::string> labels;
    for (ui::TControl* ctl : fm->Pages[pe::kTls]->Controls())
      if (auto* l = ui::As<ui::TLabel>(ctl); l && l->Visible()) labels.push_back(l->Caption());
    EXPECT_EQ(labels, std::vector<std::string>{"This directory inaccessible"});
  }
}

// exports.dll with its export directory moved past the end of the file.
std::string BrokenExportsCopy() {
  std::ifstream in(PeFixturePath("exports.dll"), std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint32_t lfanew = 0;
  std::memcpy(&lfanew, &b[60], 4);
  uint16_t magic = 0;
  std::memcpy(&magic, &b[lfanew + 24], 2);
  const size_t exportEntry = lfanew + 24 + (magic == 0x20B ? 112 : 96);
  const uint32_t outside = static_cast<uint32_t>(b.size()) + 0x100000;
  std::memcpy(&b[exportEntry], &outside, 4);
  const std::string path = TestDirectory() + "\\pe_broken_exports.dll";
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
  return path;
}

TEST_F(Pages, DirectoryThatCannotBeReadShowsItsMessageAlone) {
  const std::string broken = BrokenExportsCopy();
  {
    ScriptedResponder responder;
    responder.ExpectMessageBox(IDOK);
    path = broken;
    fm->LoadPeFile(broken);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, "Bad PE format.");
    EXPECT_TRUE(responder.Boxes()[0].flags & MB_ICONERROR);
  }
  const size_t exports = FirstOfKind(pe::kExports);
  ASSERT_LT(exports, fm->PeTree().nodes.size());
  Select(exports);
  EXPECT_TRUE(fm->lbPageMessage->Visible());
  EXPECT_EQ(fm->lbPageMessage->Parent(), fm->Pages[pe::kExports]);
  EXPECT_EQ(fm->lbPageMessage->Caption(), "Bad PE format.");
  for (ui::TControl* c : fm->Pages[pe::kExports]->Controls())
    EXPECT_EQ(c->Visible(), c == fm->lbPageMessage) << c->Name();
  EXPECT_EQ(fm->FieldGrid(), nullptr);
  EXPECT_EQ(fm->ListGrid(), nullptr);
  EXPECT_TRUE(ShownGrids(*fm).empty());
  // The sound nodes still show their pages, and the next sound export page
  // shows its panels again.
  Select(0);
  CheckEveryNode();
  Load("exports.dll");
  Select(FirstOfKind(pe::kExports));
  EXPECT_FALSE(fm->lbPageMessage->Visible());
  EXPECT_TRUE(fm->TopPanels[pe::kExports]->Visible());
  ASSERT_NE(fm->ListGrid(), nullptr);
  EXPECT_TRUE(fm->ListGrid()->Visible());
  DeleteFileA(broken.c_str());
}

}  // namespace
}  // namespace ts::test

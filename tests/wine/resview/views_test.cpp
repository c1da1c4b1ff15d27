// The view each resource of the fixture gets, the hex view's cells and
// look, and "Unknown format." for data that does not decode.
#include <gtest/gtest.h>

#include <cstring>

#include "pe/resource_data.h"
#include "pe/resource_hex_view.h"
#include "ui/animate.h"
#include "ui/edits.h"
#include "ui/grids.h"
#include "ui/image.h"
#include "wine/resview/resview_support.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {
namespace {

using namespace ts::ui;
using pe::ResourceViewKind;

enum class Shown { None, Text, Hex, Picture, Clip };

const char* ShownName(Shown s) {
  switch (s) {
    case Shown::None: return "none";
    case Shown::Text: return "text";
    case Shown::Hex: return "hex";
    case Shown::Picture: return "picture";
    case Shown::Clip: return "clip";
  }
  return "?";
}

// The one view that is visible; None when none is, and a failure when more
// than one is.
Shown ShownView(const ResourceViewHost& h) {
  std::vector<Shown> shown;
  if (h.Control<TRichEdit>("re")->Visible()) shown.push_back(Shown::Text);
  if (h.Control<TStringGrid>("sgHexView")->Visible()) shown.push_back(Shown::Hex);
  if (h.Control<TImage>("imgResData")->Visible()) shown.push_back(Shown::Picture);
  if (h.Control<TAnimate>("aniResData")->Visible()) shown.push_back(Shown::Clip);
  EXPECT_LE(shown.size(), 1u);
  return shown.empty() ? Shown::None : shown.front();
}

Shown ShownFor(ResourceViewKind k) {
  switch (k) {
    case ResourceViewKind::None: return Shown::None;
    case ResourceViewKind::Text: return Shown::Text;
    case ResourceViewKind::Hex: return Shown::Hex;
    case ResourceViewKind::Bitmap:
    case ResourceViewKind::Icon:
    case ResourceViewKind::Cursor: return Shown::Picture;
    case ResourceViewKind::Avi: return Shown::Clip;
  }
  return Shown::None;
}

std::string WindowText(HWND h) {
  std::string t(static_cast<size_t>(GetWindowTextLengthA(h)) + 1, '\0');
  t.resize(static_cast<size_t>(GetWindowTextA(h, t.data(), static_cast<int>(t.size()))));
  return t;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
  return out;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// The grid holds exactly the table of the data.
void ExpectHexCells(TStringGrid* grid, const pe::ResourceDataPage& page) {
  const auto table = pe::HexViewTable(*page.data, page.offsetToData);
  ASSERT_EQ(grid->RowCount(), static_cast<int>(table.size()));
  ASSERT_EQ(grid->ColCount(), pe::kHexViewColumns);
  EXPECT_EQ(grid->RowCount(), 1 + static_cast<int>((page.data->size() + 15) / 16));
  for (size_t r = 0; r < table.size(); ++r)
    for (size_t c = 0; c < table[r].size(); ++c)
      ASSERT_EQ(grid->Cell(static_cast<int>(c), static_cast<int>(r)), table[r][c]) << c << "," << r;
}

// What the page shows for a view the decoders chose, checked against what
// the view holds.
void ExpectContent(const ResourceViewHost& h, const pe::ResourceDataPage& page, const pe::ResourceDataView& v,
                   Shown shown) {
  switch (shown) {
    case Shown::Text:
      EXPECT_EQ(WindowText(h.Control<TRichEdit>("re")->Handle()), Joined(v.lines));
      break;
    case Shown::Hex: ExpectHexCells(h.Control<TStringGrid>("sgHexView"), page); break;
    case Shown::Picture: {
      auto* picture = h.Control<TImage>("imgResData");
      const std::vector<uint8_t>& d = *page.data;
      // Cursors start with their hot spot; the header follows.
      const size_t header = v.kind == ResourceViewKind::Cursor ? 4 : 0;
      const bool withMask = v.kind != ResourceViewKind::Bitmap;
      EXPECT_EQ(picture->PictureWidth(), static_cast<int>(U32(d, header + 4)));
      EXPECT_EQ(picture->PictureHeight(), static_cast<int>(U32(d, header + 8) / (withMask ? 2 : 1)));
      break;
    }
    default: break;
  }
}

TEST(ResourceViews, EachFixtureResourceGetsTheViewItsKindAsks) {
  // The fixture holds every kind of view; a missing one would let the loop
  // below pass without checking it.
  struct Case {
    const char* type;
    const char* name;
    Shown shown;
  };
  const Case cases[] = {
      {"CURSOR", "1", Shown::Picture},   {"BITMAP", "2", Shown::Picture},   {"ICON", "1", Shown::Picture},
      {"MENU", "4", Shown::Text},        {"STRING", "1", Shown::Text},      {"VERSION", "1", Shown::Text},
      {"GROUP ICON", "3", Shown::Text},  {"RCDATA", "PACKAGEINFO", Shown::Text},
      {"RCDATA", "DESCRIPTION", Shown::Text}, {"TEXT", "NOTES", Shown::Text}, {"MYTYPE", "HELLO", Shown::Hex},
      {"RCDATA", "24", Shown::Hex},
  };
  for (const Case& c : cases) {
    const pe::ResourceDataPage& p = FixtureNode(c.type, c.name).page;
    ASSERT_TRUE(p.data) << c.type << "/" << c.name;
    EXPECT_EQ(ShownFor(pe::ChooseResourceDataView(p.custom, p.typeName, p.typeId, p.parentText, *p.data).kind),
              c.shown)
        << c.type << "/" << c.name;
  }

  ResourceViewHost h;
  for (const DataNode& n : FixtureDataNodes()) {
    SCOPED_TRACE(n.type + "/" + n.name);
    const pe::ResourceDataPage& p = n.page;
    const pe::ResourceDataView v = pe::ChooseResourceDataView(p.custom, p.typeName, p.typeId, p.parentText, *p.data);
    Shown expected = v.failed ? Shown::Hex : ShownFor(v.kind);
    ScriptedResponder responder;
    // The fixture's clip is a bare RIFF header: the animation control
    // cannot open it.
    const bool fails = v.failed || v.kind == ResourceViewKind::Avi;
    if (fails) {
      responder.ExpectMessageBox(IDOK);
      expected = Shown::Hex;
    }
    h.view->ShowData(p, false);
    EXPECT_EQ(ShownName(ShownView(h)), std::string(ShownName(expected)));
    EXPECT_TRUE(h.Control<TPanel>("pnResDataBottom")->Visible());
    EXPECT_EQ(h.view->ResourceData(), *p.data);
    EXPECT_EQ(h.view->CanSave(), v.kind != ResourceViewKind::Cursor || fails);
    ExpectContent(h, p, v, expected);
    if (fails) {
      ASSERT_EQ(responder.Boxes().size(), 1u);
      EXPECT_EQ(responder.Boxes()[0].text, "Unknown format.");
    }
  }
}

TEST(ResourceViews, HexViewShowsEveryKindAsHex) {
  ResourceViewHost h;
  for (const DataNode& n : FixtureDataNodes()) {
    SCOPED_TRACE(n.type + "/" + n.name);
    h.view->ShowData(n.page, true);
    EXPECT_EQ(ShownView(h), Shown::Hex);
    ExpectHexCells(h.Control<TStringGrid>("sgHexView"), n.page);
    EXPECT_TRUE(h.view->CanSave());
  }
}

TEST(ResourceViews, DirectoryAndEmptyDataShowNoView) {
  ResourceViewHost h;
  h.view->ShowData(FixtureNode("MENU", "4").page, false);
  h.view->ShowDirectory();
  EXPECT_EQ(ShownView(h), Shown::None);
  EXPECT_FALSE(h.Control<TPanel>("pnResDataBottom")->Visible());
  EXPECT_FALSE(h.view->CanSave());
  EXPECT_TRUE(h.view->ResourceData().empty());

  pe::ResourceDataPage empty = HandPage({}, false, "RCDATA", 10);
  h.view->ShowData(empty, false);
  EXPECT_EQ(ShownView(h), Shown::None);
  EXPECT_TRUE(h.Control<TPanel>("pnResDataBottom")->Visible());
  EXPECT_TRUE(h.view->TopPanel()->Visible());
  EXPECT_FALSE(h.view->CanSave());
}

// A bitmap header of 64 x 64 pixels, 24 bits, with the pixels cut short.
std::vector<uint8_t> CutBitmap() {
  std::vector<uint8_t> b(40 + 100, 0x55);
  const uint32_t fields[] = {40, 64, 64};
  std::memcpy(b.data(), fields, sizeof fields);
  const uint16_t planesBits[] = {1, 24};
  std::memcpy(b.data() + 12, planesBits, sizeof planesBits);
  std::memset(b.data() + 16, 0, 24);
  return b;
}

TEST(ResourceViews, DataThatDoesNotDecodeSaysUnknownFormatThenShowsHex) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    bool custom;
    const char* typeName;
    uint16_t typeId;
  };
  const std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  const Case cases[] = {
      {"icon of junk", junk, false, "ICON", 3},
      {"cursor of junk", junk, false, "CURSOR", 1},
      {"bitmap cut short", CutBitmap(), false, "BITMAP", 2},
      {"menu item cut short", {0, 0, 0, 0, 0, 0}, false, "MENU", 4},
      {"clip of a bare header", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, true, "AVI", 0},
  };
  ResourceViewHost h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedResponder responder;
    responder.ExpectMessageBox(IDOK);
    const pe::ResourceDataPage page = HandPage(c.data, c.custom, c.typeName, c.typeId);
    h.view->ShowData(page, false);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].text, "Unknown format.");
    EXPECT_EQ(responder.Boxes()[0].caption, "");  // the system's default caption
    EXPECT_EQ(responder.Boxes()[0].flags & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_EQ(ShownView(h), Shown::Hex);
    ExpectHexCells(h.Control<TStringGrid>("sgHexView"), page);
    EXPECT_TRUE(h.view->ClipPath().empty());
    EXPECT_TRUE(h.view->CanSave());
  }
}

TEST(ResourceViews, HexGridHasItsColumnsAndDrawsFixedCellsOnTheShadowColour) {
  ResourceViewHost h;
  std::vector<uint8_t> data(20);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0x41 + i);
  h.view->ShowData(HandPage(data, false, "RCDATA", 10, "X"), false);
  auto* grid = h.Control<TStringGrid>("sgHexView");
  ASSERT_EQ(ShownView(h), Shown::Hex);
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->FixedCols(), 1);
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_EQ(grid->ColWidth(0), 58);
  for (int c = 1; c <= 16; ++c) EXPECT_EQ(grid->ColWidth(c), 18);
  EXPECT_EQ(grid->ColWidth(17), 120);
  EXPECT_EQ(grid->Options() & goEditing, 0u);
  EXPECT_EQ(grid->Cell(0, 2), "00003010");
  EXPECT_EQ(grid->Cell(4, 2), "54");
  EXPECT_EQ(grid->Cell(5, 2), "00");
  EXPECT_EQ(grid->Cell(16, 0), "0F");
  EXPECT_EQ(grid->Cell(17, 0), "Text");

  RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PumpMessages();
  HDC dc = GetDC(grid->Handle());
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // Inside the corner and inside a caption cell, away from its text: the
  // shadow colour; the outline is drawn in black.
  const RECT corner = grid->CellRect(0, 0), caption = grid->CellRect(17, 0), address = grid->CellRect(0, 1);
  EXPECT_EQ(GetPixel(dc, corner.left + 20, corner.top + 8), shadow);
  EXPECT_EQ(GetPixel(dc, caption.right - 4, caption.top + 8), shadow);
  EXPECT_EQ(GetPixel(dc, corner.left, corner.top + 8), RGB(0, 0, 0));
  // The address is written in white.
  int white = 0;
  for (int x = address.left; x < address.right; ++x)
    for (int y = address.top; y < address.bottom; ++y) white += GetPixel(dc, x, y) == RGB(255, 255, 255);
  EXPECT_GT(white, 10);
  ReleaseDC(grid->Handle(), dc);
  SaveScreenshot(h.form->Handle(), "resview_hex");
}

TEST(ResourceViews, PictureIsCentredAndTextFillsTheArea) {
  ResourceViewHost h;
  h.view->ShowData(FixtureNode("ICON", "1").page, false);
  auto* picture = h.Control<TImage>("imgResData");
  ASSERT_EQ(ShownView(h), Shown::Picture);
  const RECT r = picture->PictureRect();
  EXPECT_EQ(r.left + r.right, picture->Width());
  EXPECT_EQ(r.top + r.bottom, picture->Height());
  EXPECT_GT(picture->Height(), 100);
  // Below pnResDataTop, over the whole width.
  EXPECT_EQ(picture->Top(), h.view->TopPanel()->Height());
  EXPECT_EQ(h.view->TopPanel()->Height(), 45);
  EXPECT_EQ(picture->Width(), h.main->ClientWidth());
  SaveScreenshot(h.form->Handle(), "resview_icon");
  h.view->ShowData(FixtureNode("BITMAP", "2").page, false);
  SaveScreenshot(h.form->Handle(), "resview_bitmap");

  h.view->ShowData(FixtureNode("VERSION", "1").page, false);
  auto* re = h.Control<TRichEdit>("re");
  ASSERT_EQ(ShownView(h), Shown::Text);
  EXPECT_EQ(re->Width(), h.main->ClientWidth());
  EXPECT_EQ(re->Top(), 45);
  EXPECT_TRUE(re->ReadOnly());
  SaveScreenshot(h.form->Handle(), "resview_text");
  // Long lines stay whole, and both scroll bars come when the text needs
  // them.
  std::string longText;
  for (int i = 0; i < 100; ++i) longText += std::string(300, static_cast<char>('a' + i % 26)) + "\r\n";
  h.view->ShowData(HandPage({longText.begin(), longText.end()}, true, "TEXT", 0), false);
  PumpMessages();
  EXPECT_EQ(SendMessageA(re->Handle(), EM_LINEFROMCHAR, 250, 0), 0);
  const LONG style = GetWindowLongA(re->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
}

}  // namespace
}  // namespace ts::test

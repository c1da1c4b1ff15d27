#include "wine/resview/resview_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "wine/support/pe_fixture_files.h"
#include "wine/support/scripted_responder.h"
#include "wine/support/wait.h"

namespace ts::test {

using namespace ts::ui;

ResourceViewHost::ResourceViewHost() {
  form = ui::CreateUnique<TForm>(&TestApplication());
  form->SetBounds(100, 100, 560, 420);
  main = Make<TPanel>(form.get(), "pnResource_Main");
  main->SetParent(form.get());
  main->SetAlign(alClient);
  view = std::make_unique<pe::TResourceView>(form.get(), main);
  form->Show();
  PumpMessages();
}

// The view goes first, as in the window.
ResourceViewHost::~ResourceViewHost() {
  view.reset();
  form.reset();
  PumpMessages();
}

TComponent* ResourceViewHost::Find(const std::string& name) const { return form->FindComponent(name); }

namespace {

std::vector<DataNode> LoadFixtureNodes() {
  std::vector<DataNode> nodes;
  const std::string path = PeFixturePath("user.exe");
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  const pe::Tree tree = pe::BuildTree(bytes, path);
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    pe::Page page = pe::BuildPage(tree, i);
    if (!page.resourceData) continue;
    const size_t nameNode = tree.nodes[i].parent;
    const size_t typeNode = tree.nodes[nameNode].parent;
    nodes.push_back({tree.nodes[typeNode].text, tree.nodes[nameNode].text, *page.resourceData});
  }
  return nodes;
}

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A chunk: tag, size, body (padded to an even size).
std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> b;
  PutTag(b, tag);
  Put32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
  return b;
}

std::vector<uint8_t> List(const char* tag, const char* kind, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> inner;
  PutTag(inner, kind);
  inner.insert(inner.end(), body.begin(), body.end());
  return Chunk(tag, inner);
}

}  // namespace

const std::vector<DataNode>& FixtureDataNodes() {
  static const std::vector<DataNode> nodes = LoadFixtureNodes();
  return nodes;
}

const DataNode& FixtureNode(const std::string& type, const std::string& name) {
  for (const DataNode& n : FixtureDataNodes())
    if (n.type == type && n.name == name) return n;
  ADD_FAILURE() << "no data node " << type << "/" << name;
  static const DataNode none;
  return none;
}

pe::ResourceDataPage HandPage(std::vector<uint8_t> data, bool custom, const std::string& typeName,
                              uint16_t typeId, const std::string& parentText) {
  pe::ResourceDataPage page;
  page.data = std::make_shared<const pe::Bytes>(std::move(data));
  page.offsetToData = 0x3000;
  page.custom = custom;
  page.typeName = typeName;
  page.typeId = typeId;
  page.parentText = parentText;
  return page;
}

std::vector<uint8_t> PlayableClip(int w, int h, int frames) {
  const uint32_t stride = ((static_cast<uint32_t>(w) * 24 + 31) / 32) * 4;
  const uint32_t frameSize = stride * static_cast<uint32_t>(h);
  std::vector<uint8_t> avih;
  for (uint32_t v : {100000u, frameSize * 10, 0u, 0x10u, static_cast<uint32_t>(frames), 0u, 1u, frameSize,
                     static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0u, 0u, 0u, 0u})
    Put32(avih, v);
  std::vector<uint8_t> strh;
  PutTag(strh, "vids");
  PutTag(strh, "DIB ");
  // Flags, priority and language, initial frames, scale, rate, start,
  // length, buffer size, quality, sample size.
  for (uint32_t v : {0u, 0u, 0u, 1u, 10u, 0u, static_cast<uint32_t>(frames), frameSize, 0xFFFFFFFFu, 0u})
    Put32(strh, v);
  // The frame rectangle: left, top, right, bottom.
  Put16(strh, 0);
  Put16(strh, 0);
  Put16(strh, static_cast<uint32_t>(w));
  Put16(strh, static_cast<uint32_t>(h));
  std::vector<uint8_t> strf;
  for (uint32_t v : {40u, static_cast<uint32_t>(w), static_cast<uint32_t>(h)}) Put32(strf, v);
  Put16(strf, 1);
  Put16(strf, 24);
  for (uint32_t v : {0u, frameSize, 0u, 0u, 0u, 0u}) Put32(strf, v);
  std::vector<uint8_t> strl = Chunk("strh", strh);
  const std::vector<uint8_t> f = Chunk("strf", strf);
  strl.insert(strl.end(), f.begin(), f.end());
  std::vector<uint8_t> hdrl = Chunk("avih", avih);
  const std::vector<uint8_t> s = List("LIST", "strl", strl);
  hdrl.insert(hdrl.end(), s.begin(), s.end());

  std::vector<uint8_t> movi, idx1;
  for (int i = 0; i < frames; ++i) {
    std::vector<uint8_t> pixels(frameSize);
    for (uint32_t p = 0; p < frameSize; ++p) pixels[p] = static_cast<uint8_t>((p * (i + 1) * 37) >> 3);
    Put32(idx1, 0x62643030);  // "00db"
    Put32(idx1, 0x10);        // key frame
    Put32(idx1, static_cast<uint32_t>(4 + movi.size()));
    Put32(idx1, frameSize);
    const std::vector<uint8_t> c = Chunk("00db", pixels);
    movi.insert(movi.end(), c.begin(), c.end());
  }
  std::vector<uint8_t> body = List("LIST", "hdrl", hdrl);
  const std::vector<uint8_t> m = List("LIST", "movi", movi), x = Chunk("idx1", idx1);
  body.insert(body.end(), m.begin(), m.end());
  body.insert(body.end(), x.begin(), x.end());
  return List("RIFF", "AVI ", body);
}

std::vector<uint8_t> FixtureFileBytes(const std::string& name) {
  const std::vector<uint8_t> bytes = ReadWholeFile(PeFixturePath(name));
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

std::vector<uint8_t> FixtureMenuTemplate() {
  constexpr uint16_t kPopup = 0x10, kEnd = 0x80;
  struct Item {
    uint16_t flags;
    uint16_t id;  // not stored for a popup
    const char* text;
  };
  // Depth first, as the resource compiler lays the menu out.
  const Item items[] = {{0, 103, "&Help"},     {kPopup | kEnd, 0, "&File"}, {0, 101, "&Open"},
                        {0, 0, ""},            {kPopup | kEnd, 0, "Recent"}, {kEnd, 102, "One"}};
  std::vector<uint8_t> b;
  Put16(b, 0);  // version
  Put16(b, 0);  // header size
  for (const Item& i : items) {
    Put16(b, i.flags);
    if (!(i.flags & kPopup)) Put16(b, i.id);
    for (const char* c = i.text; *c; ++c) Put16(b, static_cast<uint8_t>(*c));
    Put16(b, 0);
  }
  return b;
}

const char kFixtureMenuText[] =
    "MENUITEM \"&Help\",  103\r\nPOPUP \"&File\"\r\nENDPOPUP\r\nMENUITEM \"&Open\",  101\r\n"
    "MENUITEM SEPARATOR\r\nPOPUP \"Recent\"\r\nENDPOPUP\r\nMENUITEM \"One\",  102\r\nENDPOPUP";

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder() {
  char temp[MAX_PATH + 1] = {};
  std::string t(temp, GetTempPathA(sizeof temp, temp));
  if (!t.empty() && t.back() != '\\') t += '\\';
  return t;
}

void SaveScreenshot(HWND window, const std::string& name) {
  const char* dir = std::getenv("TS_SCREENSHOT_DIR");
  if (!dir || !*dir) return;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpMessages();
  RECT r;
  GetClientRect(window, &r);
  const int w = r.right, h = r.bottom;
  HDC screen = GetDC(window);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  const uint32_t stride = ((static_cast<uint32_t>(w) * 24 + 31) / 32) * 4;
  std::vector<uint8_t> file = {'B', 'M'};
  Put32(file, 54 + stride * h);
  Put32(file, 0);
  Put32(file, 54);
  const auto* header = reinterpret_cast<const uint8_t*>(&bi.bmiHeader);
  file.insert(file.end(), header, header + 40);
  const auto* p = static_cast<const uint8_t*>(bits);
  file.insert(file.end(), p, p + stride * h);
  WriteWholeFile(std::string(dir) + "\\" + name + ".bmp", file);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(window, screen);
}

}  // namespace ts::test

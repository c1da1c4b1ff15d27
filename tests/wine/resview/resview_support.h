#pragma once
// A test form hosting the resource data area over a panel, the data pages
// of the PE fixture's resources, and a small playable clip.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pe/UResourceView.h"
#include "pe/pe_pages.h"
#include "pe/pe_tree.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace ts::test {

// pnResource_Main on a shown form, with the resource view over it.
struct ResourceViewHost {
  ResourceViewHost();
  ~ResourceViewHost();
  template <class T>
  T* Control(const std::string& name) const {
    return ui::As<T>(Find(name));
  }
  ui::TComponent* Find(const std::string& name) const;

  std::unique_ptr<ui::TForm> form;
  ui::TPanel* main = nullptr;
  std::unique_ptr<pe::TResourceView> view;
};

// A data entry of the fixture: the texts of its type and name nodes and its
// data page.
struct DataNode {
  std::string type, name;
  pe::ResourceDataPage page;
};

// Every data entry of user.exe, in tree order.
const std::vector<DataNode>& FixtureDataNodes();
const DataNode& FixtureNode(const std::string& type, const std::string& name);

// A data page made by hand.
pe::ResourceDataPage HandPage(std::vector<uint8_t> data, bool custom, const std::string& typeName,
                              uint16_t typeId, const std::string& parentText = "1");

// The bytes of a file of the PE fixture folder, e.g. "fixture.bmp" (the
// inputs user.exe's resources were built from).
std::vector<uint8_t> FixtureFileBytes(const std::string& name);

// The template of user.exe's MENU 4 and its lines as the text view shows
// them, written out from the fixture's resource script.
std::vector<uint8_t> FixtureMenuTemplate();
extern const char kFixtureMenuText[];

// An uncompressed AVI clip of `frames` frames of w x h pixels.
std::vector<uint8_t> PlayableClip(int w = 32, int h = 24, int frames = 4);

std::vector<uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The system's temporary folder, with its trailing "\".
std::string TempFolder();

// The window's client area as a .bmp file in the folder TS_SCREENSHOT_DIR
// names (nothing when it is not set).
void SaveScreenshot(HWND window, const std::string& name);

}  // namespace ts::test

#pragma once
// Decoders of resource data and the choice of how the resource data page
// shows one resource. Everything works on a copy of the resource's bytes;
// the decoders throw EResourceFormat for data their format cannot describe.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pe/resource_bytes.h"

namespace ts::pe {

inline constexpr std::string_view kUnknownFormatText = "Unknown format.";

inline constexpr std::string_view kTextFilter = "Text Files (*.txt)|*.txt";
inline constexpr std::string_view kAllFilesFilter = "All Files (*.*)|*.*";
inline constexpr std::string_view kBitmapFilter = "Bitmap Files (*.bmp)|*.bmp";
inline constexpr std::string_view kIconFilter = "Icon Files (*.ico)|*.ico";
inline constexpr std::string_view kVideoFilter = "Video Files (*.avi)|*.avi";

// Format version the platform's create-icon-from-resource call is given.
inline constexpr uint32_t kIconResourceVersion = 0x00030000;

enum class ResourceViewKind { None, Text, Hex, Bitmap, Icon, Cursor, Avi };

struct ResourceDataView {
  ResourceViewKind kind = ResourceViewKind::None;
  // Text view: its lines.
  std::vector<std::string> lines;
  // Bitmap view: the completed bitmap file; icon and cursor views: the
  // resource bytes for the create-icon-from-resource call; animation view:
  // the clip written to the temporary file.
  std::vector<uint8_t> image;
  // What "Save" writes, with its filter; no filter means "Save" has no action.
  std::vector<uint8_t> saveBytes;
  std::string saveFilter;
  // "Font" has an action (text and hex views).
  bool fontAction = false;
  // The data did not match its format: the window shows failureText in an
  // error box, then the hex view (kind is Hex).
  bool failed = false;
  std::string failureText;
};

// The view of a data entry's page. `custom` and `typeName`/`typeId` come from
// the entry's record, `parentText` is the text of the entry node's parent
// (the name-level entry). Empty data gives no view.
ResourceDataView ChooseResourceDataView(bool custom, std::string_view typeName, uint16_t typeId,
                                        std::string_view parentText,
                                        std::span<const uint8_t> data);

// The hex view of the data (no lines; "Save" writes the data unchanged).
ResourceDataView HexDataView(std::span<const uint8_t> data);

// A bitmap resource completed to the bytes of a .bmp file.
std::vector<uint8_t> BitmapFile(std::span<const uint8_t> data);

// An icon resource (one image) as the bytes of a .ico file.
std::vector<uint8_t> IconFile(std::span<const uint8_t> data);

std::vector<std::string> MenuText(std::span<const uint8_t> data);

// `blockId` is the integer ID of the block's name-level entry.
std::vector<std::string> StringTableText(std::span<const uint8_t> data, int64_t blockId);

enum class GroupKind { Cursor, Icon };
std::vector<std::string> GroupText(std::span<const uint8_t> data, GroupKind kind);

std::vector<std::string> VersionText(std::span<const uint8_t> data);

std::vector<std::string> PackageText(std::span<const uint8_t> data);

// A DESCRIPTION resource: one zero-terminated UTF-16 text, split at its line
// breaks.
std::vector<std::string> DescriptionText(std::span<const uint8_t> data);

// The view of an RCDATA resource, chosen by the text of its name-level entry.
ResourceDataView RcdataView(std::string_view parentText, std::span<const uint8_t> data);

// True when the lines joined as the text view shows them are empty after
// trimming blanks and control characters.
bool TextIsBlank(const std::vector<std::string>& lines);

}  // namespace ts::pe

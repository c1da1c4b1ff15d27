#include "pe/resource_data.h"

#include <algorithm>
#include <charconv>

#include "base/ansi_text.h"
#include "base/hex_text.h"
#include "pe/tpf0_text.h"
#include "base/utf8.h"

namespace ts::pe {
namespace {

std::string Quoted(std::string_view text) {
  std::string out(1, '"');
  out += text;
  out += '"';
  return out;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}

ResourceDataView TextView(std::vector<std::string> lines) {
  ResourceDataView view;
  view.kind = ResourceViewKind::Text;
  std::string text = JoinLines(lines);
  view.saveBytes.assign(text.begin(), text.end());
  view.saveFilter = kTextFilter;
  view.fontAction = true;
  view.lines = std::move(lines);
  return view;
}

// Text view of the lines, or the hex view when they hold nothing to read.
ResourceDataView TextOrHex(std::vector<std::string> lines, std::span<const uint8_t> data) {
  if (TextIsBlank(lines)) return HexDataView(data);
  return TextView(std::move(lines));
}

// The bytes up to the first zero byte (all of them without one).
std::string_view UpToZero(std::span<const uint8_t> data) {
  std::string_view all(reinterpret_cast<const char*>(data.data()), data.size());
  return all.substr(0, all.find('\0'));
}

// Colours in the table of a bitmap header whose colour count field is 0.
uint32_t DefaultColours(uint16_t bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, static_cast<uint16_t>(v));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}

std::string NameOf(uint32_t value, std::initializer_list<std::pair<uint32_t, const char*>> table) {
  for (auto& [v, name] : table)
    if (v == value) return name;
  return "UNKNOWN";
}

constexpr size_t kFixedFileInfoSize = 52;

// The value of the version resource's root block when the block is whole:
// its lengths inside the data, its key terminated, a value of at least the
// fixed file information's size.
std::span<const uint8_t> RootBlockValue(std::span<const uint8_t> data) {
  if (data.size() < 6) return {};
  ByteReader r(data);
  size_t length = r.U16();
  size_t valueLength = r.U16();
  r.U16();  // type
  if (length > data.size() || length < 6) return {};
  ByteReader block(data.first(length), 6);
  try {
    block.ZString16();
    size_t value = (block.pos() + 3) & ~size_t{3};
    if (valueLength < kFixedFileInfoSize || value > length || valueLength > length - value)
      return {};
    return data.subspan(value, valueLength);
  } catch (const EResourceFormat&) {
    return {};
  }
}

std::string VersionQuad(uint32_t ms, uint32_t ls) {
  return Format("%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
}

}  // namespace

bool TextIsBlank(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    for (char c : line)
      if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

ResourceDataView HexDataView(std::span<const uint8_t> data) {
  ResourceDataView view;
  view.kind = ResourceViewKind::Hex;
  view.saveBytes.assign(data.begin(), data.end());
  view.saveFilter = kAllFilesFilter;
  view.fontAction = true;
  return view;
}

std::vector<uint8_t> BitmapFile(std::span<const uint8_t> data) {
  ByteReader r(data);
  uint32_t headerSize = r.U32();
  uint32_t bits;
  if (headerSize < 40) {
    // Core header: 3-byte colour entries.
    r.Seek(10);
    bits = 14 + 12 + 3 * DefaultColours(r.U16());
  } else {
    r.Seek(14);
    uint16_t bitCount = r.U16();
    uint32_t compression = r.U32();
    r.Seek(32);
    uint32_t colours = r.U32();
    if (colours == 0) colours = DefaultColours(bitCount);
    // Three colour masks follow a 40-byte header of a bit-fields bitmap.
    uint32_t masks = headerSize == 40 && compression == 3 ? 12 : 0;
    bits = 14 + headerSize + masks + 4 * colours;
  }
  std::vector<uint8_t> out;
  out.reserve(data.size() + 14);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, static_cast<uint32_t>(data.size() + 14));
  PutU32(out, 0);
  PutU32(out, bits);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> IconFile(std::span<const uint8_t> data) {
  ByteReader r(data);
  uint32_t width, height;
  uint16_t planes = 1, bitCount = 32;
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data.size() >= 8 && std::equal(kPng, kPng + 8, data.begin())) {
    r.Seek(16);
    auto be = [&r] {
      auto b = r.Bytes(4);
      return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    };
    width = be();
    height = be();
  } else {
    r.U32();
    width = r.U32();
    height = r.U32() / 2;  // the image and its mask
    planes = r.U16();
    bitCount = r.U16();
  }
  std::vector<uint8_t> out;
  out.reserve(data.size() + 22);
  PutU16(out, 0);
  PutU16(out, 1);  // icon
  PutU16(out, 1);  // one image
  out.push_back(static_cast<uint8_t>(width >= 256 ? 0 : width));
  out.push_back(static_cast<uint8_t>(height >= 256 ? 0 : height));
  out.push_back(static_cast<uint8_t>(bitCount > 0 && bitCount < 8 ? 1u << bitCount : 0));
  out.push_back(0);
  PutU16(out, planes);
  PutU16(out, bitCount);
  PutU32(out, static_cast<uint32_t>(data.size()));
  PutU32(out, 22);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<std::string> MenuText(std::span<const uint8_t> data) {
  constexpr uint16_t kPopup = 0x10, kEnd = 0x80;
  ByteReader r(data);
  r.Skip(4);
  std::vector<std::string> lines;
  while (!r.AtEnd()) {
    uint16_t flags = r.U16();
    uint16_t id = flags & kPopup ? 0 : r.U16();
    std::string text = Utf16ToUtf8(r.ZString16());
    if (text.empty())
      lines.push_back("MENUITEM SEPARATOR");
    else if (flags & kPopup)
      lines.push_back("POPUP " + Quoted(text));
    else
      lines.push_back("MENUITEM " + Quoted(text) + ",  " + std::to_string(id));
    if (flags & kEnd) lines.push_back("ENDPOPUP");
  }
  return lines;
}

std::vector<std::string> StringTableText(std::span<const uint8_t> data, int64_t blockId) {
  ByteReader r(data);
  std::vector<std::string> lines;
  for (int i = 0; i < 16; ++i) {
    uint16_t n = r.U16();
    if (n == 0) continue;
    std::string text = Utf16ToUtf8(r.String16(n));
    lines.push_back(std::to_string((blockId - 1) * 16 + i) + ",  " + Quoted(text));
  }
  return lines;
}

std::vector<std::string> GroupText(std::span<const uint8_t> data, GroupKind kind) {
  ByteReader r(data);
  r.Skip(4);
  unsigned count = r.U16();
  const char* format = kind == GroupKind::Cursor ? "%u X %u %u Bit(s); Cursor Ordinal: %u"
                                                 : "%u X %u %u Bit(s); Icon Ordinal: %u";
  std::vector<std::string> lines;
  for (unsigned i = 0; i < count || i == 0; ++i) {
    size_t entry = 6 + 14 * size_t{i};
    r.Seek(entry);
    unsigned width = kind == GroupKind::Cursor ? r.U16() : r.U8();
    r.Seek(entry + 6);
    unsigned bitCount = r.U16();
    r.Seek(entry + 12);
    unsigned id = r.U16();
    lines.push_back(Format(format, width, width, bitCount, id));
  }
  return lines;
}

std::vector<std::string> VersionText(std::span<const uint8_t> data) {
  ByteReader r(data);
  uint16_t length = r.U16(), valueLength = r.U16(), type = r.U16();
  std::u16string key;
  while (!r.AtEnd() && r.left() >= 2) {
    char16_t c = r.U16();
    if (c == 0) break;
    key.push_back(c);
  }
  std::vector<std::string> lines = {
      "Length: " + IntToHex(length, 4), "ValueLength: " + IntToHex(valueLength, 4),
      "Type: " + IntToHex(type, 4), "Name: " + Utf16ToUtf8(key)};
  std::span<const uint8_t> fixed = RootBlockValue(data);
  if (fixed.empty()) return lines;
  ByteReader f(fixed);
  uint32_t v[13];
  for (uint32_t& x : v) x = f.U32();
  lines.push_back("");
  lines.push_back("FixedFileInfo:");
  lines.push_back("Signature: " + IntToHex(v[0], 8));
  lines.push_back(Format("StrucVersion: %u.%u", v[1] >> 16, v[1] & 0xFFFF));
  lines.push_back("FileVersion: " + VersionQuad(v[2], v[3]));
  lines.push_back("ProductVersion: " + VersionQuad(v[4], v[5]));
  lines.push_back(Format("FileFlagsMask: %u.%u", v[6] >> 16, v[6] & 0xFFFF));
  lines.push_back("FileFlags: " + NameOf(v[7], {{1, "DEBUG"},
                                                {2, "PRERELEASE"},
                                                {4, "PATCHED"},
                                                {8, "PRIVATEBUILD"},
                                                {16, "INFOINFERRED"},
                                                {32, "SPECIALBUILD"}}));
  lines.push_back("FileOS: " + NameOf(v[8], {{0, "UNKNOWN"},
                                             {1, "WINDOWS16"},
                                             {2, "PM16"},
                                             {3, "PM32"},
                                             {4, "WINDOWS32"},
                                             {0x10000, "DOS"},
                                             {0x10001, "DOS_WINDOWS16"},
                                             {0x10004, "DOS_WINDOWS32"},
                                             {0x20000, "OS216"},
                                             {0x20002, "OS216_PM16"},
                                             {0x30000, "OS232"},
                                             {0x30003, "OS232_PM32"},
                                             {0x40000, "NT"},
                                             {0x40004, "NT_WINDOWS32"}}));
  lines.push_back("FileType: " + NameOf(v[9], {{0, "UNKNOWN"},
                                               {1, "APP"},
                                               {2, "DLL"},
                                               {3, "DRV"},
                                               {4, "FONT"},
                                               {5, "VXD"},
                                               {7, "STATIC_LIB"}}));
  lines.push_back("FileSubtype: " + NameOf(v[10], {{0, "UNKNOWN"},
                                                   {1, "PRINTER"},
                                                   {2, "KEYBOARD"},
                                                   {3, "LANGUAGE"},
                                                   {4, "DISPLAY"},
                                                   {5, "MOUSE"},
                                                   {6, "NETWORK"},
                                                   {7, "SYSTEM"},
                                                   {8, "INSTALLABLE"},
                                                   {9, "SOUND"},
                                                   {10, "COMM"}}));
  lines.push_back("FileDate: 00:00:00  00.00.0000");
  return lines;
}

std::vector<std::string> PackageText(std::span<const uint8_t> data) {
  ByteReader r(data);
  uint32_t flags = r.U32(), requiresCount = r.U32();
  std::vector<std::string> lines = {Format("Flags: %X RequiresCount: %X", flags, requiresCount)};
  if (requiresCount > 0) {
    lines.insert(lines.end(), {"", "Packages:", "HashCode\tName", std::string(44, '-')});
  }
  for (uint32_t i = 0; i < requiresCount; ++i) {
    uint8_t hash = r.U8();
    lines.push_back(Format("%X", hash) + "\t\t" + r.ZString());
  }
  uint32_t units = r.U32();
  if (units > 0) {
    lines.insert(lines.end(), {"", "Units:", "Flags\tHashCode\tName", std::string(60, '-')});
  }
  for (uint32_t i = 0; i < units; ++i) {
    uint8_t unitFlags = r.U8(), hash = r.U8();
    lines.push_back(IntToHex(unitFlags, 2) + "\t" + IntToHex(hash, 2) + "\t\t" + r.ZString());
  }
  return lines;
}

std::vector<std::string> DescriptionText(std::span<const uint8_t> data) {
  std::u16string text;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (c == 0) break;
    text.push_back(c);
  }
  return SplitLines(Utf16ToUtf8(text));
}

ResourceDataView RcdataView(std::string_view parentText, std::span<const uint8_t> data) {
  if (parentText == "PACKAGEINFO") return TextOrHex(PackageText(data), data);
  if (parentText == "DESCRIPTION") return TextOrHex(DescriptionText(data), data);
  if (UpToZero(data).find("TPF0") != std::string_view::npos)
    return TextOrHex(Tpf0ToText(data), data);
  return HexDataView(data);
}

namespace {

ResourceDataView PictureView(ResourceViewKind kind, std::span<const uint8_t> data) {
  ResourceDataView view;
  view.kind = kind;
  view.image.assign(data.begin(), data.end());
  return view;
}

int64_t BlockId(std::string_view parentText) {
  int64_t id = 0;
  auto [end, ec] = std::from_chars(parentText.data(), parentText.data() + parentText.size(), id);
  if (ec != std::errc() || end != parentText.data() + parentText.size())
    throw EResourceFormat("string table block without an integer ID");
  return id;
}

ResourceDataView ChooseView(bool custom, std::string_view typeName, uint16_t typeId,
                            std::string_view parentText, std::span<const uint8_t> data) {
  if (custom) {
    if (typeName == "TEXT" || typeName == "REGINST") return TextView(SplitLines(AnsiToUtf8(UpToZero(data))));
    if (typeName == "AVI") {
      ResourceDataView view = PictureView(ResourceViewKind::Avi, data);
      view.saveBytes = view.image;
      view.saveFilter = kVideoFilter;
      return view;
    }
    return HexDataView(data);
  }
  switch (typeId) {
    case 1: return PictureView(ResourceViewKind::Cursor, data);
    case 2: {
      ResourceDataView view;
      view.kind = ResourceViewKind::Bitmap;
      view.image = BitmapFile(data);
      view.saveBytes = view.image;
      view.saveFilter = kBitmapFilter;
      return view;
    }
    case 3: {
      ResourceDataView view = PictureView(ResourceViewKind::Icon, data);
      // An image the icon file cannot describe is no icon either: the
      // picture stays empty and there is nothing to save.
      try {
        view.saveBytes = IconFile(data);
        view.saveFilter = kIconFilter;
      } catch (const EResourceFormat&) {
      }
      return view;
    }
    case 4: return TextView(MenuText(data));
    case 6: return TextOrHex(StringTableText(data, BlockId(parentText)), data);
    case 10: return RcdataView(parentText, data);
    case 12: return TextOrHex(GroupText(data, GroupKind::Cursor), data);
    case 14: return TextOrHex(GroupText(data, GroupKind::Icon), data);
    case 16: return TextOrHex(VersionText(data), data);
    default: return HexDataView(data);
  }
}

}  // namespace

ResourceDataView ChooseResourceDataView(bool custom, std::string_view typeName, uint16_t typeId,
                                        std::string_view parentText,
                                        std::span<const uint8_t> data) {
  if (data.empty()) return {};
  try {
    return ChooseView(custom, typeName, typeId, parentText, data);
  } catch (const EResourceFormat&) {
    ResourceDataView view = HexDataView(data);
    view.failed = true;
    view.failureText = kUnknownFormatText;
    return view;
  }
}

}  // namespace ts::pe

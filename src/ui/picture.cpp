#include "ui/picture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ui/file_bytes.h"
#include "ui/icon_save.h"

namespace ts::ui {

const TClassInfo& TGraphic::StaticClass() {
  static const TClassInfo info("TGraphic", &TPersistent::StaticClass());
  return info;
}

const TClassInfo& TBitmap::StaticClass() {
  static const TClassInfo info("TBitmap", &TGraphic::StaticClass());
  return info;
}

const TClassInfo& TIcon::StaticClass() {
  static const TClassInfo info("TIcon", &TGraphic::StaticClass());
  return info;
}

const TClassInfo& TPicture::StaticClass() {
  static const TClassInfo info("TPicture", &TPersistent::StaticClass());
  return info;
}

namespace {

constexpr char kBadBitmap[] = "Bitmap image is not valid";
constexpr char kBadIcon[] = "Icon image is not valid";
constexpr size_t kFileHeader = 14;

[[noreturn]] void Invalid(const char* reason) { throw std::runtime_error(reason); }

// Where a packed bitmap's parts lie: header, colour table (with the masks
// of a bit-fields bitmap), pixels.
struct DibLayout {
  BITMAPINFOHEADER info{};
  size_t header = 0, table = 0, bits = 0;
};

// The layout of the packed bitmap at the start of `dib`; raises when its
// header is not one the system reads. The pixels are not checked here.
DibLayout ReadDibLayout(std::span<const uint8_t> dib) {
  DibLayout l;
  uint32_t size = 0;
  if (dib.size() < 4) Invalid(kBadBitmap);
  std::memcpy(&size, dib.data(), 4);
  l.header = size;
  if (size == sizeof(BITMAPCOREHEADER)) {
    if (dib.size() < size) Invalid(kBadBitmap);
    BITMAPCOREHEADER core;
    std::memcpy(&core, dib.data(), sizeof core);
    l.info = {sizeof l.info, core.bcWidth, core.bcHeight, core.bcPlanes, core.bcBitCount, BI_RGB, 0, 0, 0, 0, 0};
  } else {
    if (size < sizeof(BITMAPINFOHEADER) || size > 1024 || dib.size() < size) Invalid(kBadBitmap);
    std::memcpy(&l.info, dib.data(), sizeof l.info);
  }
  const BITMAPINFOHEADER& h = l.info;
  static constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1 ||
      std::find(std::begin(kDepths), std::end(kDepths), h.biBitCount) == std::end(kDepths))
    Invalid(kBadBitmap);
  const uint64_t colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : 1u << h.biBitCount) : h.biClrUsed;
  if (colours > 256 && h.biBitCount <= 8) Invalid(kBadBitmap);
  if (colours > 0x10000) Invalid(kBadBitmap);
  l.table = static_cast<size_t>(colours) * (size == sizeof(BITMAPCOREHEADER) ? 3 : 4) +
            (h.biCompression == BI_BITFIELDS && size == sizeof(BITMAPINFOHEADER) ? 12 : 0);
  const bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
  if (!rle && h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) Invalid(kBadBitmap);
  const uint64_t stride = ((static_cast<uint64_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  const uint64_t bits = rle ? h.biSizeImage : stride * static_cast<uint64_t>(std::llabs(h.biHeight));
  if (bits == 0 || bits > 0x7FFFFFFF) Invalid(kBadBitmap);
  l.bits = static_cast<size_t>(bits);
  return l;
}

HGLOBAL GlobalCopy(const std::vector<uint8_t>& bytes) {
  HGLOBAL g = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!g) throw std::runtime_error("Out of memory");
  void* p = ::GlobalLock(g);
  std::memcpy(p, bytes.data(), bytes.size());
  ::GlobalUnlock(g);
  return g;
}

std::vector<uint8_t> GlobalBytes(HANDLE data) {
  const SIZE_T size = data ? ::GlobalSize(data) : 0;
  const void* p = size ? ::GlobalLock(data) : nullptr;
  if (!p) return {};
  std::vector<uint8_t> bytes(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
  ::GlobalUnlock(data);
  return bytes;
}

// The picture kinds by file extension, in the order the file dialogs offer
// them.
struct GraphicKind {
  const char* extension;
  const char* description;
  std::unique_ptr<TGraphic> (*make)();
};
const GraphicKind kKinds[] = {
    {"bmp", "Bitmaps", [] { return std::unique_ptr<TGraphic>(new TBitmap); }},
    {"ico", "Icons", [] { return std::unique_ptr<TGraphic>(new TIcon); }},
};

std::string Extension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("\\/:");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

// ---- TGraphic ---------------------------------------------------------------

void TGraphic::LoadFromFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  try {
    LoadFromBytes(bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error("Cannot load picture \"" + path + "\". " + e.what());
  }
}

void TGraphic::SaveToFile(const std::string& path) const {
  if (Empty()) throw std::runtime_error("Cannot save picture \"" + path + "\". The picture is empty");
  const std::vector<uint8_t> bytes = SaveToBytes();
  WriteFileBytes(path, bytes.data(), bytes.size());
}

// ---- TBitmap ----------------------------------------------------------------

void TBitmap::LoadFromBytes(std::span<const uint8_t> file) {
  if (file.size() < kFileHeader || file[0] != 'B' || file[1] != 'M') Invalid(kBadBitmap);
  uint32_t bitsOffset = 0;
  std::memcpy(&bitsOffset, file.data() + 10, 4);
  const std::span<const uint8_t> dib = file.subspan(kFileHeader);
  const DibLayout l = ReadDibLayout(dib);
  const size_t head = l.header + l.table;
  if (head > dib.size() || bitsOffset < kFileHeader + head || bitsOffset > file.size() ||
      l.bits > file.size() - bitsOffset)
    Invalid(kBadBitmap);
  // The pixels follow the colour table in the packed form, whatever gap the
  // file left.
  std::vector<uint8_t> packed(dib.begin(), dib.begin() + static_cast<ptrdiff_t>(head));
  packed.insert(packed.end(), file.begin() + bitsOffset, file.begin() + bitsOffset + static_cast<ptrdiff_t>(l.bits));
  LoadFromDib(packed);
}

void TBitmap::LoadFromDib(std::span<const uint8_t> dib) {
  const DibLayout l = ReadDibLayout(dib);
  const size_t head = l.header + l.table;
  if (head > dib.size() || l.bits > dib.size() - head) Invalid(kBadBitmap);
  const auto* header = reinterpret_cast<const BITMAPINFO*>(dib.data());
  void* bits = nullptr;
  platform::UniqueGdiObject made(::CreateDIBSection(nullptr, header, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!made || !bits) Invalid(kBadBitmap);
  const int rows = ::SetDIBits(platform::GetDC(nullptr).hdc(), static_cast<HBITMAP>(made.get()), 0,
                               static_cast<UINT>(std::abs(l.info.biHeight)), dib.data() + head, header, DIB_RGB_COLORS);
  if (rows == 0) Invalid(kBadBitmap);
  dib_.assign(dib.begin(), dib.begin() + static_cast<ptrdiff_t>(head + l.bits));
  handle_ = std::move(made);
  size_ = {l.info.biWidth, std::abs(l.info.biHeight)};
  Changed();
}

std::vector<uint8_t> TBitmap::SaveToBytes() const {
  if (dib_.empty()) return {};
  const DibLayout l = ReadDibLayout(dib_);
  std::vector<uint8_t> file(kFileHeader);
  const uint32_t size = static_cast<uint32_t>(kFileHeader + dib_.size());
  const uint32_t bitsOffset = static_cast<uint32_t>(kFileHeader + l.header + l.table);
  file[0] = 'B';
  file[1] = 'M';
  std::memcpy(file.data() + 2, &size, 4);
  std::memcpy(file.data() + 10, &bitsOffset, 4);
  file.insert(file.end(), dib_.begin(), dib_.end());
  return file;
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(*this);
  return copy;
}

void TBitmap::Assign(const TBitmap& other) {
  if (&other == this) return;
  if (other.Empty())
    Clear();
  else
    LoadFromDib(other.dib_);
}

void TBitmap::Clear() {
  if (dib_.empty() && !handle_) return;
  dib_.clear();
  handle_.reset();
  size_ = {0, 0};
  Changed();
}

void TBitmap::Draw(HDC dc, int x, int y) const {
  if (!handle_) return;
  const platform::UniqueMemoryDc mem(::CreateCompatibleDC(dc));
  HGDIOBJ old = ::SelectObject(mem.get(), handle_.get());
  ::BitBlt(dc, x, y, size_.cx, size_.cy, mem.get(), 0, 0, SRCCOPY);
  ::SelectObject(mem.get(), old);
}

// ---- TIcon ------------------------------------------------------------------

void TIcon::Take(platform::UniqueIcon icon, bool cursor) {
  ICONINFO ii{};
  if (!::GetIconInfo(icon.get(), &ii)) Invalid(kBadIcon);
  platform::UniqueGdiObject color(ii.hbmColor), mask(ii.hbmMask);
  BITMAP bm{};
  ::GetObjectW(mask.get(), sizeof bm, &bm);
  handle_ = std::move(icon);
  size_ = {bm.bmWidth, color ? bm.bmHeight : bm.bmHeight / 2};
  cursor_ = cursor;
}

// An .ico file: a directory of images; the one shown is the first at the
// system's icon size, else the first.
void TIcon::LoadFromBytes(std::span<const uint8_t> file) {
  auto u16 = [&](size_t at) { return static_cast<unsigned>(file[at] | file[at + 1] << 8); };
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, file.data() + at, 4);
    return v;
  };
  if (file.size() < 6 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0) Invalid(kBadIcon);
  const unsigned count = u16(4);
  if (file.size() < 6 + 16ull * count) Invalid(kBadIcon);
  const int want = ::GetSystemMetrics(SM_CXICON);
  size_t pick = count;
  for (unsigned i = 0; i < count; ++i) {
    const size_t entry = 6 + 16ull * i;
    const uint32_t bytes = u32(entry + 8), offset = u32(entry + 12);
    if (bytes == 0 || offset > file.size() || bytes > file.size() - offset) Invalid(kBadIcon);
    const int width = file[entry] ? file[entry] : 256;
    if (pick == count && width == want) pick = i;
  }
  if (pick == count) pick = 0;
  const size_t entry = 6 + 16 * pick;
  const uint32_t bytes = u32(entry + 8), offset = u32(entry + 12);
  platform::UniqueIcon h(::CreateIconFromResourceEx(const_cast<PBYTE>(file.data() + offset), bytes, TRUE, 0x00030000,
                                                    0, 0, LR_DEFAULTCOLOR));
  if (!h) Invalid(kBadIcon);
  Take(std::move(h), false);
  file_.assign(file.begin(), file.end());
  Changed();
}

bool TIcon::LoadFromResource(std::span<const uint8_t> data, bool icon, uint32_t version) {
  file_.clear();
  handle_.reset();
  size_ = {0, 0};
  platform::UniqueIcon h(data.empty() ? nullptr
                                      : ::CreateIconFromResourceEx(const_cast<PBYTE>(data.data()),
                                                                   static_cast<DWORD>(data.size()), icon ? TRUE : FALSE,
                                                                   version, 0, 0, LR_DEFAULTCOLOR));
  bool ok = h.valid();
  if (ok) {
    try {
      Take(std::move(h), !icon);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  Changed();
  return ok;
}

void TIcon::SetHandle(HICON icon) {
  file_.clear();
  handle_.reset();
  size_ = {0, 0};
  cursor_ = false;
  if (icon) {
    platform::UniqueIcon copy(::CopyIcon(icon));
    if (!copy) Invalid(kBadIcon);
    Take(std::move(copy), false);
  }
  Changed();
}

std::vector<uint8_t> TIcon::SaveToBytes() const {
  if (!file_.empty()) return file_;
  std::vector<uint8_t> bytes = IconToFileBytes(Handle());
  if (bytes.empty() && handle_) Invalid(kBadIcon);
  return bytes;
}

void TIcon::Assign(const TIcon& other) {
  if (&other == this) return;
  if (!other.file_.empty()) {
    LoadFromBytes(other.file_);
  } else {
    SetHandle(other.Handle());
    cursor_ = other.cursor_;
  }
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto copy = std::make_unique<TIcon>();
  copy->Assign(*this);
  return copy;
}

void TIcon::Draw(HDC dc, int x, int y) const {
  if (handle_) ::DrawIconEx(dc, x, y, Handle(), size_.cx, size_.cy, 0, nullptr, DI_NORMAL);
}

// ---- TPicture ---------------------------------------------------------------

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_) graphic_->OnChange = [this](TObject*) { Changed(); };
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  Adopt(std::move(graphic));
  Changed();
}

TBitmap& TPicture::Bitmap() {
  if (!As<TBitmap>(graphic_.get())) SetGraphic(std::make_unique<TBitmap>());
  return *static_cast<TBitmap*>(graphic_.get());
}

TIcon& TPicture::Icon() {
  if (!As<TIcon>(graphic_.get())) SetGraphic(std::make_unique<TIcon>());
  return *static_cast<TIcon*>(graphic_.get());
}

void TPicture::Assign(const TPicture& other) {
  if (&other != this) Assign(other.Graphic());
}

void TPicture::Assign(const TGraphic* graphic) {
  SetGraphic(graphic ? graphic->Clone() : nullptr);
}

void TPicture::LoadFromFile(const std::string& path) {
  const std::string ext = Extension(path);
  for (const GraphicKind& k : kKinds) {
    if (ext != k.extension) continue;
    std::unique_ptr<TGraphic> g = k.make();
    g->LoadFromFile(path);
    SetGraphic(std::move(g));
    return;
  }
  throw std::runtime_error("Cannot load picture \"" + path + "\". Unknown picture file extension (." + ext + ")");
}

void TPicture::SaveToFile(const std::string& path) const {
  if (!graphic_) throw std::runtime_error("Cannot save picture \"" + path + "\". The picture is empty");
  graphic_->SaveToFile(path);
}

bool TPicture::SupportsClipboardFormat(UINT format) { return format == CF_DIB || format == IconClipboardFormat(); }

void TPicture::SaveToClipboardFormat(UINT& format, HANDLE& data, HPALETTE& palette) const {
  palette = nullptr;
  if (const TIcon* icon = As<TIcon>(graphic_.get())) {
    format = IconClipboardFormat();
    data = icon->Empty() ? nullptr : GlobalCopy(icon->SaveToBytes());
    return;
  }
  // No graphic goes as an empty bitmap.
  format = CF_DIB;
  const TBitmap* bitmap = As<TBitmap>(graphic_.get());
  data = bitmap && !bitmap->Empty() ? GlobalCopy(bitmap->Dib()) : nullptr;
}

void TPicture::LoadFromClipboardFormat(UINT format, HANDLE data, HPALETTE) {
  if (!SupportsClipboardFormat(format)) throw std::runtime_error("Unsupported clipboard format");
  const std::vector<uint8_t> bytes = GlobalBytes(data);
  if (format == CF_DIB) {
    auto bitmap = std::make_unique<TBitmap>();
    if (!bytes.empty()) bitmap->LoadFromDib(bytes);
    SetGraphic(std::move(bitmap));
  } else {
    auto icon = std::make_unique<TIcon>();
    if (!bytes.empty()) icon->LoadFromBytes(bytes);
    SetGraphic(std::move(icon));
  }
}

UINT PictureClipboardFormat() {
  static const UINT format = ::RegisterClipboardFormatW(L"Taskscope Picture");
  return format;
}

UINT IconClipboardFormat() {
  static const UINT format = ::RegisterClipboardFormatW(L"Taskscope Icon");
  return format;
}

std::string GraphicFilter() {
  std::string all, each;
  for (const GraphicKind& k : kKinds) {
    const std::string mask = std::string("*.") + k.extension;
    all += (all.empty() ? "" : ";") + mask;
    each += std::string("|") + k.description + " (" + mask + ")|" + mask;
  }
  return "All (" + all + ")|" + all + each;
}

}  // namespace ts::ui

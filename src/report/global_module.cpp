/*
 * Draws the application's toolbar pictures into one image list and holds the single TGlobalModule
 * that owns that list. The module also offers shared helpers: message boxes titled with the
 * application title, a small printf-like formatter over string and integer arguments, a tip read
 * from a file's version resource, and the preferred image base read from a PE file's headers. The
 * instance is made on the first call to CreateGlobalModule or GlobalModule, and its constructor
 * draws every picture, so that first call pays for the drawing.
 */
#include "report/global_module.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "platform/shell_api.h"
#include "logic/process_version_strings.h"
#include "report/list_text.h"
#include "ui/app.h"

namespace report {
namespace {

// BuildToolbarImages fills every square with this colour before drawing, and ImageList_AddMasked
// makes it transparent, so no visible pixel may use it. Ellipse also reads it as "no fill".
constexpr COLORREF kKey = RGB(255, 0, 255);  // transparent in the image list

// Small GDI drawing kit for 16x16 pictures.
class Canvas {
 public:
  explicit Canvas(HDC dc) : dc_(dc) {}
  // Right and bottom are exclusive, as with FillRect. Each call creates a brush and frees it on
  // return.
  void Fill(int l, int t, int r, int b, COLORREF c) {
    RECT rc{l, t, r, b};
    platform::UniqueBrush brush(::CreateSolidBrush(c));
    ::FillRect(dc_, &rc, brush.get());
  }
  // Right and bottom are exclusive, so Frame(1, 1, 15, 15) outlines pixels 1 through 14 on each
  // side, exactly the edge of what Fill covers for the same rectangle.
  void Frame(int l, int t, int r, int b, COLORREF c) {
    Line(l, t, r - 1, t, c);
    Line(r - 1, t, r - 1, b - 1, c);
    Line(r - 1, b - 1, l, b - 1, c);
    Line(l, b - 1, l, t, c);
  }
  void Box(int l, int t, int r, int b, COLORREF fill, COLORREF edge) {
    Fill(l, t, r, b, fill);
    Frame(l, t, r, b, edge);
  }
  // LineTo leaves out the end point, so SetPixel adds it; for width 1, Line(4, 7, 11, 7) colours x
  // = 4 through 11. The pen is selected only for this call.
  void Line(int x1, int y1, int x2, int y2, COLORREF c, int width = 1) {
    platform::UniquePen pen(::CreatePen(PS_SOLID, width, c));
    platform::SelectObjectScope select(dc_, pen.get());
    ::MoveToEx(dc_, x1, y1, nullptr);
    ::LineTo(dc_, x2, y2);
    ::SetPixel(dc_, x2, y2, c);
  }
  void Pixel(int x, int y, COLORREF c) { ::SetPixel(dc_, x, y, c); }
  // When fill is kKey, the stock null brush is used, so only the outline is drawn.
  void Ellipse(int l, int t, int r, int b, COLORREF fill, COLORREF edge, int width = 1) {
    platform::UniquePen pen(::CreatePen(PS_SOLID, width, edge));
    platform::UniqueBrush brush(fill == kKey ? nullptr : ::CreateSolidBrush(fill));
    platform::SelectObjectScope p(dc_, pen.get());
    platform::SelectObjectScope b2(dc_, brush ? static_cast<HGDIOBJ>(brush.get()) : ::GetStockObject(NULL_BRUSH));
    ::Ellipse(dc_, l, t, r, b);
  }
  void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2, COLORREF c, int width) {
    platform::UniquePen pen(::CreatePen(PS_SOLID, width, c));
    platform::SelectObjectScope p(dc_, pen.get());
    ::Arc(dc_, l, t, r, b, x1, y1, x2, y2);
  }
  // The outline and the interior share one colour.
  void Polygon(std::initializer_list<POINT> points, COLORREF fill) {
    std::vector<POINT> pts(points);
    platform::UniquePen pen(::CreatePen(PS_SOLID, 1, fill));
    platform::UniqueBrush brush(::CreateSolidBrush(fill));
    platform::SelectObjectScope p(dc_, pen.get());
    platform::SelectObjectScope b(dc_, brush.get());
    ::Polygon(dc_, pts.data(), static_cast<int>(pts.size()));
  }
  // A negative height asks for character height in pixels. The text is centred on one line and
  // DT_NOCLIP lets it pass its rectangle, although the clip rectangle set by BuildToolbarImages
  // still bounds it.
  void Text(int l, int t, int r, int b, const wchar_t* text, COLORREF c, int height, bool bold) {
    platform::UniqueFont font(::CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0,
                                            0, NONANTIALIASED_QUALITY, 0, L"Tahoma"));
    platform::SelectObjectScope f(dc_, font.get());
    ::SetBkMode(dc_, TRANSPARENT);
    ::SetTextColor(dc_, c);
    RECT rc{l, t, r, b};
    ::DrawTextW(dc_, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  }

 private:
  HDC dc_;
};

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGray = RGB(128, 128, 128),
                   kLight = RGB(200, 200, 200), kBlue = RGB(0, 64, 192), kNavy = RGB(0, 0, 128),
                   kGreen = RGB(0, 150, 0), kDarkGreen = RGB(0, 90, 0), kRed = RGB(210, 0, 0),
                   kOrange = RGB(255, 170, 40), kYellow = RGB(255, 230, 120), kPale = RGB(220, 235, 250);

// A white sheet with a gray border.
void Page(Canvas& c, int l, int t, int r, int b) { c.Box(l, t, r, b, kWhite, kGray); }

void Floppy(Canvas& c) {
  c.Box(1, 1, 15, 15, kBlue, kNavy);
  c.Fill(4, 2, 12, 7, kWhite);
  c.Fill(9, 3, 11, 6, kBlue);
  c.Fill(4, 10, 12, 15, kLight);
}

void Speaker(Canvas& c) {
  c.Fill(1, 6, 5, 11, kGray);
  c.Polygon({{4, 6}, {9, 1}, {9, 15}, {4, 10}}, kBlack);
}

// Every other pixel of the rectangle's edge (right and bottom exclusive).
void DottedFrame(Canvas& c, int l, int t, int r, int b, COLORREF color) {
  // Over 0..16, the dots fall at 0, 2, ..., 14 along rows 0 and 15 and along columns 0 and 15.
  for (int x = l; x < r; x += 2) {
    c.Pixel(x, t, color);
    c.Pixel(x, b - 1, color);
  }
  for (int y = t; y < b; y += 2) {
    c.Pixel(l, y, color);
    c.Pixel(r - 1, y, color);
  }
}

// Each case paints one picture at logical 0..16 in both directions; BuildToolbarImages moves the
// origin so the same coordinates land in that picture's square. An index with no case stays in the
// key colour and ends up transparent.
void DrawPicture(Canvas& c, int index) {
  switch (index) {
    case images::kRefresh:
      // Two arcs of one circle, with filled triangles at the top-right and bottom-left corners.
      c.Arc(2, 2, 14, 14, 14, 4, 2, 8, kGreen, 2);
      c.Arc(2, 2, 14, 14, 2, 12, 14, 8, kGreen, 2);
      c.Polygon({{10, 1}, {15, 1}, {15, 6}}, kDarkGreen);
      c.Polygon({{1, 10}, {1, 15}, {6, 15}}, kDarkGreen);
      break;
    case images::kSave:
      Floppy(c);
      break;
    case images::kProperties:
      Page(c, 2, 1, 14, 15);
      c.Fill(3, 2, 13, 5, kBlue);
      for (int y = 7; y <= 13; y += 2) c.Line(4, y, 11, y, kGray);
      break;
    case images::kModule:
      c.Box(3, 3, 13, 13, kGreen, kDarkGreen);
      for (int p = 4; p <= 11; p += 3) {
        c.Line(p, 0, p, 2, kGray);
        c.Line(p, 13, p, 15, kGray);
        c.Line(0, p, 2, p, kGray);
        c.Line(13, p, 15, p, kGray);
      }
      c.Fill(6, 6, 10, 10, kYellow);
      break;
    case images::kFind:
      c.Ellipse(1, 1, 11, 11, kPale, kBlack, 2);
      c.Line(9, 9, 14, 14, kNavy, 3);
      break;
    case images::kCopy:
      Page(c, 1, 1, 10, 11);
      for (int y = 3; y <= 8; y += 2) c.Line(3, y, 7, y, kGray);
      Page(c, 6, 5, 15, 15);
      for (int y = 7; y <= 13; y += 2) c.Line(8, y, 12, y, kBlue);
      break;
    case images::kSelectAll:
      DottedFrame(c, 0, 0, 16, 16, kBlack);
      for (int y = 3; y <= 11; y += 4) c.Fill(3, y, 13, y + 2, kBlue);
      break;
    case images::kAllocation:
      c.Box(1, 3, 15, 13, kOrange, kRed);
      c.Line(1, 8, 14, 8, kRed);
      break;
    case images::kModuleAtBase:
      c.Box(1, 3, 15, 13, kGreen, kDarkGreen);
      c.Line(1, 8, 14, 8, kDarkGreen);
      break;
    case images::kContinuation:
      c.Fill(1, 3, 15, 13, kPale);
      DottedFrame(c, 1, 3, 15, 13, kBlue);
      break;
    case images::kDumpPe:
      Page(c, 1, 1, 15, 15);
      c.Text(1, 2, 15, 14, L"PE", kRed, 9, true);
      break;
    case images::kViewAsText:
      Page(c, 2, 1, 14, 15);
      c.Text(2, 1, 14, 15, L"A", kNavy, 12, true);
      break;
    case images::kSaveData:
      Floppy(c);
      c.Polygon({{8, 7}, {15, 7}, {11, 12}}, kRed);
      break;
    case images::kSoundOff:
      Speaker(c);
      c.Line(10, 5, 15, 10, kRed, 2);
      c.Line(15, 5, 10, 10, kRed, 2);
      break;
    case images::kSoundOn:
      Speaker(c);
      c.Line(11, 6, 12, 7, kBlue);
      c.Line(12, 7, 12, 9, kBlue);
      c.Line(12, 9, 11, 10, kBlue);
      c.Line(13, 3, 15, 6, kBlue);
      c.Line(15, 6, 15, 10, kBlue);
      c.Line(15, 10, 13, 13, kBlue);
      break;
    case images::kHeapList:
      // Three boxes at y = 2, 6 and 10; the middle one is orange.
      for (int y = 2; y <= 10; y += 4) c.Box(2, y, 14, y + 4, y == 6 ? kOrange : kYellow, kGray);
      break;
    case images::kMemoryList:
      c.Box(1, 4, 15, 12, kDarkGreen, kBlack);
      for (int x = 3; x <= 12; x += 3) c.Fill(x, 6, x + 2, 10, kYellow);
      for (int x = 2; x <= 14; x += 2) c.Pixel(x, 13, kGray);
      break;
    case images::kPriority:
      c.Polygon({{4, 1}, {8, 6}, {0, 6}}, kGreen);
      c.Fill(3, 6, 6, 11, kGreen);
      c.Polygon({{12, 15}, {16, 10}, {8, 10}}, kRed);
      c.Fill(10, 5, 13, 10, kRed);
      break;
    case images::kTerminate:
      c.Box(1, 2, 15, 14, kWhite, kNavy);
      c.Fill(2, 3, 14, 5, kBlue);
      c.Line(4, 7, 11, 12, kRed, 2);
      c.Line(11, 7, 4, 12, kRed, 2);
      break;
    case images::kHotTrack:
      c.Text(0, 0, 16, 11, L"ab", kBlue, 10, true);
      c.Line(2, 12, 13, 12, kBlue);
      c.Polygon({{10, 6}, {15, 11}, {12, 11}}, kBlack);
      break;
    case images::kInfoTip:
      c.Box(1, 2, 15, 11, kYellow, kBlack);
      c.Polygon({{4, 10}, {8, 10}, {3, 15}}, kBlack);
      c.Line(4, 5, 11, 5, kGray);
      c.Line(4, 8, 9, 8, kGray);
      break;
    case images::kCheckImageBase:
      c.Box(1, 5, 11, 14, kPale, kBlue);
      c.Line(6, 8, 9, 12, kGreen, 2);
      c.Line(9, 12, 15, 2, kGreen, 2);
      break;
    case images::kTabProcesses:
      c.Box(1, 1, 15, 15, kWhite, kNavy);
      c.Fill(2, 2, 14, 4, kBlue);
      for (int y = 6; y <= 12; y += 3) {
        c.Fill(3, y, 5, y + 2, kGreen);
        c.Line(6, y, 12, y, kGray);
      }
      break;
    case images::kTabApplications:
      c.Box(1, 2, 15, 14, kPale, kNavy);
      c.Fill(2, 3, 14, 6, kBlue);
      c.Fill(11, 4, 13, 5, kWhite);
      break;
    case images::kTabStartup:
      c.Ellipse(1, 1, 15, 15, kGreen, kDarkGreen);
      c.Polygon({{6, 4}, {12, 8}, {6, 12}}, kWhite);
      break;
    case images::kTabServices:
      for (int i = 0; i < 4; ++i) {
        // i = 0..3 places the teeth at (7,1), (1,7), (7,13) and (13,7): top, left, bottom and
        // right of the wheel.
        const int x = i % 2 == 0 ? 7 : (i == 1 ? 1 : 13), y = i % 2 == 1 ? 7 : (i == 0 ? 1 : 13);
        c.Fill(x, y, x + 2, y + 2, kGray);
      }
      c.Ellipse(3, 3, 13, 13, kLight, kGray, 2);
      c.Ellipse(6, 6, 10, 10, kWhite, kGray);
      break;
    case images::kTabDrivers:
      c.Box(3, 3, 13, 13, kGray, kBlack);
      for (int p = 4; p <= 11; p += 3) {
        c.Line(p, 0, p, 2, kBlack);
        c.Line(p, 13, p, 15, kBlack);
      }
      c.Text(3, 3, 13, 13, L"D", kWhite, 8, true);
      break;
    case images::kTabDlls:
      c.Box(1, 1, 9, 9, kOrange, kRed);
      c.Box(7, 7, 15, 15, kPale, kBlue);
      c.Line(5, 9, 7, 11, kBlack);
      break;
    case images::kTabHosts:
      c.Ellipse(1, 1, 15, 15, kPale, kBlue);
      c.Ellipse(5, 1, 11, 15, kPale, kBlue);
      c.Line(1, 8, 14, 8, kBlue);
      c.Line(3, 4, 12, 4, kBlue);
      c.Line(3, 11, 12, 11, kBlue);
      break;
    default:
      break;  // unused index: stays transparent
  }
}

// If ImageList_Create fails, a null list is returned. If the DC or the strip cannot be made, the
// list is returned with no pictures, so users of the list check for both.
platform::UniqueImageList BuildToolbarImages() {
  platform::UniqueImageList list(::ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, images::kCount, 8));
  if (!list) return list;
  // Every picture drawn side by side on one strip, handed to the list in one call: a bitmap
  // and a masked add per picture made this a tenth of a second of every start.
  platform::WindowDC screen(nullptr);
  // A memory DC and a strip 16 * kCount pixels wide, both compatible with the screen.
  platform::UniqueMemoryDC dc(::CreateCompatibleDC(screen.get()));
  platform::UniqueBitmap strip(::CreateCompatibleBitmap(screen.get(), 16 * images::kCount, 16));
  if (!dc || !strip) return list;
  {
    // The scope ends before ImageList_AddMasked runs, so the strip is no longer selected into the
    // DC when the list copies it.
    platform::SelectObjectScope select(dc.get(), strip.get());
    Canvas canvas(dc.get());
    // The origin moves 16 pixels per picture; for example, picture 3 lands on x = 48..63.
    // IntersectClipRect works in logical coordinates, so after the move 0..16 is that picture's
    // square, and resetting the clip first keeps earlier squares from narrowing it.
    for (int i = 0; i < images::kCount; ++i) {
      ::SetViewportOrgEx(dc.get(), 16 * i, 0, nullptr);
      ::SelectClipRgn(dc.get(), nullptr);
      ::IntersectClipRect(dc.get(), 0, 0, 16, 16);  // a picture stays inside its own square
      // Painting the key colour first makes every pixel a picture leaves alone transparent.
      canvas.Fill(0, 0, 16, 16, kKey);
      DrawPicture(canvas, i);
    }
    ::SetViewportOrgEx(dc.get(), 0, 0, nullptr);
    ::SelectClipRgn(dc.get(), nullptr);
  }
  ::ImageList_AddMasked(list.get(), strip.get(), kKey);
  return list;
}

// A single function-local slot that stays empty until CreateGlobalModule fills it.
std::unique_ptr<TGlobalModule>& Instance() {
  static std::unique_ptr<TGlobalModule> instance;
  return instance;
}

}  // namespace

// The save dialog defaults to .txt files, with a filter of the form "label|pattern".
TGlobalModule::TGlobalModule() : images_(BuildToolbarImages()) {
  SaveDialog.DefaultExt = L"txt";
  SaveDialog.Filter = L"Text file (*.txt)|*.txt";
}

// The first call makes the instance; every later call returns the same one.
TGlobalModule& CreateGlobalModule() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<TGlobalModule>();
  return *instance;
}

// Because GlobalModule also creates on demand, callers need no start-up order.
TGlobalModule& GlobalModule() { return CreateGlobalModule(); }

// Returns MessageBoxW's button id, for example IDYES.
int TGlobalModule::ShowAppMessage(const std::wstring& text, UINT flags) {
  return ::MessageBoxW(ui::MainWindow(), text.c_str(), ui::ApplicationTitle().c_str(), flags);
}

// Copies text up to each '%', skips flag, width and precision characters, then acts on the type
// character. "%%" gives '%'. Each other conversion takes the next argument: 's' appends a string
// argument, and any other type formats an integer argument. An argument of the wrong kind is used
// up with no output, and so is a conversion with no argument left. For example, "%5d items" with
// {42} builds "%5lld" and gives "   42 items".
std::wstring TGlobalModule::FormatText(std::wstring_view format, std::initializer_list<FormatArg> args) {
  std::wstring out;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') {
      out += format[i];
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && wcschr(L"-+ #0123456789.", format[j])) ++j;
    // A '%' followed only by flag characters ends the output there; the rest of the format is
    // dropped.
    if (j >= format.size()) break;
    const wchar_t type = format[j];
    if (type == L'%') {
      out += L'%';
    } else if (next != args.end()) {
      const FormatArg& arg = *next++;
      if (type == L's') {
        if (const auto* s = std::get_if<std::wstring>(&arg)) out += *s;
      } else if (const auto* n = std::get_if<int64_t>(&arg)) {
        // Numbers go through the C formatter with the flags, width and precision given.
        std::wstring conversion(format.substr(i, j - i));
        conversion += L"ll";
        conversion += type;
        wchar_t buffer[64];
        // swprintf returns a negative value on failure or when 64 characters are not enough;
        // nothing is appended then.
        const int len = std::swprintf(buffer, 64, conversion.c_str(), static_cast<long long>(*n));
        if (len > 0) out.append(buffer, len);
      }
    }
    // The loop's ++i then resumes right after the type character.
    i = j;
  }
  return out;
}

int TGlobalModule::ShowAppMessageFmt(std::wstring_view format, std::initializer_list<FormatArg> args, UINT flags) {
  return ShowAppMessage(FormatText(format, args), flags);
}

bool TGlobalModule::IsBlank(std::wstring_view text) { return report::IsBlank(text); }

std::wstring TGlobalModule::VersionTip(const std::wstring& path, platform::ShellApi& shell) {
  const auto resource = shell.LoadVersionResource(path);
  if (!resource) return L"";
  // The strings of the first translation; what cannot be read stays empty.
  std::wstring version, description;
  if (const auto translation = resource->FirstTranslation()) {
    version = resource->StringValue(process::VersionStringPath(*translation, L"FileVersion")).value_or(L"");
    description = resource->StringValue(process::VersionStringPath(*translation, L"FileDescription")).value_or(L"");
  }
  return IsBlank(description) ? version : version + L"\r\n" + description;
}

// Returns 0 on any failure: the file cannot be opened, a read comes up short, the DOS or NT
// signature is wrong, or the optional header's magic is neither the 32-bit nor the 64-bit value.
uint32_t TGlobalModule::ReadImageBase(const std::wstring& path) {
  platform::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 0;
  // Seeks to the offset and counts a read as good only if it fills all size bytes.
  auto readAt = [&](uint32_t offset, void* buffer, DWORD size) {
    LARGE_INTEGER at;
    at.QuadPart = offset;
    DWORD got = 0;
    return ::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) &&
           ::ReadFile(file.get(), buffer, size, &got, nullptr) && got == size;
  };
  IMAGE_DOS_HEADER dos{};
  if (!readAt(0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return 0;
  // Signature, file header, then the optional header up to and including its ImageBase.
  struct {
    DWORD signature;
    IMAGE_FILE_HEADER fileHeader;
    WORD magic;
    BYTE rest[30];
  } nt{};
  // Past the two-byte magic, a 32-bit optional header's ImageBase sits at 28..31, ending at
  // BaseOfData + 8, and a 64-bit one's sits at 24..31. So 30 bytes of rest cover both.
  static_assert(sizeof nt.rest == offsetof(IMAGE_OPTIONAL_HEADER32, BaseOfData) + 8 - sizeof(WORD));
  // The NT headers start e_lfanew bytes from the beginning of the file.
  const uint32_t at = static_cast<uint32_t>(dos.e_lfanew);
  if (!readAt(at, &nt, sizeof nt) || nt.signature != IMAGE_NT_SIGNATURE) return 0;
  uint32_t base = 0;
  // Offsets into rest are optional-header offsets minus the two magic bytes already read into
  // nt.magic. Four little-endian bytes give the whole 32-bit base, or the low half of a 64-bit
  // one.
  if (nt.magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC)
    std::memcpy(&base, nt.rest + offsetof(IMAGE_OPTIONAL_HEADER32, ImageBase) - sizeof(WORD), sizeof base);
  else if (nt.magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC)  // 64-bit image: the low half of its base
    std::memcpy(&base, nt.rest + offsetof(IMAGE_OPTIONAL_HEADER64, ImageBase) - sizeof(WORD), sizeof base);
  return base;
}

}  // namespace report

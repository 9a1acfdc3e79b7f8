// Folder searches, shell links and file deletion on the running system.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/folder_api.h"
#include "platform/unique_handle.h"

namespace platform {
namespace {

// FindFirstFileW reports failure with INVALID_HANDLE_VALUE, so that is the empty value here, and
// find handles are closed with FindClose rather than CloseHandle.
struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle Empty() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  static void Close(Handle h) { ::FindClose(h); }
};
using UniqueFindHandle = UniqueResource<FindHandleTraits>;

// An owned COM interface pointer.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  // The held pointer is not released first, so this is meant for an empty ComPtr that a creation
  // or QueryInterface call fills.
  void** put() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

class Win32FolderApi final : public FolderApi {
 public:
  std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& pattern) override {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    // The folder and pattern are joined with nothing between them, so the folder must already end
    // in a path separator.
    UniqueFindHandle find(::FindFirstFileW((folder + pattern).c_str(), &found));
    if (!find) return names;
    do {
      // Directories, "." and ".." among them, are skipped; the names are bare file names without
      // the folder.
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(found.cFileName);
    } while (::FindNextFileW(find.get(), &found));
    return names;
  }

  std::wstring ResolveShortcutTarget(const std::wstring& path) override {
    // COM lives only for this call. The ComPtrs are declared after it, so they are released before
    // CoUninitialize runs.
    CoInit com;
    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put())))
      return {};
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.put()))) return {};
    // A file that is no link fails to load; GetPath then gives nothing.
    if (FAILED(file->Load(path.c_str(), STGM_READ))) return {};
    wchar_t target[MAX_PATH] = {};
    WIN32_FIND_DATAW data{};
    // Only S_OK counts; S_FALSE, which comes back when the link has no path, also gives an empty
    // string.
    if (link->GetPath(target, MAX_PATH, &data, 0) != S_OK) return {};
    return target;
  }

  uint32_t RemoveFile(const std::wstring& path) override {
    return ::DeleteFileW(path.c_str()) ? 0 : static_cast<uint32_t>(::GetLastError());
  }
};

}  // namespace

FolderApi& RealFolderApi() {
  static Win32FolderApi api;
  return api;
}

}  // namespace platform

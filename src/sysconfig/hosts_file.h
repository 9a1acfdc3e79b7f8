// Reading the hosts file and writing a file so that a failure leaves the old one whole.
#pragma once
#include <string>
#include <string_view>

namespace platform {
class ShellApi;
}

namespace sysconfig {

// The system folder, "\drivers\etc\", "hosts".
std::wstring HostsFilePath(platform::ShellApi& shell);
// The backup next to it: "hosts[Bakup Crete By Vantorel]".
std::wstring HostsBackupPath(platform::ShellApi& shell);

// The file's bytes (opened for reading, others may read but not write). A file that cannot be
// opened or read raises errors::FileError "Cannot open file".
std::string ReadWholeFile(const std::wstring& path);

// Writes bytes to a temporary file in the same folder and puts it in place of path in one step
// (an existing file keeps its attributes and security). The file is first checked for being
// writable: a read-only or locked file raises errors::FileError "Cannot create file" before
// anything is written, and any later failure leaves the old file as it was.
void ReplaceFileContents(const std::wstring& path, std::string_view bytes);

}  // namespace sysconfig

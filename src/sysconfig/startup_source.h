// Reads the autostart entries of the machine: the values of the registry sources and the files
// of the startup folders, as the rows of the startup list.
#pragma once
#include <string>
#include <vector>

#include "logic/startup_sources.h"

namespace platform {
class FolderApi;
class ProcessApi;
class RegistryApi;
class ShellApi;
}  // namespace platform

namespace sysconfig {

// One row of the startup list: five columns, the small icon and the state image.
struct StartupEntry {
  std::wstring name;         // value name, or file name with extension
  std::wstring command;      // value data, or the shortcut's target
  std::wstring location;     // hive name, or "Windows AutoRun"
  std::wstring displayPath;  // display key path, or the folder ending in a backslash
  std::wstring keyPath;      // the key as opened under the hive (registry rows only)
  int icon = 0;              // index in the system small-icon list
  int stateImage = 0;        // 3 registry, 4 startup folder
};

constexpr int kRegistryStateImage = 3;
constexpr int kFolderStateImage = 4;

// The command path of a row, with the system's lower case.
std::wstring CommandPath(const std::wstring& command);

// The platform areas a reload reads.
struct StartupReaders {
  platform::RegistryApi& registry;
  platform::FolderApi& folders;
  platform::ShellApi& shell;        // special folders
  platform::ProcessApi& processes;  // icons of the system image list
};

// The values of one key, read-only; a key that cannot be opened adds nothing.
void LoadRegistrySource(const logic::StartupSource& source, StartupReaders& readers, std::vector<StartupEntry>& out);
// One pattern of one startup folder (a path ending in a backslash; empty adds nothing).
void LoadStartupFolder(const std::wstring& folder, const std::wstring& pattern, StartupReaders& readers,
                       std::vector<StartupEntry>& out);
// Every source of a full reload, in order.
std::vector<StartupEntry> ReadStartupEntries(StartupReaders& readers);

}  // namespace sysconfig

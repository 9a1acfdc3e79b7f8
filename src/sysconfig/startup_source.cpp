/*
 * Builds the rows of the startup list by walking logic::StartupReloadOrder() and appending each
 * source's rows, in that order, to one vector. Folder sources resolve a special folder, force a
 * trailing backslash and list the files that match the source's pattern, with each shortcut's
 * target as the command. Registry sources list each value of one key under its hive. Each row gets
 * an index in the system small-icon list and a state image: 3 for registry rows, 4 for folder
 * rows.
 */
#include "sysconfig/startup_source.h"

#include "platform/folder_api.h"
#include "platform/registry_api.h"
#include "platform/shell_api.h"
#include "platform/text_codec.h"
#include "process/process_facts.h"

namespace sysconfig {

std::wstring CommandPath(const std::wstring& command) {
  return logic::StartupCommandPath(command, platform::SystemEncoding());
}

void LoadRegistrySource(const logic::StartupSource& source, StartupReaders& readers, std::vector<StartupEntry>& out) {
  // The key is read at the path that logic::KeyPathUnderHive gives, while the row's keyPath keeps
  // the source's full keyPath.
  const auto values = readers.registry.ReadValues(source.hive, std::wstring(logic::KeyPathUnderHive(source.keyPath)));
  if (!values) return;
  for (const platform::RegistryValue& value : *values) {
    StartupEntry entry;
    entry.name = value.name;
    // A value that is no string, or that could not be read, is still listed, and the reload
    // goes on with the next one.
    entry.command = value.read ? logic::RegistryValueText(value.type, value.data) : std::wstring();
    entry.location = source.hiveName;
    entry.displayPath = source.displayPath;
    entry.keyPath = source.keyPath;
    // Rows of a Dll source take the icon looked up for the bare ".dll" extension, not the icon of
    // their command's path.
    const std::wstring iconPath = source.icon == logic::StartupIcon::Dll ? L".dll" : CommandPath(entry.command);
    entry.icon = process::SystemIconIndex(iconPath, readers.processes);
    entry.stateImage = kRegistryStateImage;
    out.push_back(std::move(entry));
  }
}

void LoadStartupFolder(const std::wstring& folder, const std::wstring& pattern, StartupReaders& readers,
                       std::vector<StartupEntry>& out) {
  // An empty folder path adds no rows, and no search is made.
  if (folder.empty()) return;
  for (const std::wstring& name : readers.folders.FindFiles(folder, pattern)) {
    StartupEntry entry;
    entry.name = name;
    // The folder already ends in a backslash, so folder + name is the file's full path.
    entry.command = readers.folders.ResolveShortcutTarget(folder + name);
    // Folder rows leave keyPath empty.
    entry.location = logic::kFolderLocation;
    entry.displayPath = folder;
    entry.icon = process::SystemIconIndex(folder + name, readers.processes);
    entry.stateImage = kFolderStateImage;
    out.push_back(std::move(entry));
  }
}

std::vector<StartupEntry> ReadStartupEntries(StartupReaders& readers) {
  std::vector<StartupEntry> entries;
  for (const logic::StartupSource& source : logic::StartupReloadOrder()) {
    if (source.folder) {
      // A special folder that yields an empty path reaches LoadStartupFolder empty and is skipped
      // there.
      const std::wstring folder = logic::FolderWithBackslash(process::SpecialFolderPath(source.csidl, readers.shell));
      LoadStartupFolder(folder, source.pattern, readers, entries);
    } else {
      LoadRegistrySource(source, readers, entries);
    }
  }
  return entries;
}

}  // namespace sysconfig

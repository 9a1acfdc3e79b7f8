// The single-instance check against the real named objects, with a second process for the
// second instance: the test program starts itself to play it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/single_instance.h"
#include "platform/sleeper_child.h"
#include "platform/unique_handle.h"

namespace {

// These carry the path and the result file name to the child; CreateProcessW is given no
// environment block, so the child inherits them, and they are cleared right after.
constexpr wchar_t kPathVariable[] = L"VANTOREL_INSTANCE_PATH";
constexpr wchar_t kResultVariable[] = L"VANTOREL_INSTANCE_RESULT";

// A path of its own per test and run, so no block survives into another test.
std::wstring TestPath(const wchar_t* name) {
  // For name "first" in process 1234 this gives C:\测试\first-1234\vantorel.exe; the path need not
  // exist, because only names are derived from it.
  return L"C:\\测试\\" + std::wstring(name) + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"\\vantorel.exe";
}

// Copies the real identity and replaces only the executable path, so the shared names follow the
// test path.
app::InstanceIdentity Identity(const std::wstring& path) {
  app::InstanceIdentity identity = app::CurrentInstanceIdentity();
  identity.executablePath = path;
  return identity;
}

// The shared block seen from outside, as any other process could see and write it.
class RawBlock {
 public:
  // Builds the same name the instance uses, base name plus map suffix; if that mapping already
  // exists CreateFileMappingW opens it, so reads and writes reach the live block. On failure the
  // view stays empty and ok() is false.
  explicit RawBlock(const std::wstring& path) {
    const std::wstring name = app::InstanceBaseName(path) + app::kInstanceMapSuffix;
    mapping_.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(app::InstanceTable),
                                        name.c_str()));
    if (mapping_) view_.reset(::MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(app::InstanceTable)));
  }
  bool ok() const { return static_cast<bool>(view_); }
  // Returns a copy, so later writes by the instance do not change a value already read.
  app::InstanceTable Read() const { return *static_cast<const app::InstanceTable*>(view_.get()); }
  void Write(const app::InstanceTable& table) { *static_cast<app::InstanceTable*>(view_.get()) = table; }

 private:
  platform::UniqueHandle mapping_;
  platform::UniqueMappedView view_;
};

// Fills slots from the start with the values given and leaves the rest as the table's defaults;
// the vector must not hold more values than the table has slots.
app::InstanceTable Table(uint16_t maxCount, uint16_t count, std::vector<uint32_t> slots) {
  app::InstanceTable table;
  table.maxCount = maxCount;
  table.count = count;
  std::copy(slots.begin(), slots.end(), table.slots.begin());
  return table;
}

std::vector<uint32_t> Listed(const app::InstanceTable& table) {
  // Clamps the count to the slot total, so a written count of 60000 lists every slot instead of
  // reading past the array.
  return {table.slots.begin(), table.slots.begin() + std::min<size_t>(table.count, app::kInstanceSlots)};
}

// Change messages that reached this thread: through a window, or posted to the thread (no window).
struct Received {
  HWND window;
  WPARAM code;
  LPARAM processId;
  // The defaulted comparison orders by window, then code, then pid, which Sorted uses to compare
  // regardless of arrival order.
  auto operator<=>(const Received&) const = default;
};
// Lets gtest print Received values in failure messages.
void PrintTo(const Received& r, std::ostream* os) {
  *os << "{window " << r.window << ", code " << r.code << ", pid " << r.processId << "}";
}
// Which arrives first depends on how the queue hands out sent and posted messages.
std::vector<Received> Sorted(std::vector<Received> v) {
  std::sort(v.begin(), v.end());
  return v;
}
// Zero means nothing is watched; both recorders skip message 0, so WM_NULL is never recorded.
UINT g_watchedMessage = 0;
std::vector<Received> g_received;

// Records messages sent or dispatched to this class's windows.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != 0 && message == g_watchedMessage) g_received.push_back({hwnd, wParam, lParam});
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Thread messages have no window and never reach a window procedure, so they are recorded
    // here, with a null window; windowed ones are recorded by RecordingProc on dispatch.
    if (msg.hwnd == nullptr && msg.message == g_watchedMessage) g_received.push_back({nullptr, msg.wParam, msg.lParam});
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

class TopWindow {
 public:
  explicit TopWindow(const wchar_t* caption, HWND owner = nullptr, bool show = true) {
    // The class is registered once per process, on the first construction.
    static const ATOM atom = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = RecordingProc;
      wc.hInstance = ::GetModuleHandleW(nullptr);
      wc.lpszClassName = L"VantorelInstanceTestWindow";
      wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      return ::RegisterClassW(&wc);
    }();
    hwnd_ = ::CreateWindowExW(0, MAKEINTATOM(atom), caption, WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, owner, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
    if (show) ::ShowWindow(hwnd_, SW_SHOWNORMAL);
    // Handles creation and show messages before the test goes on.
    PumpMessages();
  }
  TopWindow(const TopWindow&) = delete;
  TopWindow& operator=(const TopWindow&) = delete;
  ~TopWindow() { ::DestroyWindow(hwnd_); }
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// The defaults (exit code 1, empty result) make a child that never started, or never wrote its
// result, read as a failure.
struct ChildOutcome {
  bool finished = false;
  DWORD exitCode = 1;
  std::string result;
  DWORD processId = 0;
};

// Starts this test program as another instance for the path and serves this thread's windows
// while it runs, as a running program's message loop would.
ChildOutcome RunAnotherInstance(const std::wstring& path) {
  ChildOutcome outcome;
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  // A name per parent process id, deleted before the start so an old result is never read.
  const std::wstring resultFile =
      std::wstring(temp) + L"vantorel-instance-" + std::to_wstring(::GetCurrentProcessId()) + L".txt";
  ::DeleteFileW(resultFile.c_str());
  ::SetEnvironmentVariableW(kPathVariable, path.c_str());
  ::SetEnvironmentVariableW(kResultVariable, resultFile.c_str());

  const std::wstring exe = app::CurrentInstanceIdentity().executablePath;
  // Runs only the disabled child test, which the flag to also run disabled tests enables.
  std::wstring commandLine = L"\"" + exe +
                             L"\" --gtest_filter=InstanceChild.DISABLED_ActAsAnotherInstance "
                             L"--gtest_also_run_disabled_tests --gtest_color=no";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Handles are not inherited; the environment is, carrying the two variables just set.
  const BOOL started =
      ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  ::SetEnvironmentVariableW(kPathVariable, nullptr);
  ::SetEnvironmentVariableW(kResultVariable, nullptr);
  // If the start failed, finished stays false and the caller's assertion fails.
  if (!started) return outcome;
  platform::UniqueHandle process(pi.hProcess), thread(pi.hThread);
  outcome.processId = pi.dwProcessId;

  // Waits at most 30 s, pumping messages on each pass so the thread's windows are served while the
  // child runs; MsgWaitForMultipleObjects wakes on the child's exit or on new input.
  const ULONGLONG deadline = ::GetTickCount64() + 30000;
  for (;;) {
    PumpMessages();
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) break;
    HANDLE h = process.get();
    const DWORD wait = ::MsgWaitForMultipleObjects(1, &h, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) {
      outcome.finished = true;
      break;
    }
    if (wait == WAIT_FAILED) break;
  }
  // On timeout the child is terminated with exit code 99 and given up to 5 s to end.
  if (!outcome.finished) {
    ::TerminateProcess(process.get(), 99);
    ::WaitForSingleObject(process.get(), 5000);
  }
  // Collects messages that arrived after the last wait, before the caller inspects g_received.
  PumpMessages();
  ::GetExitCodeProcess(process.get(), &outcome.exitCode);
  {
    std::ifstream in{std::filesystem::path(resultFile)};
    // A missing file leaves the result empty.
    std::getline(in, outcome.result);
  }
  ::DeleteFileW(resultFile.c_str());
  return outcome;
}

std::wstring Variable(const wchar_t* name) {
  wchar_t buffer[1024];
  const DWORD n = ::GetEnvironmentVariableW(name, buffer, 1024);
  // A value of 1024 characters or more, or an unset variable, both give an empty string, which the
  // child test asserts against.
  return n > 0 && n < 1024 ? std::wstring(buffer, n) : std::wstring();
}

// Played by the started copy: the program's start-up step for the path given, its outcome
// written where the first process reads it. Disabled so that it runs only when asked for.
TEST(InstanceChild, DISABLED_ActAsAnotherInstance) {
  const std::wstring path = Variable(kPathVariable), resultFile = Variable(kResultVariable);
  ASSERT_FALSE(path.empty());
  ASSERT_FALSE(resultFile.empty());
  // Acquire runs the start-up step for the given path; its result becomes "only" or "second" in
  // the file.
  const auto acquired = app::SingleInstance::Acquire(Identity(path));
  std::ofstream(std::filesystem::path(resultFile)) << (acquired ? "only" : "second") << "\n";
}

TEST(SingleInstance, AnotherProcessForThePathBringsTheFirstBack) {
  const std::wstring path = TestPath(L"first");
  TopWindow first(L"第一个实例");
  // A window that can take the foreground from it without being taken for the application
  // window itself (that one has no owner).
  TopWindow hiddenOwner(L"", nullptr, false);
  TopWindow other(L"其他窗口", hiddenOwner.get());
  // The same registered name as the instance's, so its change messages can be recognised here.
  g_watchedMessage = ::RegisterWindowMessageW((app::InstanceBaseName(path) + app::kInstanceMessageSuffix).c_str());
  g_received.clear();

  app::SingleInstance instance(Identity(path));
  ASSERT_EQ(instance.ChangeMessage(), g_watchedMessage);
  ASSERT_TRUE(instance.IsOnlyInstance());
  ASSERT_TRUE(instance.IsRegistered());
  PumpMessages();
  const LPARAM own = ::GetCurrentProcessId();
  // Every change goes to the thread of each listed instance and to each of that thread's windows.
  const auto announced = [&](WPARAM code, LPARAM id) {
    // Four copies of each change: one posted to the thread, with a null window, and one to each of
    // the three windows.
    return Sorted(
        {{nullptr, code, id}, {first.get(), code, id}, {hiddenOwner.get(), code, id}, {other.get(), code, id}});
  };
  // Being the only one is announced to the listed instances, which is this one alone.
  EXPECT_EQ(Sorted(g_received), announced(1, own));
  RawBlock block(path);
  ASSERT_TRUE(block.ok());
  EXPECT_EQ(block.Read().maxCount, 1);
  EXPECT_EQ(Listed(block.Read()), std::vector<uint32_t>{::GetCurrentProcessId()});

  const struct {
    const wchar_t* name;
    std::wstring path;
    bool minimised;
    const char* result;
    bool broughtBack;
  } cases[] = {
      {L"same path, minimised", path, true, "second", true},
      {L"same path, behind another window", path, false, "second", true},
      {L"other path", TestPath(L"other"), true, "only", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::ShowWindow(first.get(), c.minimised ? SW_MINIMIZE : SW_RESTORE);
    ::SetForegroundWindow(other.get());
    PumpMessages();
    ASSERT_EQ(::IsIconic(first.get()) != FALSE, c.minimised);
    ASSERT_EQ(::GetForegroundWindow(), other.get());
    g_received.clear();

    const ChildOutcome child = RunAnotherInstance(c.path);
    ASSERT_TRUE(child.finished);
    EXPECT_EQ(child.exitCode, 0u);
    EXPECT_EQ(child.result, c.result);
    // The first window stays minimised only when it was minimised and was not brought back.
    EXPECT_EQ(::IsIconic(first.get()) != FALSE, c.minimised && !c.broughtBack);
    if (c.broughtBack) {
      EXPECT_EQ(::GetForegroundWindow(), first.get());
      // Its leaving was announced to us.
      EXPECT_EQ(Sorted(g_received), announced(2, static_cast<LPARAM>(child.processId)));
    } else {
      EXPECT_TRUE(g_received.empty());
    }
    // Either way it is no longer listed, and we still are.
    EXPECT_EQ(Listed(block.Read()), std::vector<uint32_t>{::GetCurrentProcessId()});
  }
  g_watchedMessage = 0;
}

TEST(SingleInstance, ScribbledBlockIsRepairedAtRegistration) {
  const uint32_t own = ::GetCurrentProcessId();
  std::vector<uint32_t> garbage(app::kInstanceSlots);
  // Distinct values, 4 apart above a fixed base, with this process's id planted at slot 17.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = 0xDEAD0000u + static_cast<uint32_t>(i) * 4;
  garbage[17] = own;
  const struct {
    const wchar_t* name;
    app::InstanceTable written;
    uint16_t maxAfter;
  } cases[] = {
      {L"count 60000, maximum 0", Table(0, 60000, {0xFFFFFFFF, 7, own, 0x7FFFFFF0}), 1},
      {L"every slot garbage, maximum huge", Table(60000, 257, garbage), 257},
      {L"own stale entry", Table(1, 2, {own, own}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = TestPath(c.name);
    RawBlock block(path);
    ASSERT_TRUE(block.ok());
    block.Write(c.written);
    const auto start = std::chrono::steady_clock::now();
    {
      // Whatever was written, registration lists only this process, with the maximum the case
      // expects.
      app::SingleInstance instance(Identity(path));
      EXPECT_TRUE(instance.IsOnlyInstance());
      EXPECT_TRUE(instance.IsRegistered());
      EXPECT_EQ(block.Read().maxCount, c.maxAfter);
      EXPECT_EQ(Listed(block.Read()), std::vector<uint32_t>{own});
    }
    // Destroying the instance takes its entry out, leaving the list empty.
    EXPECT_TRUE(Listed(block.Read()).empty());
    // The whole repair and leave must finish within 3 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
}

TEST(SingleInstance, AnotherProgramsPidOrALeftoverCountCannotHoldThePlace) {
  // Another program that any process could write into the block: a running one, and ourselves
  // pretending to be a second entry by a count raised for good.
  testing_support::SleeperChild other;
  // A running process of another program, whose live pid is written into the block.
  ASSERT_TRUE(other.ready());
  const uint32_t own = ::GetCurrentProcessId();
  const struct {
    const wchar_t* name;
    app::InstanceTable written;
  } cases[] = {
      {L"slot 0 names another program", Table(1, 1, {other.pid()})},
      {L"count raised over another program", Table(1, 200, {other.pid(), other.pid(), 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = TestPath(c.name);
    RawBlock block(path);
    ASSERT_TRUE(block.ok());
    block.Write(c.written);
    app::SingleInstance instance(Identity(path));
    EXPECT_TRUE(instance.IsOnlyInstance()) << "starts as the first instance";
    // The written pids are not taken as a first instance; this process becomes the first.
    EXPECT_EQ(instance.FirstInstanceId(), own);
    EXPECT_EQ(Listed(block.Read()), std::vector<uint32_t>{own}) << "the block is repaired";
  }
  // The sleeper's pid is not counted as this program, while this process's own pid is.
  EXPECT_FALSE(app::IsInstanceOfThisProgram(other.pid()));
  EXPECT_TRUE(app::IsInstanceOfThisProgram(own));
}

TEST(SingleInstance, LeavingTakesOnlyTheOwnEntryOutWhateverWasWritten) {
  const uint32_t own = ::GetCurrentProcessId();
  // Every slot holds a stranger's id, except the last, which holds this process's id.
  std::vector<uint32_t> crowded(app::kInstanceSlots, 0xDEAD0000u);
  crowded.back() = own;
  // After leaving, the expected list is compared with the listed slots, and every later slot must
  // be zero.
  const struct {
    const wchar_t* name;
    app::InstanceTable written;
    std::vector<uint32_t> listedAfter;
  } cases[] = {
      {L"later slots move up", Table(1, 3, {0xDEAD0000u, own, 0xDEAD0004u}), {0xDEAD0000u, 0xDEAD0004u}},
      {L"count 60000", Table(1, 60000, crowded), std::vector<uint32_t>(256, 0xDEAD0000u)},
      {L"own entry gone", Table(1, 1, {0xDEAD0000u}), {0xDEAD0000u}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = TestPath(c.name);
    RawBlock block(path);
    ASSERT_TRUE(block.ok());
    {
      app::SingleInstance instance(Identity(path));
      ASSERT_TRUE(instance.IsRegistered());
      // Written while registered, so leaving works on the scribbled contents.
      block.Write(c.written);
    }
    EXPECT_EQ(Listed(block.Read()), c.listedAfter);
    const auto after = block.Read();
    EXPECT_TRUE(std::all_of(after.slots.begin() + c.listedAfter.size(), after.slots.end(),
                            [](uint32_t id) { return id == 0; }));
  }
}

TEST(SingleInstance, UnusableSharedObjectsLeaveTheProgramRunningUnregistered) {
  // The cases: the lock mutex held by another thread, the lock name taken by an event, and the map
  // name taken by an event.
  enum class Obstacle { LockHeldElsewhere, LockNameTaken, MapNameTaken };
  const struct {
    const wchar_t* name;
    Obstacle obstacle;
  } cases[] = {
      {L"lock held by another thread", Obstacle::LockHeldElsewhere},
      {L"lock name taken", Obstacle::LockNameTaken},
      {L"map name taken", Obstacle::MapNameTaken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = TestPath(c.name);
    const std::wstring base = app::InstanceBaseName(path);
    // Manual-reset events: held tells the test the holder owns the mutex, and release lets the
    // holder let go.
    platform::UniqueHandle squatter, held(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::thread holder;
    if (c.obstacle == Obstacle::LockNameTaken)
      squatter.reset(::CreateEventW(nullptr, TRUE, FALSE, (base + app::kInstanceLockSuffix).c_str()));
    if (c.obstacle == Obstacle::MapNameTaken)
      squatter.reset(::CreateEventW(nullptr, TRUE, FALSE, (base + app::kInstanceMapSuffix).c_str()));
    if (c.obstacle == Obstacle::LockHeldElsewhere) {
      holder = std::thread([&] {
        // Created already owned, and kept until release is signalled or 30 s pass.
        platform::UniqueHandle mutex(::CreateMutexW(nullptr, TRUE, (base + app::kInstanceLockSuffix).c_str()));
        ::SetEvent(held.get());
        ::WaitForSingleObject(release.get(), 30000);
        ::ReleaseMutex(mutex.get());
      });
      ASSERT_EQ(::WaitForSingleObject(held.get(), 10000), WAIT_OBJECT_0);
    }
    std::unique_ptr<RawBlock> block;
    // No block for the map case, because the event occupies the map's name.
    if (c.obstacle != Obstacle::MapNameTaken) block = std::make_unique<RawBlock>(path);

    app::InstanceIdentity identity = Identity(path);
    // A 200 ms lock timeout keeps the held-lock case short; the check below allows 3 s.
    identity.lockTimeoutMs = 200;
    const auto start = std::chrono::steady_clock::now();
    {
      app::SingleInstance instance(identity);
      EXPECT_TRUE(instance.IsOnlyInstance());
      EXPECT_FALSE(instance.IsRegistered());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // The instance did not register, so nothing is listed.
    if (block) {
      EXPECT_TRUE(Listed(block->Read()).empty());
    }
    ::SetEvent(release.get());
    if (holder.joinable()) holder.join();
  }
}

}  // namespace

#!/usr/bin/env bash
# Renders the main window's tabs to PNG files under build/screenshots, for a look without
# running anything. Uses its own Wine prefix and a virtual desktop, so windows have frames.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
./scripts/setup.sh
./scripts/build.sh vantorel window_shot actions_shot sleeper memmap_shot_host
source scripts/wine-env.sh "$top/build/wine-shots"
out="$top/build/screenshots"
mkdir -p "$out"
# Every program of this prefix runs in one virtual desktop, so the driver finds the window.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shots /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shots /d 1280x1024 /f >/dev/null 2>&1
# Autostart entries for the startup tab to show.
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v 记事本 /d 'C:\windows\notepad.exe' /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Run' /v Explorer /d '"C:\windows\explorer.exe" /n' /f \
  >/dev/null 2>&1
timeout 120 wine "$top/build/bin/vantorel.exe" >"$out/run.log" 2>&1 &
sleep 4
for tab in 0 1 2 3 4 5 6; do
  timeout 30 wine "$top/build/bin/window_shot.exe" "Z:${out//\//\\}\\tab$tab.bmp" Vantorel.TMainForm $tab 700 \
    >>"$out/run.log" 2>&1 || echo "tab $tab: no picture"
  [ -f "$out/tab$tab.bmp" ] && convert "$out/tab$tab.bmp" "$out/tab$tab.png" && rm "$out/tab$tab.bmp"
done
# A window by its caption: name, command sent first, caption[, window class][, delay ms].
# The windows the main window opens: about (command 1003), run dialog (1100), close question.
shot() {
  timeout 30 wine "$top/build/bin/window_shot.exe" "Z:${out//\//\\}\\$1.bmp" "${4:-Vantorel.TMainForm}" - "${5:-900}" "$2" "$3" \
    >>"$out/run.log" 2>&1 || echo "$1: no picture"
  [ -f "$out/$1.bmp" ] && convert "$out/$1.bmp" "$out/$1.png" && rm "$out/$1.bmp"
}
shot about 1003 关于
shot run 1100 运行
shot close -1 你要做什么？
# The module list window (DumpModules1, command 1011), which also brings up the Views menu.
shot modules 1011 模块列表
# The process windows: the panel, the priority dialog and both tabs of the properties window
# on their own, then the program with a selected row and its popup menu.
timeout 90 wine "$top/build/bin/actions_shot.exe" "Z:${out//\//\\}" >>"$out/run.log" 2>&1 || echo "process windows: no pictures"
timeout 90 wine "$top/build/bin/actions_shot.exe" "Z:${out//\//\\}" program >>"$out/run.log" 2>&1 ||
  echo "program with a selected row: no pictures"
for f in panel priority properties_file properties_modules program popup; do
  [ -f "$out/$f.bmp" ] && convert "$out/$f.bmp" "$out/$f.png" && rm "$out/$f.bmp"
done
# The memory map (byte and text views) and the heap walk window over the picture host itself.
timeout 60 wine "$top/build/bin/memmap_shot_host.exe" >>"$out/run.log" 2>&1 &
sleep 4
shot memory_map 0 "Virtual Memory list - memmap_shot_host.exe" Vantorel.TViewForm 500
shot memory_map_text 0 "Virtual Memory list - memmap_shot_host" Vantorel.TViewForm 500
shot heap_walk 0 "HeapList - memmap_shot_host.exe" Vantorel.TViewForm 500
wineserver -k >/dev/null 2>&1 || true
ls "$out"/*.png

#!/bin/sh
# The window tests that need a real X display, on Xvfb: resizing, and the file
# chooser's Japanese texts. Usage: real_window_check.sh TEST_WINDOW_BINARY
# Exits 77 (skipped) when xvfb-run, xdotool or xprop are not installed.
test_window=$1
for tool in xvfb-run xdotool xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
# No desktop here: Qt's own chooser is the one shown, as on a desktop without a portal.
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$test_window" --gtest_filter='RealWindowTest.*:QtUserInterfaceTest.TheFileChooser*'

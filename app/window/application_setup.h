#pragma once
// What the window program sets on its QApplication before any window opens: its
// names, font and icon, and Qt's own texts (the file chooser, its questions) in
// Japanese. No display name: Qt would append it to every caption.
namespace ltpk {

// True when Qt's Japanese texts were found and installed.
bool SetUpApplication();

}  // namespace ltpk

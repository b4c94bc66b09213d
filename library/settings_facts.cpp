// The settings file as a tool reports it: why it is not read, and a thread count that is none.
#include "archive/archive_threads.h"
#include "library/ltclib_tools.h"
#include "platform/settings.h"

namespace ltclib {

SettingsFacts ReadSettingsFacts() {
  SettingsFacts facts;
  facts.path = ltc::SettingsFilePath();
  const std::optional<std::string> threads = ltc::ReadSetting("archive", "Threads");
  facts.problem = ltc::SettingsFileProblem();
  if (threads && ltc::ParseArchiveThreads(threads->c_str()) == 0) facts.badThreads = threads;
  return facts;
}

}  // namespace ltclib

#include "cli/settings_warning.h"

#include <string>

#include "cli/cli_text.h"
#include "cli/printable.h"
#include "cli/terminal.h"
#include "library/ltclib_tools.h"

namespace ltpk::cli {

void WarnAboutSettings() {
  const ltclib::SettingsFacts facts = ltclib::ReadSettingsFacts();
  const std::string path = PrintablePath(facts.path);
  if (!facts.problem.empty()) PrintError(msg::Format(msg::kSettingsUnread, path, facts.problem));
  if (facts.badThreads)
    PrintError(msg::Format(msg::kBadThreadsSetting, path, Printable(*facts.badThreads),
                           std::to_string(LTC_MAX_ARCHIVE_THREADS)));
}

}  // namespace ltpk::cli

#pragma once
// A scripted user for any interface derived from ltpk::UserInterface: records every
// box, dialog and chooser it is shown, one line each, and answers from queues.
// An unscripted question fails the test and answers Cancel.
//
// Log lines: "M <caption> <icon>: <text>", "Q <caption>: <text>",
// "D <saveName> | <source>" (the save-name dialog as opened),
// "C <filter> .<extension> [<proposed>]", "K <text>" (the code question); derived fakes add their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/authoring/user_interface.h"

namespace ltpk::test {

template <class Interface>
class ScriptedUser : public Interface {
 public:
  std::vector<std::string> log;
  std::deque<bool> questionAnswers;
  std::deque<std::optional<SaveNameFields>> dialogAnswers;  // nothing: Cancel
  std::deque<std::string> chooserAnswers;                   // empty: Cancel
  std::deque<std::optional<std::string>> codeAnswers;       // nothing: Cancel

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
    static const char* const kIcons[] = {"stop", "exclamation", "question"};
    log.push_back("M " + caption + " " + kIcons[static_cast<int>(icon)] + ": " + text);
  }

  bool AskOkCancel(const std::string& text, const std::string& caption) override {
    log.push_back("Q " + caption + ": " + text);
    return Next(questionAnswers, "question: " + text).value_or(false);
  }

  bool EditSaveName(SaveNameFields& fields) override {
    log.push_back("D " + fields.saveName + " | " + fields.source);
    const std::optional<SaveNameFields> answer =
        Next(dialogAnswers, "save-name dialog for " + fields.source).value_or(std::nullopt);
    if (!answer) return false;
    fields = *answer;
    return true;
  }

  std::string ChooseSaveFile(const SaveFileRequest& request) override {
    log.push_back("C " + request.filterName + " ." + request.extension + " [" + request.proposedName + "]");
    return Next(chooserAnswers, "file chooser").value_or(std::string());
  }

  std::optional<ltclib::SecretText> AskCode(const std::string& text) override {
    log.push_back("K " + text);
    const std::optional<std::string> answer = Next(codeAnswers, "code question: " + text).value_or(std::nullopt);
    if (!answer) return std::nullopt;
    return ltclib::SecretText(*answer);
  }

  // The lines beginning "M ".
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    std::copy_if(log.begin(), log.end(), std::back_inserter(messages),
                 [](const std::string& line) { return line.starts_with("M "); });
    return messages;
  }

 private:
  template <class T>
  static std::optional<T> Next(std::deque<T>& answers, const std::string& what) {
    if (answers.empty()) {
      ADD_FAILURE() << "unscripted " << what;
      return std::nullopt;
    }
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }
};

}  // namespace ltpk::test

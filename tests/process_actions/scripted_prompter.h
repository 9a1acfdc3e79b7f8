// A prompter that answers from a script and records every question and message.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "process/prompter.h"

namespace actions_test {

struct Prompt {
  std::wstring text, caption;
  UINT flags = 0;
};

class ScriptedPrompter final : public process::Prompter {
 public:
  std::deque<int> answers;  // empty: IDOK for messages, IDNO for questions
  std::vector<Prompt> asked;

  int Ask(const std::wstring& text, const std::wstring& caption, UINT flags) override {
    asked.push_back({text, caption, flags});
    if (answers.empty()) return (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> out;
    for (const Prompt& p : asked) out.push_back(p.text);
    return out;
  }
};

}  // namespace actions_test

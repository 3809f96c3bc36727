#include "platform/automation/command_line.h"

#include <algorithm>

namespace uptilt {

CommandLine::CommandLine(std::string_view line) : line_(line) {
  size_t i = 0;
  const size_t n = line_.size();
  while (i < n) {
    while (i < n && (line_[i] == ' ' || line_[i] == '\t')) ++i;
    if (i >= n) break;
    Word w{{}, i, i, line_[i] == '"'};
    if (w.quoted) {
      ++i;
      while (i < n && line_[i] != '"') {
        // A backslash keeps the next character, so a quote can sit inside a quoted word.
        if (line_[i] == '\\' && i + 1 < n) ++i;
        w.text += line_[i++];
      }
      if (i >= n) malformed_ = true;
      ++i;
    } else {
      while (i < n && line_[i] != ' ' && line_[i] != '\t') w.text += line_[i++];
    }
    w.end = std::min(i, n);
    words_.push_back(std::move(w));
  }
}

std::string CommandLine::rest(size_t i) const {
  if (i >= words_.size()) return {};
  if (i + 1 == words_.size() && words_[i].quoted) return words_[i].text;
  std::string r = line_.substr(words_[i].begin);
  while (!r.empty() && (r.back() == ' ' || r.back() == '\t' || r.back() == '\r')) r.pop_back();
  return r;
}

std::string CommandLine::after(size_t i) const {
  if (i == 0 || i > words_.size()) return {};
  const size_t start = words_[i - 1].end + 1;
  return start >= line_.size() ? std::string() : line_.substr(start);
}

std::string CommandLine::span(size_t from, size_t to) const {
  if (from >= to || to > words_.size()) return {};
  if (to == from + 1 && words_[from].quoted) return words_[from].text;
  return line_.substr(words_[from].begin, words_[to - 1].end - words_[from].begin);
}

}  // namespace uptilt

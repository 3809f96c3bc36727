#pragma once
// Splits a console line into words. A word in double quotes may hold spaces ("Gate 1");
// the raw text after any word is kept, so a command can take the rest of the line.

#include <string>
#include <string_view>
#include <vector>

namespace uptilt {

class CommandLine {
 public:
  explicit CommandLine(std::string_view line);

  size_t size() const { return words_.size(); }
  const std::string& operator[](size_t i) const { return words_[i].text; }
  // The line from word i to the end, as typed (quotes kept out when it is one quoted word).
  std::string rest(size_t i) const;
  // Everything after word i − 1 and the one space that ends it, spaces kept (typed text).
  std::string after(size_t i) const;
  // The line from the start of word `from` to the end of word `to − 1`, as typed.
  std::string span(size_t from, size_t to) const;
  bool quoted(size_t i) const { return words_[i].quoted; }
  bool malformed() const { return malformed_; }

 private:
  struct Word {
    std::string text;
    size_t begin;  // offsets of the word in the line, quotes included
    size_t end;
    bool quoted;
  };
  std::string line_;
  std::vector<Word> words_;
  bool malformed_ = false;
};

}  // namespace uptilt

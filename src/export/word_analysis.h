// The analysis shared by every Word form: a stored text split into its title area, the
// enacting block (head), the note that follows it, and the body.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::exporting {

struct WordParts {
  bool has_title = false;  // false: the whole text is body, rendered without title
  std::string title;       // the title paragraph and the parenthesised lines after it
  std::string head;        // enacting order up to and including its date line
  std::string note;        // the note after the date line, already filtered
  std::string body;
};

// `text` with ASCII parentheses made full-width, carriage returns removed and spaces
// made full-width: the form every later search expects.
std::string PrepareWordText(std::string_view text);

// The parts of a prepared text. `filter_path` names the filter file applied to the
// lines after the title while they are tested, and to the note.
WordParts AnalyseWordText(std::string_view prepared, const std::string& filter_path);

}  // namespace lawsearch::exporting

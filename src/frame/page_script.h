// The script block of a page: variable definitions that the template's own scripts
// draw the screen from. Text values are written between double quotes, escaped here.
#pragma once

#include <string>
#include <string_view>

namespace lawsearch::frame {

// `text` made safe between double quotes of a page script: backslash, double quote,
// CR and LF become \\, \", \r and \n; "</" becomes "<\/" so no value can end the script
// element, and "<!--" becomes "<\!--" so none can keep it open past its end tag (after
// "<!--", a "<script" makes the browser take the next "</script>" as text). A double-byte
// character (text/gbk.h) is copied whole, so a trail byte equal to "\" is never doubled;
// a lead byte without a trail byte is no character, and is written as "?" so that it
// cannot join the byte after it in the browser's eyes and hide a quote.
std::string EscapeScriptString(std::string_view text);

// `text` escaped and between double quotes: a script string literal.
std::string QuotedScriptString(std::string_view text);

}  // namespace lawsearch::frame

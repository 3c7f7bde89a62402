// The steps that turn a record's text, as the record text reader gives it, into the HTML
// that a record page shows: texts of their own for a few records and libraries, line
// breaks for plain texts, the anchor of a followed citation and the library's prefixes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::record {

// The text of record `gid` of `library`, read by its Gid without keyword marks, as the
// record text reader gives it: the ID numbers of a judgment library masked, a failure
// text in place of a text that cannot be read. kResultEmpty when `library` is not a
// library of the catalogue (nothing is searched then). The text and the masking both
// refer to `library`, so a judgment is never shown unmasked.
std::string UnmarkedRecordText(const frame::SearchExtension& ext, std::string_view library, std::int32_t gid);

// The record whose Gid text is 17010 shows the fulltext and script fields of record
// 0x50000003 of comp instead of its own text, when those are not both empty.
void UseStandInText(const frame::EngineConnection& connection, std::string_view gid_text, std::string* text);

// hkd: the record's English text (eng_fulltext) after a rule.
void AppendEnglishText(const frame::EngineConnection& connection, std::string_view library,
                       std::string_view gid_text, std::string* text);

// A text without "<br>" (or "<BR>") after its first byte: lines padded to 72 spaces lose
// their padding, and every line feed gets a "<br>".
void InsertLineBreaks(std::string* text);

// comp: the record's script field appended.
void AppendCompScript(const frame::EngineConnection& connection, std::string_view library,
                      std::string_view gid_text, std::string* text);

// "<a name=<anchor>></a>" right before the first link to article `htm_tiao` of law
// `gid_htm` (as received); nothing when there is none.
void InsertCitationAnchor(std::string_view gid_htm, std::string_view htm_tiao, std::string_view anchor,
                          std::string* text);

// The judgment libraries' titles: the doubled quotes of their title paragraph become single.
void MendTitleQuotes(std::string_view library, std::string* text);

// The library's own form of the text: article markup converted (art), the heading of an
// interpretation (syitem, siy) or of the judgment's full text (fnln) put in front.
void ApplyLibraryForm(const frame::SearchToolkit& toolkit, std::string_view library, std::string* text);

}  // namespace lawsearch::record

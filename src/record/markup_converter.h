// The markup converter of article texts: editor markup in braces becomes HTML, doubled
// quotes of script calls become single ones and image addresses of the editing server
// become local ones.
#pragma once

#include <string>
#include <string_view>

#include "frame/extension.h"

namespace lawsearch::record {

// The setting that holds the scheme and host of the server on which article images were
// uploaded ("http://host"); empty leaves their addresses as they are.
inline constexpr std::string_view kArticleImageHostSetting = "articleimagehost";

// Applies the conversions, in their fixed order, each to every occurrence in the whole
// of *text (whole characters only). `article_image_host` is the setting's value.
void ConvertMarkup(std::string* text, std::string_view article_image_host);
// As above, with the article image host read from the settings.
void ConvertMarkup(std::string* text, const frame::SearchToolkit& toolkit);

}  // namespace lawsearch::record

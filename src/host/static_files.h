// Static files under /weblaw/: the installation's <setup>/weblaw/<path>, else a
// generated asset, else the built-in copy resources/weblaw/<path>; in each, a file name
// not there as written is matched without ASCII case in its folder (frame/file_names.h).
// Only asset types
// are served (styles, scripts, images, fonts, html); templates, filter files and
// settings never are, and no path leaves the directory, however it is encoded or
// wherever its symlinks point.
#pragma once

#include <string>
#include <string_view>

#include "frame/context.h"
#include "host/site.h"

namespace lawsearch::host {

// The content type of an asset path, or empty when the type is not served.
std::string_view AssetContentType(std::string_view path);

// Decodes a URL path below /weblaw/ and checks it: %XX escapes only, no empty, "."
// or ".." segment, no hidden name, no NUL, control byte or backslash. Empty when the
// path is refused.
std::string CleanAssetPath(std::string_view encoded);

// Answers GET/HEAD of /weblaw/<encoded>: 200 with the file, 400 for a refused path,
// 403 for a type that is not served or a file outside the directory, 404 when none.
// Only regular files are served (a FIFO or a directory counts as absent); a large
// file comes open in Response::file, to be streamed.
frame::Response ServeAsset(const std::string& weblaw_dir, const GeneratedAssets& generated,
                           std::string_view encoded);

}  // namespace lawsearch::host

// Who may load packages and write the package log: the server's own machine (the
// update tool runs there), the administrator with a live login, and the client
// addresses of the setting edn15updateclients. A request that a page of another site
// makes is never let through, whoever sends it; one that a proxy on the server's machine
// passed on (it names the client in X-Forwarded-For, Forwarded or X-Real-IP) does not
// count as the machine's own.
#pragma once

#include <string_view>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::update {

// Setting (after "edn15"): further clients that may update, as ranges of addresses in
// the allow list's form, "begin-end" or one address, separated by commas:
// "192.168.000.001-192.168.000.255,010.000.000.007".
inline constexpr std::string_view kUpdateClientsSetting = "updateclients";

// True when `address` (REMOTE_ADDR as the host gives it) is a loopback address.
bool IsLoopbackAddress(std::string_view address);

// True when `address` lies in one of the ranges of `ranges` (the setting's text);
// malformed items admit nobody.
bool InUpdateRanges(std::string_view ranges, std::string_view address);

// True when the request may update.
bool MayUpdate(frame::SearchExtension& ext, const frame::Context& ctx);

}  // namespace lawsearch::update

// The update commands: GetLocalPackList, AddPack, AddPackUpIdLog (the update tool's
// three plain-text commands, one "key=value" line each answer) and DownLoadPack (sends
// the browser to the update-download page).
#pragma once

#include <string>

#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::update {

// Setting (after "edn15"): the base address of the update-download site; DownLoadPack
// sends the browser to it + "login1.asp". Empty: no address is configured.
inline constexpr std::string_view kUpdateUrlSetting = "updateurl";

void GetLocalPackList(frame::SearchExtension& ext, frame::Context& ctx);
void AddPack(frame::SearchExtension& ext, frame::Context& ctx, const std::string& pack_id);
void AddPackUpIdLog(frame::SearchExtension& ext, frame::Context& ctx, const std::string& pack_id,
                    const std::string& pack_name);
void DownLoadPack(frame::SearchExtension& ext, frame::Context& ctx);

// Rolls back a package load that a crash left unfinished; the server runs it before it
// serves any request. False + error (GBK) when that fails: serving would then show
// tables of which some hold the package and some do not.
bool RecoverUpdates(frame::SearchExtension& ext, std::string* error);

}  // namespace lawsearch::update

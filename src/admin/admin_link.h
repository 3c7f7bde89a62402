// The administration command: edits of the two allow lists and the logout page.
#pragma once

#include <string>
#include <vector>

#include "admin/list_file.h"
#include "frame/context.h"
#include "frame/extension.h"

namespace lawsearch::admin {

// `action` Logout answers the logout page to anyone (and ends the login the request's
// cookie carries); every other action needs the administrator. AddUserAllowIp,
// DelAllowIp and DelAllAllowIp edit the allow list, AddUserAllowIpList, DelAllowIpList
// and DelAllAllowIpList the base allow list; each answers its list's page showing the
// records after the attempt, with m_ErrorInfo saying why a range was not added. An
// edit runs only on a POST (else 405 and the page saying so) that is not cross-site
// (else 403 and a message); an add action without a range only shows the list. An
// unknown action writes nothing. No answer may be cached or framed. The list pages also
// carry the loaded update packages (m_PackList, loaded_packages.h) in a second block.
void AdminLink(frame::SearchExtension& ext, frame::Context& ctx, const std::string& action,
               const std::string& ip);

// The list page's script block: var m_IpList=new Array("start,end","0",...);
std::string IpListScript(const std::vector<IpRange>& records);

}  // namespace lawsearch::admin

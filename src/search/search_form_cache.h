// The search form's preview kept for a day in the extension object (m_strSearchFormCache,
// built at m_tSearchFormCache).
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "frame/extension.h"

namespace lawsearch::search {

// The current time in whole seconds; tests pass their own.
using Clock = std::function<std::time_t()>;

// Whether a preview built at `built` is too old at `now`: more than 24 whole hours
// apart, either way (a clock set back counts too).
bool PreviewExpired(std::time_t built, std::time_t now);

// The cached preview while it is fresh; otherwise a new one. The cache is read and
// written under the extension's lock, but the searches run outside it: two requests that
// find it expired may both build, and the first to finish stores its preview. A preview
// with a failed group is shown but not kept, so the next request tries again.
std::string CachedSearchFormPreview(frame::SearchExtension& ext, const Clock& clock);

}  // namespace lawsearch::search

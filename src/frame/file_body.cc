/*
 * Closes the descriptor a FileBody owns; a negative one is skipped.
 */
#include "frame/file_body.h"

#include <unistd.h>

namespace lawsearch::frame {

FileBody::~FileBody() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace lawsearch::frame

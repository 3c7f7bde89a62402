/*
 * Builds a zip archive in a libzip memory buffer and reads the finished bytes back. The buffer
 * holds data only once zip_close has succeeded, so ReadSource comes last. ZipArchive keeps a
 * reference of its own to the buffer, because closing the archive gives one up. Failures return an
 * empty string with libzip's text in *error.
 */
#include "export/zip_package.h"

#include <zip.h>

#include <cstdio>
#include <memory>

namespace lawsearch::exporting {

namespace {

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

// Copies the text, because libzip owns the pointer and zip_error_fini may free it.
std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

// The bytes of a finished in-memory source.
bool ReadSource(zip_source_t* source, std::string* out, std::string* error) {
  if (zip_source_open(source) < 0) {
    *error = ErrorText(zip_source_error(source));
    return false;
  }
  // Seeking to the end and asking for the position gives the size; the seek back to the start is
  // needed before the read.
  bool ok = zip_source_seek(source, 0, SEEK_END) == 0;
  zip_int64_t size = ok ? zip_source_tell(source) : -1;
  ok = ok && size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<std::size_t>(size));
    // A short read counts as a failure, so a truncated archive is not reported as complete.
    ok = zip_source_read(source, out->data(), static_cast<zip_uint64_t>(size)) == size;
  }
  if (!ok) *error = ErrorText(zip_source_error(source));
  zip_source_close(source);
  return ok;
}

}  // namespace

std::string ZipArchive(const std::vector<ZipEntry>& entries, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  zip_error_t zerror;
  zip_error_init(&zerror);
  SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &zerror));
  if (!buffer) {
    *error = ErrorText(&zerror);
    zip_error_fini(&zerror);
    return {};
  }
  // The archive releases its source when closed or discarded; the buffer must outlive it.
  zip_source_keep(buffer.get());
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zerror);
  if (archive == nullptr) {
    zip_source_free(buffer.get());  // the reference zip_open_from_source did not take
    *error = ErrorText(&zerror);
    zip_error_fini(&zerror);
    return {};
  }
  zip_error_fini(&zerror);
  for (const ZipEntry& entry : entries) {
    // The final 0 leaves ownership with the caller: libzip neither copies nor frees the bytes, so
    // `entries` must stay unchanged until zip_close.
    zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    if (data == nullptr) {
      *error = zip_strerror(archive);
      zip_discard(archive);
      return {};
    }
    // On success the archive owns `data`; on failure it is still ours and must be freed. A
    // repeated name replaces the earlier entry instead of failing.
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      *error = zip_strerror(archive);
      zip_source_free(data);
      zip_discard(archive);
      return {};
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  }
  // The entries are compressed and written here. A failed close leaves the archive open, so it has
  // to be discarded.
  if (zip_close(archive) < 0) {
    *error = zip_strerror(archive);
    zip_discard(archive);
    return {};
  }
  std::string bytes;
  if (!ReadSource(buffer.get(), &bytes, error)) return {};
  return bytes;
}

}  // namespace lawsearch::exporting

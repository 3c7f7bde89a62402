// Reading a zip archive held in memory, for the tests of the .docx package.
#pragma once

#include <zip.h>

#include <map>
#include <string>

namespace lawsearch::exporting {

// Every entry of a zip archive by name; empty when it cannot be read.
inline std::map<std::string, std::string> Unzip(const std::string& bytes) {
  std::map<std::string, std::string> entries;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (archive == nullptr) {
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    std::string data(stat.size, '\0');
    if (file == nullptr || zip_fread(file, data.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) data = "<unreadable>";
    if (file) zip_fclose(file);
    entries[stat.name] = data;
  }
  zip_close(archive);
  zip_error_fini(&error);
  return entries;
}

}  // namespace lawsearch::exporting

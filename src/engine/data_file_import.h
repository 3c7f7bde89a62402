// Streams the records of a data file into a write session: one thread reads the file and
// prepares each record (terms, character positions), the calling thread stores them, with
// a bounded queue between the two. The file is read through a map whose pages are let go
// behind the reader, so the memory of an import does not grow with the file.
#pragma once

#include <string>

#include "engine/table.h"

namespace lawsearch::engine {

// Adds every record of the data file at `path` to `session` (a write on `table`), in
// file order. *loaded counts the records stored. False with *error (naming the line) when
// the file cannot be read, a record names a column the table lacks or cannot be stored;
// the caller then lets the write go, so nothing of the file is kept.
bool ImportDataFile(const Table& table, WriteSession& session, const std::string& path, int* loaded,
                    std::string* error);

}  // namespace lawsearch::engine

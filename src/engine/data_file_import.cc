#include "engine/data_file_import.h"

#include <sys/stat.h>

#include <thread>

#include "engine/data_file.h"
#include "engine/error_texts.h"
#include "engine/mapped_file.h"
#include "engine/record_pipe.h"

namespace lawsearch::engine {
namespace {

// The bytes the reader gets through before it lets the pages behind it go.
constexpr std::size_t kReleaseStep = 8u << 20;

// Reads and prepares the records of `data` into `pipe`; the first error in *error.
void ReadRecords(const Table& table, const MappedFile& data, RecordPipe& pipe, std::string* error) {
  const Schema& schema = table.schema();
  DataFileReader reader(data.bytes());
  DataRecord record;
  std::size_t released = 0;
  while (!pipe.stopped() && reader.Next(&record)) {
    // The fields were copied out of the map: the pages before the reader's place are not
    // needed again.
    if (reader.position() >= released + kReleaseStep) released = data.Release(released, reader.position());
    std::vector<std::string> values(schema.columns.size());
    for (DataField& f : record) {
      int c = schema.Find(f.name);
      if (c < 0) {
        *error = error_texts::DataFileLine(f.line) + "：" + error_texts::TableLacksColumn(table.name(), f.name);
        return;
      }
      values[c] = std::move(f.value);
    }
    PreparedRecord prepared;
    std::string e;
    if (!PrepareRecord(schema, std::move(values), &prepared, &e)) {
      std::size_t line = record.empty() ? reader.line() : record.front().line;
      *error = error_texts::DataFileLine(line) + "的记录无法载入：" + e;
      return;
    }
    pipe.Push(std::move(prepared));
  }
  *error = reader.error();
}

}  // namespace

bool ImportDataFile(const Table& table, WriteSession& session, const std::string& path, int* loaded,
                    std::string* error) {
  *loaded = 0;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "数据文件无法打开: " + path;
    return false;
  }
  std::shared_ptr<const MappedFile> data = MappedFile::Open(path);
  if (st.st_size > 0 && data->bytes().empty()) {
    *error = "数据文件无法读取: " + path;
    return false;
  }
  RecordPipe pipe;
  std::string read_error;
  std::thread reader_thread([&] {
    try {
      ReadRecords(table, *data, pipe, &read_error);
    } catch (...) {
      read_error = "读取数据文件失败: " + error_texts::CurrentExceptionMessage();
    }
    pipe.Close();
  });
  // The reader is stopped and joined on every way out, an exception from the store too.
  struct JoinReader {
    RecordPipe& pipe;
    std::thread& thread;
    ~JoinReader() {
      pipe.Stop();
      if (thread.joinable()) thread.join();
    }
  } join{pipe, reader_thread};
  PreparedRecord record;
  while (pipe.Pop(&record)) {
    if (!session.AddPrepared(std::move(record), error)) return false;
    ++*loaded;
  }
  pipe.Stop();
  reader_thread.join();
  if (!read_error.empty()) {
    *error = read_error;
    return false;
  }
  return true;
}

}  // namespace lawsearch::engine

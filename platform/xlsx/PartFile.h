#pragma once
// A part of a workbook package streamed into a file: text is appended to a buffer, which goes to
// the file whenever it has grown past a megabyte, so a part of any size costs a fixed memory.
// The file's name is removed as soon as it is open: the part (result rows) lives only as long as
// this object, and nothing of it stays on disk when the process is killed.
#include "platform/runtime/Error.h"

#include <QString>
#include <cstdio>
#include <string>

namespace tvl::xlsx {

class PartFile {
public:
    explicit PartFile(QString path);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const QString& path() const { return path_; }  // the name the file had (for messages)
    // The open file, at its start after finish(); null when it could not be made.
    std::FILE* handle() const { return file_; }
    // Where text is appended; flushIfFull() after each piece.
    std::string& text() { return buffer_; }
    Status flushIfFull() { return buffer_.size() >= kFlushBytes ? flush() : Status(); }
    // Writes what is left and goes back to the file's start, for reading it.
    Status finish();

private:
    static constexpr size_t kFlushBytes = size_t(1) << 20;
    Status flush();
    Status failure() const;

    QString path_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

}  // namespace tvl::xlsx

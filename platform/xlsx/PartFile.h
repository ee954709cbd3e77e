#pragma once
// A part of a workbook package streamed into a file, compressed on the way: text is appended to a
// buffer, which is deflated into the file whenever it has grown past a quarter of a megabyte, so a
// part of any size costs a fixed memory, and the file holds the part as the package stores it.
// The package takes the compressed bytes as they are (PackageParts.h), so the text is compressed
// once and never written out or read back uncompressed.
//
// The file's name is removed as soon as it is open: the part (result rows) lives only as long as
// this object, and nothing of it stays on disk when the process is killed.
#include "platform/runtime/Error.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <memory>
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
    Status flushIfFull() { return buffer_.size() >= kFlushBytes ? flush(false) : Status(); }
    // Compresses what is left, ends the stream and goes back to the file's start, for reading it.
    // The compressor's and the buffer's memory is handed back.
    Status finish();

    // After finish(): the part's text as a raw deflate stream (the file), its length, its CRC-32.
    quint64 size() const { return size_; }
    quint64 compressedSize() const { return compressedSize_; }
    quint32 crc() const { return crc_; }

private:
    static constexpr size_t kFlushBytes = size_t(256) << 10;
    struct Deflater;
    Status flush(bool last);
    Status failure() const;

    QString path_;
    std::FILE* file_ = nullptr;
    std::string buffer_;
    std::unique_ptr<Deflater> deflater_;
    quint64 size_ = 0;
    quint64 compressedSize_ = 0;
    quint32 crc_ = 0;
};

}  // namespace tvl::xlsx

#include "platform/xlsx/PartFile.h"

#include "platform/runtime/Errors.h"

#include <QFile>

#include <unistd.h>

namespace tvl::xlsx {

PartFile::PartFile(QString path)
    : path_(std::move(path)), file_(std::fopen(QFile::encodeName(path_).constData(), "w+b"))
{
    if (file_) ::unlink(QFile::encodeName(path_).constData());
    buffer_.reserve(kFlushBytes + 4096);
}

PartFile::~PartFile()
{
    if (file_) std::fclose(file_);
}

Status PartFile::failure() const
{
    return errors::pathFileAccess(QStringLiteral("Export"),
                                  QStringLiteral("The working file %1 could not be written.").arg(path_));
}

Status PartFile::flush()
{
    if (!file_) return failure();
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) return failure();
    buffer_.clear();
    return {};
}

Status PartFile::finish()
{
    if (Status s = flush(); s.failed()) return s;
    return std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0 ? Status() : failure();
}

}  // namespace tvl::xlsx

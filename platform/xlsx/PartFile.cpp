#include "platform/xlsx/PartFile.h"

#include "platform/runtime/Errors.h"

#include <QFile>

namespace tvl::xlsx {

PartFile::PartFile(QString path) : path_(std::move(path)), file_(std::fopen(QFile::encodeName(path_).constData(), "wb"))
{
    buffer_.reserve(kFlushBytes + 4096);
}

PartFile::~PartFile()
{
    if (file_) std::fclose(file_);
}

Status PartFile::failure() const
{
    return errors::pathFileAccess(QStringLiteral("Export"), QStringLiteral("The working file %1 could not be written.").arg(path_));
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
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed ? Status() : failure();
}

}  // namespace tvl::xlsx

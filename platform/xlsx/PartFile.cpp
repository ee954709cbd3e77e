#include "platform/xlsx/PartFile.h"

#include "platform/runtime/Errors.h"

#include <QFile>
#include <zlib.h>

#include <unistd.h>

namespace tvl::xlsx {

namespace {

// The fastest level: the parts are large and repetitive, and a higher level costs several times
// the time for a few per cent of size.
constexpr int kLevel = 1;

}  // namespace

struct PartFile::Deflater {
    z_stream stream{};
    bool ready = false;
    unsigned char out[64 * 1024];
    ~Deflater()
    {
        if (ready) deflateEnd(&stream);
    }
};

PartFile::PartFile(QString path)
    : path_(std::move(path)), file_(std::fopen(QFile::encodeName(path_).constData(), "w+b")),
      deflater_(std::make_unique<Deflater>())
{
    if (file_) ::unlink(QFile::encodeName(path_).constData());
    // Raw deflate (negative window bits): the package writes the entry's own header and CRC.
    deflater_->ready = deflateInit2(&deflater_->stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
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

Status PartFile::flush(bool last)
{
    if (!file_ || !deflater_ || !deflater_->ready) return failure();
    z_stream& z = deflater_->stream;
    // zlib counts in unsigned int: a buffer is far below that, but pieces appended at once may
    // pass the flush size by any amount.
    const auto* data = reinterpret_cast<const unsigned char*>(buffer_.data());
    size_t left = buffer_.size();
    crc_ = quint32(crc32_z(crc_, data, left));
    size_ += left;
    for (;;) {
        const uInt piece = uInt(std::min<size_t>(left, 1u << 30));
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = piece;
        data += piece;
        left -= piece;
        const int mode = last && left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = deflater_->out;
            z.avail_out = sizeof deflater_->out;
            rc = deflate(&z, mode);
            if (rc == Z_STREAM_ERROR) return failure();
            const size_t produced = sizeof deflater_->out - z.avail_out;
            if (produced && std::fwrite(deflater_->out, 1, produced, file_) != produced) return failure();
            compressedSize_ += produced;
        } while (z.avail_out == 0 || (mode == Z_FINISH && rc != Z_STREAM_END));
        if (left == 0) break;
    }
    buffer_.clear();
    return {};
}

Status PartFile::finish()
{
    if (Status s = flush(true); s.failed()) return s;
    deflater_.reset();
    std::string().swap(buffer_);
    return std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0 ? Status() : failure();
}

}  // namespace tvl::xlsx

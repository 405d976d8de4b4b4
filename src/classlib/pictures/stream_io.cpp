/*
 * Little-endian field writers and exact readers shared by the picture code. Failures are thrown as
 * EReadError or EFileError, never returned.
 */
#include "classlib/pictures/stream_io.h"

#include "classlib/sysutils.h"

#include <QBuffer>

namespace PictureIO {

void PutLe16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void PutLe32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray ReadExact(QIODevice& stream, qint64 n)
{
    if (n < 0)
        throw EReadError(QStringLiteral("Data nečekaně končí"));
    // A stream that knows its size tells us at once when the data is not there.
    if (!stream.isSequential() && stream.size() - stream.pos() < n)
        throw EReadError(QStringLiteral("Data nečekaně končí"));
    // Read in place: a QByteArray read whole is allocated with room to grow,
    // up to twice the picture, while the project is being opened.
    constexpr qint64 Chunk = 1 << 20;
    // Seekable streams have already passed the size check, so n is allocated at once. Sequential
    // ones start at up to 1 MiB and grow one chunk per read; 3 MiB from a pipe grows 1, 2, 3 MiB.
    QByteArray out(stream.isSequential() ? std::min(n, Chunk) : n, Qt::Uninitialized);
    qint64 have = 0;
    while (have < n) {
        const qint64 want = std::min<qint64>(Chunk, n - have);
        if (out.size() < have + want)
            out.resize(have + want);
        const qint64 got = stream.read(out.data() + have, want);
        // A read of 0 or -1 means end of data or an error.
        if (got <= 0)
            throw EReadError(QStringLiteral("Data nečekaně končí"));
        have += got;
    }
    out.truncate(have);
    return out;
}

QByteArray ReadExactTransient(QIODevice& stream, qint64 n)
{
    auto* buffer = qobject_cast<QBuffer*>(&stream);
    // Anything but a QBuffer holding enough bytes falls back to the copying ReadExact.
    if (!buffer || n < 0 || buffer->size() - buffer->pos() < n)
        return ReadExact(stream, n);
    const qint64 at = buffer->pos();
    // The position is advanced past the bytes that are handed out as a raw view of the buffer's
    // storage.
    buffer->seek(at + n);
    return QByteArray::fromRawData(buffer->data().constData() + at, n);
}

uint32_t ReadU32(QIODevice& stream)
{
    const QByteArray b = ReadExact(stream, 4);
    return Le32(reinterpret_cast<const uchar*>(b.constData()));
}

uint8_t ReadU8(QIODevice& stream)
{
    char c;
    if (!stream.getChar(&c))
        throw EReadError(QStringLiteral("Data nečekaně končí"));
    return uint8_t(c);
}

// Reads everything left, with no size limit.
QByteArray ReadRest(QIODevice& stream) { return stream.readAll(); }

void WriteBytes(QIODevice& stream, const QByteArray& bytes)
{
    // Empty writes are skipped; a short write throws.
    if (bytes.isEmpty())
        return;
    if (stream.write(bytes) != bytes.size())
        throw EFileError(QStringLiteral("Data nelze zapsat"));
}

void WriteU32(QIODevice& stream, uint32_t v)
{
    QByteArray b;
    PutLe32(b, v);
    WriteBytes(stream, b);
}

} // namespace PictureIO

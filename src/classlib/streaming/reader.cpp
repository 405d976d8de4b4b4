/*
 * Reads a tagged binary value stream. Each value starts with a TValueType byte and is followed by
 * its little-endian payload. NextValue peeks at the tag, ReadValue consumes it, and the typed
 * readers check the tag and then call the matching *Data helper. SkipValue walks any value,
 * recursing through lists and collections under the TNesting depth limit. Every failure throws
 * EReadError; payloads go through PictureIO::ReadExact, so a claimed length that the data cannot
 * satisfy fails instead of being read.
 */
#include "classlib/streaming/reader.h"

#include "classlib/pictures/stream_io.h"
#include "classlib/streaming/extended_float.h"
#include "classlib/sysutils.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>

QString ValueTypeName(TValueType type)
{
    // Indexed by the enum's numeric value, so the order must follow TValueType up to
    // kLastValueType.
    static const char* const kNames[] = {
        "vaNull", "vaList", "vaInt8", "vaInt16", "vaInt32", "vaExtended", "vaString",
        "vaIdent", "vaFalse", "vaTrue", "vaBinary", "vaSet", "vaLString", "vaNil",
        "vaCollection", "vaSingle", "vaCurrency", "vaDate", "vaWString", "vaInt64",
        "vaUTF8String",
    };
    const int i = static_cast<int>(type);
    if (i >= 0 && i <= kLastValueType)
        return QString::fromLatin1(kNames[i]);
    return QStringLiteral("value type %1").arg(i);
}

void TReader::ReadError(const QString& message) { throw EReadError(message); }

void TReader::InvalidValue(TValueType found)
{
    ReadError(QStringLiteral("Neplatná hodnota vlastnosti (%1)").arg(ValueTypeName(found)));
}

TReader::TNesting::TNesting(TReader& reader) : FReader(reader)
{
    // The increment is undone before throwing, because no destructor runs for an object whose
    // constructor throws.
    if (++FReader.FDepth > kMaxDepth) {
        --FReader.FDepth;
        ReadError(QStringLiteral("Data jsou vnořena příliš hluboko"));
    }
}

uint8_t TReader::ReadByte()
{
    char c = 0;
    if (!FStream.getChar(&c))
        ReadError(QStringLiteral("Data nečekaně končí"));
    return static_cast<uint8_t>(c);
}

QByteArray TReader::ReadBytes(int64_t count)
{
    if (count < 0)
        ReadError(QStringLiteral("Neplatný formát dat: záporná délka"));
    if (count == 0)
        return {};
    return PictureIO::ReadExact(FStream, count);
}

int32_t TReader::ReadInt32Raw()
{
    const QByteArray b = ReadBytes(4);
    return qFromLittleEndian<qint32>(b.constData());
}

void TReader::ReadSignature()
{
    // Uses read(4), so a stream that is too short is reported as a missing signature.
    const QByteArray sig = FStream.read(4);
    if (sig.size() != 4 || std::memcmp(sig.constData(), kRecordSignature, 4) != 0)
        ReadError(QStringLiteral("Neplatný formát dat: chybí značka záznamu"));
}

bool TReader::ReadPrefix(int& flags, int& childPos)
{
    flags = 0;
    childPos = -1;
    char c = 0;
    if (FStream.peek(&c, 1) != 1)
        ReadError(QStringLiteral("Data nečekaně končí"));
    const auto b = static_cast<uint8_t>(c);
    // A prefix byte has 0xF in its high nibble and flags in the low one; for example, 0xF2 gives
    // flags 2. Other bytes are left unread for the caller.
    if ((b & 0xF0) != 0xF0)
        return false;
    ReadByte();
    flags = b & 0x0F;
    if (flags & ffChildPos)
        childPos = ReadInteger();
    return true;
}

TValueType TReader::NextValue()
{
    char c = 0;
    if (FStream.peek(&c, 1) != 1)
        ReadError(QStringLiteral("Data nečekaně končí"));
    const auto b = static_cast<uint8_t>(c);
    // An unknown tag is rejected before any byte is consumed.
    if (b > kLastValueType)
        ReadError(QStringLiteral("Neplatný formát dat: neznámý druh hodnoty %1").arg(b));
    return static_cast<TValueType>(b);
}

bool TReader::EndOfList()
{
    char c = 0;
    if (FStream.peek(&c, 1) != 1)
        ReadError(QStringLiteral("Data nečekaně končí"));
    // A zero byte ends a list; it is left in place for ReadListEnd.
    return c == 0;
}

TValueType TReader::ReadValue()
{
    const TValueType t = NextValue();
    ReadByte();
    return t;
}

void TReader::ReadListEnd()
{
    const TValueType t = ReadValue();
    if (t != TValueType::vaNull)
        ReadError(QStringLiteral("Neplatný formát dat: neukončený seznam (%1)").arg(ValueTypeName(t)));
}

QByteArray TReader::ReadShortBytes()
{
    const uint8_t len = ReadByte();
    return ReadBytes(len);
}

QString TReader::ReadStr() { return AnsiToUnicode(ReadShortBytes()); }

int64_t TReader::ReadIntegerData(TValueType type)
{
    switch (type) {
    case TValueType::vaInt8:
        // Sign-extended, so the byte 0xFF reads as -1.
        return static_cast<int8_t>(ReadByte());
    case TValueType::vaInt16: {
        const QByteArray b = ReadBytes(2);
        return qFromLittleEndian<qint16>(b.constData());
    }
    case TValueType::vaInt32:
        return ReadInt32Raw();
    case TValueType::vaInt64: {
        const QByteArray b = ReadBytes(8);
        return qFromLittleEndian<qint64>(b.constData());
    }
    default:
        InvalidValue(type);
    }
}

int32_t TReader::ReadInteger()
{
    const TValueType t = ReadValue();
    // vaInt64 is refused here and accepted only by ReadInt64.
    if (t != TValueType::vaInt8 && t != TValueType::vaInt16 && t != TValueType::vaInt32)
        InvalidValue(t);
    return static_cast<int32_t>(ReadIntegerData(t));
}

int64_t TReader::ReadInt64()
{
    const TValueType t = ReadValue();
    if (t != TValueType::vaInt8 && t != TValueType::vaInt16 && t != TValueType::vaInt32 &&
        t != TValueType::vaInt64)
        InvalidValue(t);
    return ReadIntegerData(t);
}

bool TReader::ReadBoolean()
{
    const TValueType t = ReadValue();
    if (t == TValueType::vaTrue)
        return true;
    if (t == TValueType::vaFalse)
        return false;
    InvalidValue(t);
}

QString TReader::ReadStringData(TValueType type)
{
    switch (type) {
    case TValueType::vaString:
        return AnsiToUnicode(ReadShortBytes());
    case TValueType::vaLString:
        // ReadBytes rejects a negative length from ReadInt32Raw.
        return AnsiToUnicode(ReadBytes(ReadInt32Raw()));
    case TValueType::vaWString: {
        const int32_t count = ReadInt32Raw();
        // Checked here as well, because count also sizes the QString.
        if (count < 0)
            ReadError(QStringLiteral("Neplatný formát dat: záporná délka"));
        // Computed in 64 bits so large counts cannot overflow. The bytes are read before the
        // QString is allocated, so short data fails first.
        const QByteArray b = ReadBytes(int64_t(count) * 2);
        QString s(count, Qt::Uninitialized);
        for (int32_t i = 0; i < count; ++i)
            s[i] = QChar(qFromLittleEndian<quint16>(b.constData() + 2 * int64_t(i)));
        return s;
    }
    case TValueType::vaUTF8String:
        return QString::fromUtf8(ReadBytes(ReadInt32Raw()));
    default:
        InvalidValue(type);
    }
}

QString TReader::ReadString() { return ReadStringData(ReadValue()); }

QString TReader::ReadIdent()
{
    const TValueType t = ReadValue();
    if (t != TValueType::vaIdent)
        InvalidValue(t);
    return ReadStr();
}

QByteArray TReader::ReadBinaryData() { return ReadBytes(ReadInt32Raw()); }

QByteArray TReader::ReadBinary()
{
    const TValueType t = ReadValue();
    if (t != TValueType::vaBinary)
        InvalidValue(t);
    return ReadBinaryData();
}

QStringList TReader::ReadSetData()
{
    QStringList members;
    for (;;) {
        // A zero length byte yields an empty name and ends the set.
        const QString name = ReadStr();
        if (name.isEmpty())
            break;
        members.append(name);
    }
    return members;
}

QStringList TReader::ReadSet()
{
    const TValueType t = ReadValue();
    if (t != TValueType::vaSet)
        InvalidValue(t);
    return ReadSetData();
}

double TReader::ReadExtendedData()
{
    const QByteArray b = ReadBytes(10);
    std::array<uint8_t, 10> raw{};
    std::memcpy(raw.data(), b.constData(), 10);
    return ExtendedToDouble(raw);
}

float TReader::ReadSingleData()
{
    const QByteArray b = ReadBytes(4);
    const quint32 bits = qFromLittleEndian<quint32>(b.constData());
    float f = 0;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The 8-byte integer is returned unscaled.
int64_t TReader::ReadCurrencyData() { return ReadIntegerData(TValueType::vaInt64); }

double TReader::ReadDateData()
{
    const QByteArray b = ReadBytes(8);
    const quint64 bits = qFromLittleEndian<quint64>(b.constData());
    // The 8 bytes are copied as the bits of an IEEE double.
    double d = 0;
    std::memcpy(&d, &bits, 8);
    return d;
}

double TReader::ReadFloat()
{
    const TValueType t = ReadValue();
    if (t != TValueType::vaExtended)
        InvalidValue(t);
    return ReadExtendedData();
}

void TReader::SkipValue()
{
    // Each case consumes exactly the payload bytes that the matching typed reader would read.
    const TValueType t = ReadValue();
    switch (t) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
        return;
    case TValueType::vaList: {
        // The depth guard makes deeply nested data throw instead of exhausting the stack.
        TNesting nest(*this);
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    }
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
        ReadIntegerData(t);
        return;
    case TValueType::vaExtended:
        ReadBytes(10);
        return;
    case TValueType::vaString:
    case TValueType::vaIdent:
        ReadShortBytes();
        return;
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
    case TValueType::vaBinary:
        ReadBytes(ReadInt32Raw());
        return;
    case TValueType::vaWString: {
        const int32_t count = ReadInt32Raw();
        if (count < 0)
            ReadError(QStringLiteral("Neplatný formát dat: záporná délka"));
        ReadBytes(int64_t(count) * 2);
        return;
    }
    case TValueType::vaSet:
        ReadSetData();
        return;
    case TValueType::vaCollection: {
        TNesting nest(*this);
        while (!EndOfList()) {
            const TValueType n = NextValue();
            // An item may start with an integer, which is consumed before the item's list.
            if (n == TValueType::vaInt8 || n == TValueType::vaInt16 || n == TValueType::vaInt32)
                ReadInteger();
            const TValueType list = ReadValue();
            if (list != TValueType::vaList)
                InvalidValue(list);
            while (!EndOfList()) {
                // Each list entry is a short-string name followed by a value.
                ReadShortBytes();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
    case TValueType::vaSingle:
        ReadBytes(4);
        return;
    case TValueType::vaCurrency:
    case TValueType::vaDate:
        ReadBytes(8);
        return;
    }
    // Reached only for a tag that no case above handles.
    InvalidValue(t);
}

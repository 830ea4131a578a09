/*
 * Implements the settings cipher. The Vigenère subclass's Encode and Decode both go through
 * shiftBytes, which adds or subtracts key bytes in place. The base class's string helpers copy a
 * value and run the copy through those virtual hooks, and Decoded / SetDecoded convert between the
 * stored Encoded bytes and plain bytes using the stored key.
 */
#include "common/cipher.h"

namespace common {

namespace {

// sign +1 enciphers, -1 deciphers.
void shiftBytes(QByteArrayView key, char* buf, qsizetype size, int sign)
{
    if (key.isEmpty() || size <= 0)
        return;
    qsizetype j = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // Bytes are taken as unsigned 0..255 so that a negative char value does not skew the sum.
        const int b = static_cast<unsigned char>(buf[i]);
        const int k = static_cast<unsigned char>(key[j]);
        // The +256 keeps the sum non-negative before the %. Byte 10 minus key byte 200 gives (10 -
        // 200 + 256) % 256 = 66, and adding 200 back gives 266 % 256 = 10.
        buf[i] = static_cast<char>((b + sign * k + 256) % 256);
        // The key index wraps around, and because j starts at 0 on every call, each buffer is
        // enciphered from the key's first byte.
        j = (j + 1) % key.size();
    }
}

} // namespace

TJvCustomCipher::TJvCustomCipher() = default;
TJvCustomCipher::~TJvCustomCipher() = default;

QByteArray TJvCustomCipher::Decoded() const
{
    return DecodeString(FKey, FEncoded);
}

void TJvCustomCipher::SetDecoded(const QByteArray& value)
{
    FEncoded = EncodeString(FKey, value);
}

QByteArray TJvCustomCipher::EncodeString(QByteArrayView key, QByteArrayView value) const
{
    // Works on a copy, so the caller's bytes stay unchanged and the result has the same length.
    QByteArray buffer = value.toByteArray();
    Encode(key, buffer.data(), buffer.size());
    return buffer;
}

QByteArray TJvCustomCipher::DecodeString(QByteArrayView key, QByteArrayView value) const
{
    QByteArray buffer = value.toByteArray();
    Decode(key, buffer.data(), buffer.size());
    return buffer;
}

void TJvVigenereCipher::Decode(QByteArrayView key, char* buf, qsizetype size) const
{
    shiftBytes(key, buf, size, -1);
}

void TJvVigenereCipher::Encode(QByteArrayView key, char* buf, qsizetype size) const
{
    shiftBytes(key, buf, size, +1);
}

} // namespace common

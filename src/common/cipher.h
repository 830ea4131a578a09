#pragma once
// The settings cipher: a byte-wise additive cipher over a repeating key. It
// hides the settings file's content (the mail password) from a casual look;
// it is not cryptography. The key comes from common::config::cipherKey().
//
// All values are byte strings (QByteArray keeps zero bytes); text is
// converted to Windows-1252 by the caller.
#include <QByteArray>
#include <QByteArrayView>

namespace common {

class TJvCustomCipher {
public:
    TJvCustomCipher();
    virtual ~TJvCustomCipher();
    TJvCustomCipher(const TJvCustomCipher&) = default;
    TJvCustomCipher& operator=(const TJvCustomCipher&) = default;

    QByteArray Key() const { return FKey; }
    void SetKey(const QByteArray& key) { FKey = key; }
    QByteArray Encoded() const { return FEncoded; }
    void SetEncoded(const QByteArray& value) { FEncoded = value; }
    // Reading deciphers Encoded with Key; writing stores the enciphered value in Encoded.
    QByteArray Decoded() const;
    void SetDecoded(const QByteArray& value);
    bool IsStored() const { return FIsStored; }
    void SetIsStored(bool stored) { FIsStored = stored; }

    // Transform `size` bytes at `buf` in place.
    virtual void Decode(QByteArrayView key, char* buf, qsizetype size) const = 0;
    virtual void Encode(QByteArrayView key, char* buf, qsizetype size) const = 0;

    // A copy of `value` run through Encode / Decode; same length, zero bytes kept.
    QByteArray EncodeString(QByteArrayView key, QByteArrayView value) const;
    QByteArray DecodeString(QByteArrayView key, QByteArrayView value) const;

protected:
    QByteArray FKey;
    QByteArray FEncoded;
    bool FIsStored = true;
};

// Each byte plus (Encode) or minus (Decode) the next key byte, modulo 256;
// the key starts again at its first byte on every call. An empty key leaves
// the bytes as they are.
class TJvVigenereCipher : public TJvCustomCipher {
public:
    void Decode(QByteArrayView key, char* buf, qsizetype size) const override;
    void Encode(QByteArrayView key, char* buf, qsizetype size) const override;
};

} // namespace common

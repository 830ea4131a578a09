#pragma once
// Small text helpers shared by several windows: the ';' field format of the
// data files, the readable-or-enciphered test of the settings file, and two
// facts about the system.
//
// Fields are separated by ';' with no quoting or escaping. "Trimmed" means
// common::trimmed (codes up to 32 removed at both ends).
//
// RecordFields / JoinedRecord are one process-wide buffer that the recipient
// list code splits into and joins from. Copy out what you need right after a
// split, before any other code (a dialog, another window) can run. Code that
// needs no shared state uses the pure splitRecordLine / joinRecordSlots.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

namespace common {

inline constexpr int kRecordSlotCount = 15;

// Index 0 holds field 1.
using RecordSlots = std::array<QString, kRecordSlotCount>;

// The shared buffer: slots numbered 1 to 15. A slot number outside that
// range throws std::out_of_range.
class RecordFieldBuffer {
public:
    QString& operator[](int slot);
    const QString& operator[](int slot) const;
    const RecordSlots& values() const { return m_slots; }
    void assign(const RecordSlots& values) { m_slots = values; }
    void clear();

private:
    RecordSlots m_slots;
};

extern RecordFieldBuffer RecordFields;
extern QString JoinedRecord;

// Field `index` (0-based) of a ';' line, trimmed; "" when there is none.
QString ExtractField(QStringView line, int index);
// The same on a line's bytes in Windows-1252 or UTF-8, where every byte up to
// 32 and every ';' is that ASCII character; a view into the line.
QByteArrayView extractFieldBytes(QByteArrayView line, int index);

// The first 15 fields of a line, untrimmed; fields after the 15th are
// dropped and slots after the last field stay empty.
RecordSlots splitRecordLine(QStringView line);
// Every slot trimmed and followed by ';' (always 15 of them), or "" when
// slot 3 (the e-mail column of a recipient row) is blank.
QString joinRecordSlots(const RecordSlots& values);

// The same on the shared buffer: RecordFields := splitRecordLine(line);
// JoinedRecord := joinRecordSlots(RecordFields).
void SplitRecordFields(QStringView line);
void JoinRecordFields();
// Empties RecordFields and JoinedRecord.
void clearRecordBuffer();

// Removes every CR LF pair, TAB, "kqo" (any case) and blank, in that order.
QString StripSeparators(QStringView text);
// The printable ASCII characters (33..126) of StripSeparators(text).
QString KeepPrintableChars(QStringView text);
// True when, separators aside, the text has characters outside printable
// ASCII and fewer than length/1.4 (rounded) printable ones: the sign of an
// enciphered settings file.
bool IsGarbledText(QStringView text);
// The code of the first UTF-16 unit; 0 for "".
int FirstCharCode(QStringView text);

// The system language's name in its own words ("Deutsch (Deutschland)").
QString GetSystemLanguageName();
// "a.b.c.d", or "Not available" when the file carries no version.
QString GetFileVersionString(const QString& path);

} // namespace common

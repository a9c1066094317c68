#pragma once

#include <QDate>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// The value rules of the registry table: which cell contents count as numbers and dates,
// how numbers are shown, and the small text helpers of the grid. Pure functions.
// The keys every registry row may carry besides its columns.
namespace RegistryKeys {
inline const QString index = QStringLiteral("index");
inline const QString sectorId = QStringLiteral("sector_id");
inline const QString sectorName = QStringLiteral("sector_name");
inline const QString sectionIds = QStringLiteral("section_ids");
inline const QString staff = QStringLiteral("staff");
inline const QString sensor = QStringLiteral("sensor");
inline const QString tasks = QStringLiteral("tasks");
} // namespace RegistryKeys

namespace RegistryValues {

// A registry number is finite and not below zero; -0 reads as 0.
std::optional<double> validNumber(double value);
// A stored cell as a registry number: numbers as they are; texts trimmed, inner spaces
// removed, "," read as "."; anything else absent.
std::optional<double> toDouble(const QJsonValue &value);
std::optional<double> toDouble(QJsonValueConstRef value);
// Typed input as a registry number (the same rule as toDouble for a text).
std::optional<double> parseInput(const QString &text);

// A cell as a calendar date: "DD.MM.YYYY" when that day exists, else an ISO 8601 date or
// date-time (one with a zone is taken in UTC). Anything else absent.
std::optional<QDate> parseDate(const QJsonValue &value);
// Days since 1970-01-01, negative before it.
qint64 dayNumber(QDate date);
// Typed date input as stored ("YYYY-MM-DD"), or absent when it is no date.
std::optional<QString> normalizeDateInput(const QString &text);

// One decimal for a percent or a fractional value, none for a whole one. The rounding works
// on the exact binary value and takes an exact half away from zero: 12.25 gives 12.3 while
// 0.15 (a little below 0.15 in binary) gives 0.1.
QString formatForEditing(double value, bool percent);
// A number as a cell shows it: formatForEditing's text, "+" before a value above zero when
// asked, and an integer part of five or more digits grouped by three with spaces
// (12345.678 → "12 345.7").
QString formatForDisplay(double value, bool percent, bool plusWhenPositive);

// The ids of a staff cell: a text (a JSON text decoded first, else split at ","), an object's
// "id" or "user_id", or a list of either; trimmed, empties dropped.
QStringList toIdList(const QJsonValue &value);

// The date field's input mask: at most eight digits shown as DD.MM.YYYY, with the caret
// after as many digits as stood before it in the typed text.
struct MaskedText {
    QString text;
    int caret = 0;
};
MaskedText maskDateInput(const QString &typed, int caret);

// A column key without its object-type prefix, "_" as blanks: the title of a custom column.
QString uiLabelFromKey(const QString &key);
// Up to 18 UTF-16 units unchanged, else the first and last nine around "…".
QString middleEllipsis(const QString &text);

// Rows shown for n data rows: at least 60, one empty row after the data up to 1000 rows.
int paddedRowCount(int dataRows);
// Rows kept after a deletion leaves n data rows.
int paddedRowCountAfterRemove(int dataRows);
// A row's number on the backend, its "index" value: an integer, or a value whose text form
// is one.
std::optional<int> rowNumber(const QJsonValue &index);

} // namespace RegistryValues

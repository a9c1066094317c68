/*
 * Stores indicator mark settings, registry column widths and the last chosen task assignee in
 * three JSON-backed boxes. Each operation goes through _database(), which opens the boxes on first
 * use and afterwards hands out pointers to the same ones. Marks and widths are kept one entry per
 * area and name, and are read back by scanning a box for entries whose stored area id matches.
 * Assignees are looked up directly by company id. Writes replace a whole entry, so the two mark
 * setters first read the stored one to keep the field they don't change.
 */
#include "common/database/hive_database.h"

#include "common/database/key_value_box.h"
#include "platform/async/clock.h"

#include <QDateTime>
#include <QStandardPaths>

#include <memory>

namespace {

// These names are written into the box files, so renaming one makes existing entries unreadable
// under it. The mark names are also the keys of the maps getAllMarksWithPositions returns.
const QString kGrowingAreaId = QStringLiteral("GROWING_AREA_ID");
const QString kMark = QStringLiteral("MARK");
const QString kPosition = QStringLiteral("POSITION");
const QString kIsDisabled = QStringLiteral("IS_DISABLED");
const QString kField = QStringLiteral("FIELD");
const QString kWidth = QStringLiteral("WIDTH");

// Owns the boxes for the rest of the run. All three pointers are null until _initDatabase()
// succeeds.
struct OpenBoxes {
    std::unique_ptr<KeyValueBox> disabledMarks;
    std::unique_ptr<KeyValueBox> columnWidths;
    std::unique_ptr<KeyValueBox> lastExecutors;
};

// A function-local static is built at first use, so it does not depend on the initialization order
// of other globals.
OpenBoxes &openBoxes()
{
    static OpenBoxes boxes;
    return boxes;
}

// Holds the replaceable default-position function; until setDefaultMarkPosition is called, each
// mark gets 0.
std::function<int(const QString &)> &defaultMarkPosition()
{
    static std::function<int(const QString &)> position = [](const QString &) { return 0; };
    return position;
}

// The entries of one growing area, chosen by their stored area id (never by the key, so
// area "A1" does not pick up the marks of area "A10").
QList<QJsonObject> entriesOfArea(const KeyValueBox &box, const QString &growingAreaId)
{
    QList<QJsonObject> found;
    const QJsonObject &entries = box.entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // An entry that is not an object turns into an empty one, whose area id reads as empty
        // text, so it is passed over for any non-empty area id.
        const QJsonObject value = it->toObject();
        if (value.value(kGrowingAreaId).toString() == growingAreaId)
            found.append(value);
    }
    return found;
}

} // namespace

HiveDatabase::Boxes HiveDatabase::_database()
{
    // Testing one pointer is enough because _initDatabase() sets this one last, after the other
    // two are in place.
    if (!openBoxes().disabledMarks)
        _initDatabase();
    // The pointers are borrowed: OpenBoxes keeps ownership, and callers must not delete them.
    return {openBoxes().disabledMarks.get(), openBoxes().columnWidths.get(), openBoxes().lastExecutors.get()};
}

void HiveDatabase::_initDatabase()
{
    const QString directory = _initHiveStorage();
    auto disabledMarks = KeyValueBox::open(directory, QStringLiteral("disabled_marks"));
    auto columnWidths = KeyValueBox::open(directory, QStringLiteral("registry_column_widths"));
    auto lastExecutors = KeyValueBox::open(directory, QStringLiteral("tasks_last_executor_cache"));
    // Kept only once all three opened, so a failed open is tried again next time.
    openBoxes().columnWidths = std::move(columnWidths);
    openBoxes().lastExecutors = std::move(lastExecutors);
    // Must stay after the other two moves, since _database() takes this pointer as the sign that
    // everything is open.
    openBoxes().disabledMarks = std::move(disabledMarks);
}

QString HiveDatabase::_initHiveStorage()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Joins area and name into one key, so area "A1" and name "ph" give "A1|ph". The key is never
// split again; readers take both parts from the entry's own fields.
QString HiveDatabase::_colKey(const QString &growingAreaId, const QString &name)
{
    return growingAreaId + QLatin1Char('|') + name;
}

// Affects later first-time switches only, as positions already stored are kept. The function must
// be callable: an empty std::function throws std::bad_function_call when it is invoked.
void HiveDatabase::setDefaultMarkPosition(std::function<int(const QString &)> position)
{
    defaultMarkPosition() = std::move(position);
}

QCoro::Task<QStringList> HiveDatabase::getDisabledMarks(QString growingAreaId)
{
    QStringList marks;
    for (const QJsonObject &entry : entriesOfArea(*_database().disabledMarks, growingAreaId)) {
        // A missing flag reads as 0, so such a mark counts as enabled.
        if (entry.value(kIsDisabled).toInt() == 1)
            marks.append(entry.value(kMark).toString());
    }
    co_return marks;
}

QCoro::Task<QList<QVariantMap>> HiveDatabase::getAllMarksWithPositions(QString growingAreaId)
{
    QList<QVariantMap> marks;
    // Entries arrive in key order, not by position: "A1|ec" precedes "A1|ph" even if their
    // positions are 5 and 2. A caller that needs display order has to sort by POSITION.
    for (const QJsonObject &entry : entriesOfArea(*_database().disabledMarks, growingAreaId)) {
        marks.append({{kMark, entry.value(kMark).toString()},
                      {kPosition, entry.value(kPosition).toInt()},
                      {kIsDisabled, entry.value(kIsDisabled).toInt(0)}});
    }
    co_return marks;
}

// Writes all four fields at once because put() replaces the entry; a field left out here would be
// lost from the box.
void HiveDatabase::_writeMark(const QString &growingAreaId, const QString &mark, int position, int isDisabled)
{
    _database().disabledMarks->put(_colKey(growingAreaId, mark), QJsonObject{{kGrowingAreaId, growingAreaId},
                                                                              {kMark, mark},
                                                                              {kPosition, position},
                                                                              {kIsDisabled, isDisabled}});
}

QCoro::Task<> HiveDatabase::updateMarkPosition(QString growingAreaId, QString mark, int position)
{
    const auto stored = _database().disabledMarks->get(_colKey(growingAreaId, mark));
    // Moving a mark must not switch it back on, so the stored flag is carried over. A mark with no
    // entry yet starts as enabled.
    const int isDisabled = stored ? stored->value(kIsDisabled).toInt(0) : 0;
    _writeMark(growingAreaId, mark, position, isDisabled);
    co_return;
}

QCoro::Task<> HiveDatabase::setMarkEnabledState(QString growingAreaId, QString mark, bool enabled)
{
    const auto stored = _database().disabledMarks->get(_colKey(growingAreaId, mark));
    // Checking contains() keeps a stored position of 0 apart from a missing one: 0 is reused as it
    // is, while a missing position is taken from the default function.
    const int position = stored && stored->contains(kPosition) ? stored->value(kPosition).toInt()
                                                               : defaultMarkPosition()(mark);
    // The flag is stored inverted: enabled true is written as 0, false as 1.
    _writeMark(growingAreaId, mark, position, enabled ? 0 : 1);
    co_return;
}

QCoro::Task<QMap<QString, double>> HiveDatabase::getColumnWidths(QString growingAreaId)
{
    QMap<QString, double> widths;
    // An entry without a width yields 0.0, and a field with no entry is absent from the map, so
    // the caller chooses the width for it.
    for (const QJsonObject &entry : entriesOfArea(*_database().columnWidths, growingAreaId))
        widths.insert(entry.value(kField).toString(), entry.value(kWidth).toDouble());
    co_return widths;
}

QCoro::Task<> HiveDatabase::saveColumnWidth(QString growingAreaId, QString field, double width)
{
    _database().columnWidths->put(_colKey(growingAreaId, field),
                                  QJsonObject{{kGrowingAreaId, growingAreaId}, {kField, field}, {kWidth, width}});
    co_return;
}

QCoro::Task<std::optional<QVariantMap>> HiveDatabase::getLastSelectedTaskExecutor(QString companyId)
{
    // The company id alone is the key, so each company keeps one assignee and a new choice
    // overwrites the previous one.
    const auto stored = _database().lastExecutors->get(companyId);
    if (!stored)
        co_return std::nullopt;
    co_return stored->toVariantMap();
}

QCoro::Task<> HiveDatabase::saveLastSelectedTaskExecutor(QString companyId, QString executorId, QString email,
                                                         std::optional<QString> name,
                                                         std::optional<QString> avatarUrl)
{
    // A missing name or avatar address is stored as empty text, so a reader can't tell it from one
    // that was given but empty.
    _database().lastExecutors->put(
        companyId, QJsonObject{{QStringLiteral("COMPANY_ID"), companyId},
                               {QStringLiteral("EXECUTOR_ID"), executorId},
                               {QStringLiteral("EMAIL"), email},
                               {QStringLiteral("NAME"), name.value_or(QString())},
                               {QStringLiteral("AVATAR_URL"), avatarUrl.value_or(QString())},
                               {QStringLiteral("UPDATED_AT"),
                                Clock::instance().now().toString(Qt::ISODateWithMs)}});
    co_return;
}

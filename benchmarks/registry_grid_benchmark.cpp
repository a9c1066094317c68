// The registry tab's grid at farm scale, through its controller: a registry of 100, 1,000 or
// 10,000 rows of 40 columns bound (the model already read from its reply) to the first frame
// drawn, one wheel step down the rows, one digit typed into a number cell, and the
// recalculation of the computed cells that follows it, at both widths. Beside them, in the same
// run, a bare QTableView over a model of the same rows and texts: the rows set and painted
// once, a wheel step, a digit typed into its editor and set in the model.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/benchmarks/registry_grid_benchmark
// (ZELVANE_BENCH_ROUNDS the runs of each, ZELVANE_BENCH_SIZES the row counts).

#include "list_frame_timing.h"

#include "async_test.h"
#include "registry_table_fixture.h"
#include "temp_app_dir.h"
#include "widget_helpers.h"

#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"

#include "common/database/data_repository.h"
#include "common/models/registry/registry_consts/registry_column_x.h"
#include "localisation/language.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

using namespace list_frame_timing;

namespace {

// Five of these are the grid's own columns, which leaves 35 for the keys chosen below.
constexpr int columnCount = 40;
constexpr int wheelSteps = 5;

// The reply's columns: the grid's own five, then berry and vegetable columns (computed ones
// among them) and the grower's own.
QStringList dataKeys()
{
    // Keys are taken in the order of the column table until there are 35.
    QStringList keys;
    for (const RegistryColumnRow &row : RegistryColumnX::table()) {
        const QString name = QString::fromLatin1(row.apiName);
        if (keys.size() < columnCount - 5 && (name.startsWith(u"berry_") || name.startsWith(u"vegetable_")))
            keys.append(name);
    }
    // The number in the name is the key's position, so the names stay unique: if the table gave 30
    // keys, custom_30 to custom_34 would follow.
    while (keys.size() < columnCount - 5)
        keys.append(QStringLiteral("custom_%1").arg(keys.size()));
    return keys;
}

// Builds the reply as JSON with the schema's fields and the rows under the same names, so a new
// column has to go into both. The values depend only on row and column, which gives every round
// the same table.
QJsonObject registryReply(int rowCount, const QStringList &keys)
{
    QJsonArray fields;
    for (const QString &name : QStringList{"index", "sector_id", "sector_name", "section_ids", "staff"} + keys)
        fields.append(QJsonObject{{"name", name}, {"type", "string"}});
    QJsonArray data;
    // Rows 0, 3, 6 and so on are in sec-2 and the others in sec-1, the two ids that the sections
    // hook in the measurement knows.
    for (int r = 0; r < rowCount; ++r) {
        QJsonObject row{{"index", r},
                        {"sector_id", QStringLiteral("s%1").arg(r)},
                        {"sector_name", QString::number(r + 1)},
                        {"section_ids", QJsonArray{r % 3 == 0 ? "sec-2" : "sec-1"}},
                        {"staff", QJsonArray()}};
        // Every third column holds text with a decimal comma, the rest hold numbers: in row 2,
        // column 3 is "5,5" and column 4 is 4.5. Reading the model therefore meets both forms.
        for (int c = 0; c < keys.size(); ++c)
            row.insert(keys.at(c), c % 3 == 0 ? QJsonValue(QStringLiteral("%1,5").arg(r + c)) : QJsonValue(r * 0.25 + c));
        data.append(row);
    }
    return QJsonObject{{"id", "r1"},
                       {"growing_area_id", RegistryTableSession::areaId},
                       {"sector_type", "rows"},
                       {"table", QJsonObject{{"schema", QJsonObject{{"fields", fields}}}, {"data", data}}}};
}

// The bare view's model: the texts of every cell, set at once.
class TextTable final : public QAbstractTableModel {
public:
    // The reset makes an attached view drop its indexes and ask for everything anew, so any index
    // has to be taken after this call.
    void setRows(QList<QStringList> rows)
    {
        beginResetModel();
        _rows = std::move(rows);
        endResetModel();
    }
    // Cells have no children, so a valid parent answers 0, as a flat table model must.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        // The first row decides for all, so every row has to be as long as it. An empty table has
        // no columns either.
        return parent.isValid() || _rows.isEmpty() ? 0 : int(_rows.first().size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The edit role gets the same text, so an editor opens with what the cell shows. The index
        // must be a valid one, as the lookup does not check it.
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(_rows.at(index.row()).at(index.column())) : QVariant();
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        _rows[index.row()][index.column()] = value.toString();
        // Without this signal the view would not learn of the new text and the timed draw would
        // leave the cell out.
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // A table model's cells are read-only by default, and the view would then refuse to open
        // an editor.
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }

private:
    QList<QStringList> _rows;
};

// Sends one notch down, -120 in angle units, to the middle of the widget. The event is delivered
// before the call returns, so its handling falls within the measured time.
void wheelDown(QWidget *target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

// Answers -1 for a key the grid does not have.
int columnOf(const HouseholdRegistryTablePageController &controller, const QString &key)
{
    const QList<TableColumnInfo> &columns = controller.columns.value();
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).key == key)
            return c;
    return -1;
}

} // namespace

// The two tests run the same measurement and differ only in the window's size. Each round drives
// the grid first, reads its texts, and then takes a bare table through the same steps with those
// texts. A failed check leaves the measurement at once, before the figures of that row count are
// printed.
class RegistryGridBenchmark : public QObject {
    Q_OBJECT

    TempAppDir _appDir;
    // Filled once before the tests, so both widths measure the same columns.
    QStringList _keys;

    void measure(QSize window, const char *screen)
    {
        for (const int rows : sizes({100, 1000, 10000})) {
            // Written out once per row count; each round parses it again for a model of its own.
            const QByteArray bytes = QJsonDocument(registryReply(rows, _keys)).toJson(QJsonDocument::Compact);
            std::vector<double> first, wheel, digit, recalc, bareFirst, bareWheel, bareDigit;
            for (int round = 0; round < rounds(); ++round) {
                // Stands outside the inner block because the bare table needs the texts after the
                // grid and its session are gone.
                QList<QStringList> texts;
                {
                    RegistryTableSession session;
                    RegistryTableHooks::installed().sections = [] {
                        return QList<RegistryTableHooks::Section>{{"sec-1", "Albion"}, {"sec-2", "Raspberry Polka"}};
                    };
                    HouseholdRegistryTablePageController *controller = session.putController();
                    // The tab shows its grid before the registry has come.
                    QWidget host;
                    auto *grid = new HouseholdRegistryGrid(*controller, &host);
                    QVERIFY(widget_helpers::showOffscreen(host, window));
                    grid->resize(window);
                    settleAndDraw(host);
                    // Parsed before the clock starts, so the figure covers binding and drawing
                    // only. The model is moved into the controller, hence a fresh one each round.
                    RegistryModel model = RegistryModel::fromJson(QJsonDocument::fromJson(bytes).object());
                    first.push_back(millisOf([&] {
                        runTask(controller->bindRegistry(std::move(model)));
                        settleAndDraw(host);
                    }));
                    ResizableEditableTable *table = grid->table();
                    QVERIFY(table->rowCount() >= rows);
                    for (int step = 0; step < wheelSteps; ++step)
                        wheel.push_back(millisOf([&] {
                            wheelDown(table);
                            settleAndDraw(host);
                        }));
                    // Proves that the wheel really moved the rows; otherwise the figures above
                    // could be those of a table standing still.
                    QVERIFY(table->verticalOffset() > 0);
                    // A number that the computed cells of its row and the footer's totals read.
                    const int plants = columnOf(*controller, QStringLiteral("berry_plant_count"));
                    // Rules out a missing column (-1) as well as the first one.
                    QVERIFY(plants > 0);
                    // The wheel steps have moved the rows on, so the table goes back to the top to
                    // have row 2 in view for typing.
                    table->setOffsets(0, 0);
                    QVERIFY(table->focusCell(2, plants));
                    settleAndDraw(host);
                    // The cursor goes to the end with nothing selected, so the digit is added to
                    // the number instead of replacing it.
                    table->editor()->end(false);
                    digit.push_back(millisOf([&] {
                        QTest::keyClick(table->editor(), Qt::Key_7);
                        settleAndDraw(host);
                    }));
                    recalc.push_back(millisOf([&] {
                        // The session's clock is moved on by the delay instead of waiting for it,
                        // so the figure holds the recalculation and the drawing but no idle time.
                        // It has to follow the typed digit, which gives it something to
                        // recalculate.
                        session.clock().advance(HouseholdRegistryTablePageController::recalcDelay);
                        settleAndDraw(host);
                    }));
                    // Read outside the timed parts and after the recalculation, so the bare table
                    // shows the final texts, in as many rows and columns as the grid has.
                    for (int r = 0; r < table->rowCount(); ++r) {
                        QStringList line;
                        for (int c = 0; c < table->columns().size(); ++c)
                            line.append(table->cellDisplayText(r, c));
                        texts.append(line);
                    }
                    // The grid was built over the controller, so it goes while the session is
                    // still there. Deleting it also takes it out of its parent, which will not
                    // delete it again.
                    delete grid;
                }
                // Declared before the window, so the view is destroyed first and never outlives
                // its model.
                TextTable model;
                QWidget bare;
                auto *view = new QTableView(&bare);
                view->setModel(&model);
                // The grid's row height and default column width are used here too, so both tables
                // have a similar number of cells to draw.
                view->verticalHeader()->setDefaultSectionSize(ResizableEditableTable::rowHeight);
                view->horizontalHeader()->setDefaultSectionSize(int(ResizableEditableTable::defaultColumnWidth));
                QVERIFY(widget_helpers::showOffscreen(bare, window));
                view->resize(window);
                settleAndDraw(bare);
                bareFirst.push_back(millisOf([&] {
                    model.setRows(texts);
                    settleAndDraw(bare);
                }));
                for (int step = 0; step < wheelSteps; ++step)
                    bareWheel.push_back(millisOf([&] {
                        // A scroll area takes its wheel events through the viewport, so that is
                        // the target here, whereas the grid's table gets them itself.
                        wheelDown(view->viewport());
                        settleAndDraw(bare);
                    }));
                // Taken after the rows were set, as the reset would have made an earlier index
                // invalid.
                const QModelIndex cell = model.index(2, 1);
                view->scrollToTop();
                view->setCurrentIndex(cell);
                view->edit(cell);
                settleAndDraw(bare);
                // The view gives the focus to the editor it opens. The check below stops the run
                // if the focus is elsewhere or the editor is of another kind.
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                QVERIFY(editor);
                bareDigit.push_back(millisOf([&] {
                    QTest::keyClick(editor, Qt::Key_7);
                    // The view would write the text back only when editing ends, so it is set by
                    // hand to have the model's change and the redrawn cell in the figure.
                    model.setData(cell, editor->text(), Qt::EditRole);
                    settleAndDraw(bare);
                }));
            }
            print(screen, rows, "first frame from the data applied", median(first), median(bareFirst));
            // Each round adds five steps, so this median is over five times as many values as that
            // of the first frame.
            print(screen, rows, "a wheel step", median(wheel), median(bareWheel));
            print(screen, rows, "a typed digit", median(digit), median(bareDigit));
            // The bare table computes nothing, so its typed digit serves as the baseline here as
            // well.
            print(screen, rows, "the recalculation after it", median(recalc), median(bareDigit));
        }
    }

private slots:
    // Qt Test runs this once before the tests, so none of the setup is in a figure.
    void initTestCase()
    {
        runTask(DataRepository::getColumnWidths(QStringLiteral("none")));
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        _keys = dataKeys();
    }

    void wide() { measure(QSize(1280, 800), "registry grid, wide"); }
    void narrow() { measure(QSize(500, 800), "registry grid, narrow"); }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(RegistryGridBenchmark)

#include "registry_grid_benchmark.moc"

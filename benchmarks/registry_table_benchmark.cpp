// The registry table with 100, 1000 and 10000 rows of 80 columns: what binding derives from the
// reply (the model, the column order, every row's computed cells and every cell's text) against
// the bare JSON parse of the same bytes; and one repaint of the painted table while it scrolls
// against drawing the same visible texts with QPainter alone.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/release/benchmarks/registry_table_benchmark

#include "paired_timing.h"

#include "household_registry/household_registry_table/registry_table_rules.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"

#include "common/models/registry/registry_consts/registry_column_x.h"
#include "common/models/registry/registry_model.h"
#include "common/widgets/kit_text.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

namespace {

constexpr int columnCount = 80;

} // namespace

// Qt Test runs initTestCase once, then calls each test once for every row its _data function adds.
// The column keys are therefore settled before the first reply is built, and stay the same for all
// three sizes.
class RegistryTableBenchmark : public QObject {
    Q_OBJECT

    QStringList _keys;

    // A registry of `rowCount` rows over the columns.
    QByteArray reply(int rowCount) const
    {
        // The schema names 4 fixed fields and the 76 of _keys, 80 in all. "staff" is declared here
        // but gets no value in the rows below, so the binding also meets a field without a cell.
        QJsonArray fields;
        for (const QString &name : QStringList{"index", "sector_id", "sector_name", "staff"} + _keys)
            fields.append(QJsonObject{{"name", name}, {"type", "string"}});
        QJsonArray data;
        for (int r = 0; r < rowCount; ++r) {
            QJsonObject row{{"index", r}, {"sector_id", QStringLiteral("s%1").arg(r)}, {"sector_name", QString::number(r + 1)}};
            // Every third column holds text with a decimal comma, the others a JSON number, so
            // both kinds of value are bound. In row 2, column 0 gives "2,5" and column 1 gives 2 *
            // 0.25 + 1 = 1.5.
            for (int c = 0; c < _keys.size(); ++c)
                row.insert(_keys.at(c), c % 3 == 0 ? QJsonValue(QStringLiteral("%1,5").arg(r + c)) : QJsonValue(r * 0.25 + c));
            data.append(row);
        }
        const QJsonObject registry{{"id", "r1"}, {"growing_area_id", "a1"}, {"sector_type", "rows"},
                                   {"table", QJsonObject{{"schema", QJsonObject{{"fields", fields}}}, {"data", data}}}};
        // Compact output has no indentation, which would otherwise add whitespace to the parse on
        // both sides.
        return QJsonDocument(registry).toJson(QJsonDocument::Compact);
    }

    static void rowCounts()
    {
        // The column name and type must match QFETCH(int, rows) in both tests, which look the
        // value up by that name.
        QTest::addColumn<int>("rows");
        for (int rows : {100, 1000, 10000})
            QTest::newRow(QByteArray::number(rows).constData()) << rows;
    }

private slots:
    void initTestCase()
    {
        // Berry and vegetable columns first (computed ones among them), then the grower's own.
        for (const RegistryColumnRow &row : RegistryColumnX::table()) {
            const QString name = QString::fromLatin1(row.apiName);
            if (name.startsWith(u"berry_") || name.startsWith(u"vegetable_"))
                _keys.append(name);
            // The 4 fixed fields of reply() count towards the 80, so the search stops at 76 keys.
            if (_keys.size() == columnCount - 4)
                break;
        }
        // The current size numbers each filler, so the names can't repeat: with 70 keys found,
        // custom_70 to custom_75 are added.
        while (_keys.size() < columnCount - 4)
            _keys.append(QStringLiteral("custom_%1").arg(_keys.size()));
    }

    void bindAgainstParse_data() { rowCounts(); }
    void bindAgainstParse()
    {
        QFETCH(int, rows);
        const QByteArray bytes = reply(rows);
        const QByteArray name = QByteArray::number(rows) + " x 80 registry bound";
        // Both results live outside the timed lambdas so that the checks after the comparison can
        // tell that each side did its work.
        qsizetype parsed = 0;
        qsizetype texts = 0;
        comparePaired(
            name.constData(), "bare parse", [&] { parsed = QJsonDocument::fromJson(bytes).object().size(); },
            [&] {
                // The subject parses the same bytes again, so its figure holds the parse as well
                // as the binding.
                const RegistryModel model = RegistryModel::fromJson(QJsonDocument::fromJson(bytes).object());
                QStringList schema;
                for (const RegistryFieldModel &field : model.table.schema.fields)
                    schema.append(field.name);
                // A fixed date gives the rules the same input on whatever day the benchmark runs.
                const RegistryTableRules rules(schema, QDate(2024, 3, 11));
                const QStringList columns = rules.orderedColumnKeys();
                // Reset in each run, so the total is that of one run and doesn't grow with their
                // number.
                texts = 0;
                for (const SharedRegistryRow &row : model.table.data) {
                    // The computed cells have to be filled in before the loop below asks for the
                    // row's texts.
                    rules.recalculate(row);
                    for (const QString &key : columns)
                        texts += rules.cellText(row, key).size();
                }
            });
        // A count of one side alone (ZELVANE_BENCH_ONLY) leaves the other side's figure at 0.
        const QByteArray only = qgetenv("ZELVANE_BENCH_ONLY");
        QVERIFY(parsed > 0 || only == "subject");
        QVERIFY(texts > 0 || only == "baseline");
    }

    void repaintWhileScrolling_data() { rowCounts(); }

    void repaintWhileScrolling()
    {
        QFETCH(int, rows);
        const QByteArray bytes = reply(rows);
        const QByteArray name = "one repaint while scrolling " + QByteArray::number(rows) + " rows";
        // The first row in view walks down the table, 20 rows shown.
        const int firstRows = std::max(1, rows - 20);
        const RegistryModel model = RegistryModel::fromJson(QJsonDocument::fromJson(bytes).object());
        QStringList schema;
        for (const RegistryFieldModel &field : model.table.schema.fields)
            schema.append(field.name);
        const RegistryTableRules rules(schema, QDate(2024, 3, 11));
        const QStringList keys = rules.orderedColumnKeys();
        // The texts are worked out before the timing starts. Both sides then read the same ready
        // strings, and only the painting is compared.
        QList<QStringList> texts;
        for (const SharedRegistryRow &row : model.table.data) {
            rules.recalculate(row);
            QStringList line;
            for (const QString &key : keys)
                line.append(rules.cellText(row, key));
            texts.append(line);
        }

        ResizableEditableTable table;
        ResizableEditableTable::Source source;
        // The source's functions refer to texts and keys by reference. Both are declared before
        // the table, so they outlive it.
        source.text = [&](int r, int c) { return texts.at(r).at(c); };
        source.footer = [](int) { return QStringLiteral("0"); };
        source.canFocus = [](int, int) { return true; };
        source.rowHasData = [](int) { return true; };
        source.isComputed = [&](int c) { return RegistryTableRules::isAutoField(keys.at(c)); };
        table.setSource(source);
        QList<ResizableEditableTable::Column> columns;
        // At 160 pixels a column, the 1280 pixel window shows 8 columns, the number the baseline
        // draws.
        for (const QString &key : keys)
            columns.append({key, {}, 160, false});
        table.setColumns(columns);
        table.setRowCount(int(texts.size()));
        table.resize(1280, 800);
        QImage canvas(table.size(), QImage::Format_ARGB32_Premultiplied);

        const TextStyle style = KitText::style(Qt::black, 14, 300);
        int step = 0;
        comparePaired(
            name.constData(), "the visible texts with QPainter",
            [&] {
                // Only the subject advances the step, and this side follows it. For 100 rows, step
                // 12 gives 84 % 80 = 4, so rows 4 to 23 are drawn.
                const int first = (step * 7) % firstRows;
                QPainter painter(&canvas);
                painter.fillRect(canvas.rect(), Qt::white);
                for (int r = first; r < first + 20; ++r)
                    for (int c = 0; c < 8; ++c)
                        KitText::drawLine(painter, QRectF(20 + c * 160, 60 + (r - first) * 36, 160, 36), style,
                                          texts.at(r).at(c), Qt::AlignLeft | Qt::AlignVCenter);
            },
            [&] {
                ++step;
                // The vertical offset is a whole number of 36 pixel rows, found as in the
                // baseline: step 12 gives row 4, or 144 pixels. The horizontal one moves by 53
                // pixels a step and wraps at 4000, so columns are also cut at the edges.
                table.setOffsets((step * 53) % 4000, (step * 7 % firstRows) * 36.0);
                table.render(&canvas);
            });
    }
};

QTEST_MAIN(RegistryTableBenchmark)

#include "registry_table_benchmark.moc"

/*
 * Turns a stage's limits into read-only rows, grouped under an indicators title and a watering
 * title. The constructor does all the work: it sorts the limits into daylight, marks and watering
 * lists, decides which rows get a divider, and then builds the widgets. While the rows are built,
 * their texts are collected in display order. With nothing to show, the section hides itself and
 * stays marked as empty. It does not follow later changes of the stage, so a changed stage needs a
 * new section.
 */
#include "tech_maps/presentation/stage_indicators_section.h"

#include "common/models/indicator.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/stage_texts.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One row ready for display; divider tells whether a line is drawn beneath it.
struct LimitRow {
    IndicatorMeta meta;
    StageMinMax limit;
    bool divider;
};

// Besides building the widget, this appends the row's text to texts, so the order of the calls
// decides the order that rowTexts() reports.
QWidget *limitRowWidget(const LimitRow &row, bool wide, QStringList &texts)
{
    auto *widget = new QWidget;
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 8, 0, 8);
    const QString title = row.meta.title();
    const QString value = StageLimitText::valueText(row.meta.code, row.meta.group, row.limit);
    QWidget *name = TechmapViewKit::iconTitle(title, TechmapViewKit::limitGroupIcon(row.meta.group));
    if (!wide)
        name->setMaximumWidth(220);
    QLabel *shown = TechmapViewKit::label(value, TechmapViewKit::textStyle(Qt::black, 14, 400), !wide);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(name, 1);
    line->addSpacing(12);
    line->addWidget(shown, 0, Qt::AlignRight);
    column->addLayout(line);
    if (row.divider)
        column->addWidget(new CustomDivider(0, 1, TechmapViewKit::lightGrey));
    texts.append(title + u'|' + value);
    return widget;
}

QWidget *limitGroupTitle(const QString &text, const QString &description)
{
    auto *widget = new QWidget;
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(TechmapViewKit::label(text, TechmapViewKit::textStyle(Qt::black, 16, 400), true));
    TechmapViewKit::gap(column, 6);
    if (!description.isEmpty()) {
        TechmapViewKit::gap(column, 6);
        column->addWidget(TechmapViewKit::label(description, TechmapViewKit::textStyle(Qt::black, 14), true));
        TechmapViewKit::gap(column, 6);
    }
    return widget;
}

} // namespace

StageIndicatorsSection::StageIndicatorsSection(const StageModel &stage, bool wide, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The empty flag still has its initial true here, so leaving early reports an empty section.
    if (stage.limits.isEmpty()) {
        hide();
        return;
    }
    // Codes without registry metadata are dropped, as they have no title or group to show. With
    // dropEmpty a row needs at least one side: a limit with just a minimum stays, one with neither
    // goes.
    const auto toRows = [](const QList<std::pair<QString, StageMinMax>> &limits, bool dropEmpty) {
        QList<LimitRow> rows;
        for (const auto &[code, limit] : limits) {
            if (dropEmpty && !limit.min && !limit.max)
                continue;
            if (const std::optional<IndicatorMeta> meta = IndicatorRegistry::meta(code))
                rows.append({*meta, limit, true});
        }
        return rows;
    };
    QList<LimitRow> daylight = toRows(IndicatorRegistry::ordered(stage.limits, TechmapIndicatorGroup::lightHours), false);
    QList<LimitRow> marks = toRows(IndicatorRegistry::ordered(stage.limits, TechmapIndicatorGroup::marks), false);
    QList<LimitRow> watering = toRows(IndicatorRegistry::ordered(stage.limits, TechmapIndicatorGroup::watering), true);
    // Daylight and marks are shown as one group, so the daylight row needs a line beneath it only
    // when marks follow. The last row of each group has none.
    for (LimitRow &row : daylight)
        row.divider = !marks.isEmpty();
    if (!marks.isEmpty())
        marks.last().divider = false;
    if (!watering.isEmpty())
        watering.last().divider = false;
    const bool showIndicators = !daylight.isEmpty() || !marks.isEmpty();
    const bool showWatering = !watering.isEmpty();
    // This is decided after the filtering, so a stage that has limits can still end up empty. A
    // watering description alone does not count, since it is shown only together with watering
    // rows.
    _empty = !showIndicators && !showWatering;
    if (_empty) {
        hide();
        return;
    }

    const auto addGroup = [&](QWidget *title, const QList<LimitRow> &rows, const QString &leadText) {
        auto *group = new QWidget;
        // The two layouts are different types, so the branches are cast to their common base for
        // the conditional to compile. Wide windows put the title beside the rows, narrow ones
        // above them.
        QBoxLayout *groupLayout = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(group))
                                       : static_cast<QBoxLayout *>(new QVBoxLayout(group));
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(0);
        if (wide)
            title->setFixedWidth(120);
        groupLayout->addWidget(title, 0, Qt::AlignTop);
        if (wide)
            groupLayout->addSpacing(24);
        auto *rowsColumn = new QVBoxLayout;
        rowsColumn->setSpacing(0);
        if (!leadText.isEmpty())
            rowsColumn->addWidget(TechmapViewKit::label(leadText, TechmapViewKit::textStyle(Qt::black, 14), true));
        for (const LimitRow &row : rows)
            rowsColumn->addWidget(limitRowWidget(row, wide, _rows));
        groupLayout->addLayout(rowsColumn, 1);
        layout->addWidget(group);
    };
    if (showIndicators) {
        auto *title = TechmapViewKit::label(translate(QStringLiteral("indicators_and_management")), TechmapViewKit::textStyle(Qt::black, wide ? 16 : 16, 400), true);
        // The joined list keeps daylight ahead of the marks, which the dividers set above rely on.
        addGroup(title, daylight + marks, {});
        if (showWatering)
            TechmapViewKit::gap(layout, 24);
    }
    if (showWatering) {
        // The watering text appears in one place: under the title on narrow windows, or above the
        // rows on wide ones, where the title column is just 120 px. The other place gets an empty
        // string, which adds no label.
        const QString description = wide ? QString() : stage.wateringDescription;
        addGroup(limitGroupTitle(translate(QStringLiteral("irrigation_data_header")), description), watering,
                 wide ? stage.wateringDescription.trimmed() : QString());
    }
}

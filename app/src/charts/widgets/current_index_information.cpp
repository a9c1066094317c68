/*
 * Stacks two labels, stage above time, and fills them through setValues, which the constructor
 * calls too, so the first display and later updates share one path. A label's text is set only
 * when it differs from what the label already holds. The getters read the labels back, so no
 * second copy of the values is kept.
 */
#include "charts/widgets/current_index_information.h"

#include "common/converters/date_time_to_string_converter.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QFontMetricsF>
#include <QVBoxLayout>

CurrentIndexInformation::CurrentIndexInformation(const QString &stageLabel, const DateTime &time, bool isExpanded,
                                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CurrentIndexInformation"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    _stage = new ClampedText(QString(), textStyle(), isExpanded ? 4 : 2, Qt::AlignLeft, this);
    _stage->setObjectName(QStringLiteral("currentIndexStage"));
    column->addWidget(_stage);
    _time = new StyledLabel(QString(), textStyle(), this);
    column->addWidget(_time);
    // Comes last because it writes to both labels, which must exist by then.
    setValues(stageLabel, time, isExpanded);
}

TextStyle CurrentIndexInformation::textStyle()
{
    return KitText::style(KitColors::black, 14, 300);
}

void CurrentIndexInformation::setValues(const QString &stageLabel, const DateTime &time, bool isExpanded)
{
    const QString stage = translate(QStringLiteral("step")) + u' ' + stageLabel;
    // While the pointer moves within one stage the text stays the same, and the comparison spares
    // setting it again.
    if (_stage->text() != stage)
        _stage->setText(stage);
    // Cut with an ellipsis after 4 lines at a transition, after 2 otherwise.
    _stage->setMaxLines(isExpanded ? 4 : 2);
    const QString shownTime = DateTimeToStringConverter::formatDateTime(time);
    if (_time->text() != shownTime)
        _time->setText(shownTime);
}

QString CurrentIndexInformation::stageText() const
{
    return _stage->text();
}

QStringList CurrentIndexInformation::stageLines() const
{
    return _stage->shownLines();
}

QString CurrentIndexInformation::timeText() const
{
    return _time->text();
}

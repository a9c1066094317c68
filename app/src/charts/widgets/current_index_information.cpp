#include "charts/widgets/current_index_information.h"

#include "common/converters/date_time_to_string_converter.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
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
    const TextStyle style = KitText::style(KitColors::black, 14, 300);
    _stage = new StyledLabel(translate(QStringLiteral("step")) + u' ' + stageLabel, style, this);
    _stage->setWordWrap(true);
    const int lines = isExpanded ? 4 : 2;
    _stage->setMaximumHeight(int(std::ceil(KitText::lineHeight(style) * lines)));
    _stage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(_stage);
    _time = new StyledLabel(DateTimeToStringConverter::formatDateTime(time), style, this);
    column->addWidget(_time);
}

QString CurrentIndexInformation::stageText() const
{
    return _stage->text();
}

QString CurrentIndexInformation::timeText() const
{
    return _time->text();
}

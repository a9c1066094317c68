/*
 * Shows an issue's text and its support link as one rich-text label that sizes itself. The
 * constructor composes the HTML from escaped spans; the size methods lay the same HTML out in a
 * QTextDocument to measure it, since the label must fit its text without exceeding the maximum
 * width. A tap arrives through linkActivated and ends in activateSupportLink.
 */
#include "common/pop_ups/support/sensor_issue_description.h"

#include "common/pop_ups/support/link_openers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "platform/async/launch.h"

#include <QTextDocument>

#include <cmath>

namespace {

const QString supportLink = QStringLiteral("support");

QString spanOf(const QString &text, const TextStyle &style)
{
    // The texts are the translations' own: shown as text, never read as markup.
    return QStringLiteral("<span style=\"color:%1; font-size:%2px; font-weight:%3;\">%4</span>")
        .arg(style.color.name(), QString::number(style.fontSize), QString::number(style.weight),
             text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

} // namespace

SensorIssueDescription::SensorIssueDescription(SensorIssueData issue, qreal maxWidth,
                                               std::function<void()> onSupportTap, QWidget *parent)
    : QLabel(parent)
    , _issue(std::move(issue))
    , _onSupportTap(std::move(onSupportTap))
    , _maxWidth(std::floor(maxWidth))
{
    const TextStyle base = KitText::style(KitColors::secondaryText, 12, 300);
    const TextStyle link = KitText::style(KitColors::purple, 12, 300);
    setFont(base.font());
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setMaximumWidth(int(_maxWidth));
    setText(spanOf(_issue.description, base) + QStringLiteral("<a href=\"%1\" style=\"text-decoration:none;\">").arg(supportLink) +
            spanOf(supportText(), link) + QStringLiteral("</a>"));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // With external links on, QLabel would open the address itself instead of emitting
    // linkActivated.
    setOpenExternalLinks(false);
    // The address is ignored because the text holds a single link.
    connect(this, &QLabel::linkActivated, this, [this](const QString &) { activateSupportLink(); });
}

QSize SensorIssueDescription::sizeHint() const
{
    QTextDocument document;
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    document.setHtml(text());
    document.setTextWidth(_maxWidth);
    // An ideal width of 231.4 under a maximum of 240 gives 232; a wider text stops at 240, and
    // rounding up cannot pass the maximum because that is already whole.
    const int width = int(std::ceil(std::min(document.idealWidth(), _maxWidth)));
    return QSize(width, heightForWidth(width));
}

int SensorIssueDescription::heightForWidth(int width) const
{
    // Takes the larger of the label's own height and the measured one, so the result is never
    // below either.
    return std::max(QLabel::heightForWidth(std::min(width, int(_maxWidth))), documentHeight(std::min(width, int(_maxWidth))));
}

int SensorIssueDescription::documentHeight(int width) const
{
    QTextDocument document;
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    document.setHtml(text());
    document.setTextWidth(width);
    return int(std::ceil(document.size().height()));
}

QString SensorIssueDescription::supportText() const
{
    return normalizedIssueSupportText(_issue);
}

void SensorIssueDescription::activateSupportLink()
{
    if (_onSupportTap) {
        _onSupportTap();
        return;
    }
    launch(WhatsAppLink::openWhatsAppHelp(), QStringLiteral("open the help chat"));
}

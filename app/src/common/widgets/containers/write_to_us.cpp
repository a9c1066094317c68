/*
 * Shows a list of styled text spans as one wrapping rich-text label and runs a span's action when
 * its link is clicked. The span's index in the list serves as the link target, which ties the
 * generated markup to the stored actions. The two builders at the end make underlined spans that
 * open the support chat.
 */
#include "common/widgets/containers/write_to_us.h"

#include "common/utils/links/link_openers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

namespace {

void openSupport()
{
    launch(WhatsAppLink::openWhatsApp(), QStringLiteral("open the support chat"));
}

QString css(const InlineTextSpan &span)
{
    QString style = QStringLiteral("color:%1;font-size:%2px;font-weight:%3;")
                        .arg(span.style.color.name())
                        .arg(span.style.fontSize)
                        .arg(span.style.weight);
    // Rich text underlines links by default, so a span without an underline has to say so.
    style += span.underline ? QStringLiteral("text-decoration:underline;") : QStringLiteral("text-decoration:none;");
    return style;
}

} // namespace

SpanParagraph::SpanParagraph(QList<InlineTextSpan> spans, QWidget *parent)
    : QLabel(parent)
    , _spans(std::move(spans))
{
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // An empty list keeps the label's own font; otherwise the first span's font becomes the base
    // that each span's inline style refines.
    if (!_spans.isEmpty())
        setFont(_spans.first().style.font());
    setText(html(_spans));
    connect(this, &QLabel::linkActivated, this, [this](const QString &link) { activate(link.toInt()); });
}

// The index comes back as link text: a click on the third span sends "2", which runs
// _spans[2].onTap. An index outside the list or a span without an action does nothing.
void SpanParagraph::activate(int index)
{
    if (index >= 0 && index < _spans.size() && _spans[index].onTap)
        _spans[index].onTap();
}

QString SpanParagraph::html(const QList<InlineTextSpan> &spans)
{
    QString out;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const InlineTextSpan &span = spans[i];
        const QString text = span.text.toHtmlEscaped();
        // The index is filled in first and the style and text together afterwards, so a percent
        // sign in the translated text is never taken for a place to fill.
        if (span.onTap)
            out += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>").arg(i).arg(css(span), text);
        else
            out += QStringLiteral("<span style=\"%1\">%2</span>").arg(css(span), text);
    }
    return out;
}

InlineTextSpan WriteToUs::build(std::optional<TextStyle> linkStyle)
{
    return {.text = translate(QStringLiteral("read_guide_description_link")),
            .style = linkStyle.value_or(KitText::style(KitColors::purple, 14, 300, 1.5)),
            .underline = true,
            .onTap = openSupport};
}

InlineTextSpan WriteToUsUpper::build()
{
    return {.text = translate(QStringLiteral("write_to_us_upper")),
            .style = KitText::style(KitColors::purple, 14, 300),
            .underline = true,
            .onTap = openSupport};
}

/*
 * Draws runs of black and purple text as one rich-text label, and builds the login page's slogan
 * and its "or" divider from translations. The slogan goes from spans() through html() into the
 * label. An Effect in each of the two widgets reads the translations and writes the text again
 * when the language changes.
 */
#include "login/presentation/widgets/start_text.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QFrame>
#include <QHBoxLayout>

HighlightedText::HighlightedText(const QList<Span> &spans, double fontSize, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setFont(KitText::style(KitColors::black, fontSize, 400, 1.2).font());
    setText(html(spans));
}

QString HighlightedText::html(const QList<Span> &spans)
{
    QString out = QStringLiteral("<p style=\"white-space:pre-wrap\">");
    for (const auto &[text, highlighted] : spans) {
        // The text is escaped first; done the other way round, the inserted line breaks would be
        // escaped too and show as text.
        const QString escaped = text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
        // Both values go into one arg() call, so a percent sign followed by a digit in a
        // translation is not taken for a placeholder.
        out += QStringLiteral("<span style=\"color:%1\">%2</span>")
                   .arg((highlighted ? KitColors::purple : KitColors::black).name(), escaped);
    }
    return out + QStringLiteral("</p>");
}

// Starts with no spans; the effect below supplies the text.
StartText::StartText(QWidget *parent)
    : HighlightedText({}, 22, parent)
{
    setObjectName(QStringLiteral("startPageText"));
    // A language chosen while the page shows (the first start's choice) reaches it here.
    _effect = std::make_unique<Effect>(this, [this] { setText(html(spans())); });
}

StartText::~StartText() = default;

// Nothing is put between the spans, so the blanks around "and" are added here and any others must
// come from the translations.
QList<HighlightedText::Span> StartText::spans()
{
    return {
        {translate(QStringLiteral("onBoarding_massage_page_0_Part1")), false},
        {translate(QStringLiteral("onBoarding_massage_page_0_Part2")), true},
        {u' ' + translate(QStringLiteral("and")) + u' ', false},
        {translate(QStringLiteral("onBoarding_massage_page_0_Part3")), true},
        {translate(QStringLiteral("onBoarding_massage_page_0_Part4")), false},
    };
}


OrPanel::OrPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 0);
    row->setSpacing(12);
    // The two rules have equal stretch and the word none, which keeps the word in the middle at
    // any width.
    row->addWidget(new CustomDivider(0, 1, KitColors::border), 1, Qt::AlignVCenter);
    auto *word = new StyledLabel(QString(), KitText::style(KitColors::secondaryText, 14, 300));
    row->addWidget(word);
    row->addWidget(new CustomDivider(0, 1, KitColors::border), 1, Qt::AlignVCenter);
    _effect = std::make_unique<Effect>(this, [word] { word->setText(translate(QStringLiteral("just_or"))); });
}

OrPanel::~OrPanel() = default;

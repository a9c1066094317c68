/*
 * Centres a translated title and an "in work" note between two equal stretches, and keeps the
 * view's name both as the object name and for `viewName()`.
 */
#include "inner_page/page/inner_page_tab_placeholder.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QVBoxLayout>

InnerPageTabPlaceholder::InnerPageTabPlaceholder(const QString &viewName, const QString &titleKey, QWidget *parent)
    : QWidget(parent)
    , _viewName(viewName)
{
    setObjectName(viewName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    // An empty key, as `InnerPageTabs::build` passes for an index outside its table, gives a blank
    // title without asking for a translation.
    auto *title = new StyledLabel(titleKey.isEmpty() ? QString() : translate(titleKey),
                                  KitText::style(KitColors::black, 20, 400), this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *note = new StyledLabel(translate(QStringLiteral("in_work")), KitText::style(KitColors::secondaryText, 14, 300), this);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch(1);
}

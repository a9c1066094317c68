/*
 * Lays out a title bar over an empty body; the controller argument is left unused, and a press on
 * the page takes the keyboard focus from whichever widget holds it.
 */
#include "inner_page/page/tasks_for_employee/note_inner_page.h"

#include "common/styles/text_style_selector.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QVBoxLayout>

NoteInnerPage::NoteInnerPage(NoteInnerPageController &, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new StyledLabel(translate(QStringLiteral("note_for_task")), TextStyleSelector::getHCommonStyle2());
    // "Done" has nothing to save: the note is written on the quick-note page.
    layout->addWidget(new CustomAppBarWithTitleNotes([] {}, title));
    layout->addStretch(1);
}

void NoteInnerPage::mousePressEvent(QMouseEvent *event)
{
    // focusWidget() is null while nothing in the application has focus, hence the test.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

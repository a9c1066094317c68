/*
 * A plain-text editor that measures its text but leaves the sizing to its owner. Text is mirrored
 * to and from the controller. Layout changes and resizes emit contentHeightChanged, upon which the
 * owner reads contentHeight() and sizes the box around the editor.
 */
#include "common/widgets/text_fields/growing_text_edit.h"

#include "common/widgets/text/text_editing_controller.h"
#include "common/widgets/text_fields/field_editors.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextDocument>

#include <cmath>

QString kitScrollBarStyle()
{
    return QStringLiteral(
        "QScrollBar:vertical { width: 6px; background: #F1F1F1; border: 1px solid #DCDCDC; border-radius: 3px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #828282; border-radius: 3px; min-height: 20px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}

GrowingTextEdit::GrowingTextEdit(TextEditingController *controller, const TextStyle &style, int minLines, QWidget *parent)
    : QTextEdit(parent)
    , _minLines(minLines)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setStyleSheet(kitScrollBarStyle());
    // The document's own margin would count in document()->size(), while contentHeight() promises
    // the text without padding.
    document()->setDocumentMargin(0);
    styleFieldEditor(this, style);
    viewport()->setAutoFillBackground(false);
    if (controller) {
        setPlainText(controller->text());
        connect(this, &QTextEdit::textChanged, controller, [this, controller] { controller->setText(toPlainText()); });
        connect(controller, &TextEditingController::textChanged, this, [this](const QString &text) {
            // Stops the echo of the editor's own edit; setPlainText would also reset the cursor
            // and the undo history.
            if (toPlainText() != text)
                setPlainText(text);
        });
    }
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &GrowingTextEdit::contentHeightChanged);
}

int GrowingTextEdit::contentHeight() const
{
    const qreal minimum = _minLines * QFontMetricsF(font()).lineSpacing();
    // Rounded up so the box is never a fraction shorter than its text: three lines of 16.4 make
    // 49.2, reported as 50.
    return int(std::ceil(std::max(minimum, document()->size().height())));
}

void GrowingTextEdit::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // A new width wraps the text anew, so the height is announced after the base class has laid it
    // out. An owner that then fixes the same height again causes no further resize, which ends the
    // cycle.
    emit contentHeightChanged();
}

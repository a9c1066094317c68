/*
 * Gives the sign-in pages their common behaviour: background, focus handling, side margins and the
 * framed layout. Layouts handed to followScreenPadding() are remembered, and each resize rewrites
 * their side margins. Focus watchers are event filters on the editors, which the page removes
 * before its child widgets go. Derived pages use applySoon() to move widget changes out of a
 * property notification.
 */
#include "login/presentation/widgets/sign_in_page.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/bare_column.h"
#include "common/widgets/containers/header_with_description_text.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/page_frames/inner_app_bar_wrapper.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/page_wrapper.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A child of the editor, so it goes with the editor if that is deleted first; the page's QPointer
// then turns null and deleting it does nothing.
class FocusReporter : public QObject {
public:
    FocusReporter(QLineEdit *editor, std::function<void(bool)> onChanged)
        : QObject(editor)
        , _onChanged(std::move(onChanged))
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            _onChanged(true);
        else if (event->type() == QEvent::FocusOut)
            _onChanged(false);
        // The base returns false, so the editor still handles the focus event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> _onChanged;
};

} // namespace

SignInPage::SignInPage(QWidget *parent)
    : QWidget(parent)
{
    // A child widget paints its palette's Window colour only with this set.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KitColors::page);
    setPalette(palette);
}

// By now the members of the derived page are destroyed, while the editors live until the QWidget
// destructor. A callback on their last focus loss could reach into those members.
SignInPage::~SignInPage()
{
    // The editors lose the focus as the widgets below go; nobody is left to be told.
    for (const QPointer<QObject> &reporter : _focusReporters)
        delete reporter;
}

void SignInPage::watchFocus(QLineEdit *editor, std::function<void(bool)> onChanged)
{
    _focusReporters.append(new FocusReporter(editor, std::move(onChanged)));
}

void SignInPage::clearFocus()
{
    // This is the focus widget of the whole application, not only of this page.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

void SignInPage::mousePressEvent(QMouseEvent *event)
{
    clearFocus();
    QWidget::mousePressEvent(event);
}

// Sets the sides at once and again on later resizes, leaving top and bottom alone: with a side of
// 24, margins 0, 48, 0, 30 become 24, 48, 24, 30.
void SignInPage::followScreenPadding(QLayout *layout)
{
    _padded.append(layout);
    const int side = int(ScreenPadding::getScreenPadding(this));
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(side, margins.top(), side, margins.bottom());
}

void SignInPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = int(ScreenPadding::getScreenPadding(this));
    for (const QPointer<QLayout> &layout : _padded) {
        if (!layout)
            continue;
        const QMargins margins = layout->contentsMargins();
        // Unchanged margins are not written again, which spares a needless new layout pass.
        if (margins.left() != side || margins.right() != side)
            layout->setContentsMargins(side, margins.top(), side, margins.bottom());
    }
}

void SignInPage::applySoon(std::function<void()> update)
{
    // The page is the context object, so an update still queued when the page is destroyed is
    // dropped. Updates run in the order they were queued, so the latest state wins.
    QMetaObject::invokeMethod(this, std::move(update), Qt::QueuedConnection);
}

// Meant for one call per page, since a widget takes only one top-level layout.
void SignInPage::setFramedContent(QWidget *content, const PageWrapperOptions &options, bool scrolls)
{
    QWidget *inner = content;
    if (scrolls) {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the content fill the width of the scroll area instead of keeping its own size.
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        inner = scroll;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageWrapper(inner, options));
}

QVBoxLayout *SignInPage::headedColumn(QWidget *content, const QString &header, const QString &description)
{
    QVBoxLayout *column = KitLayout::bareColumn(content);
    column->addWidget(new InnerAppBarWrapper(new CustomAppBar()));
    // The header keeps the screen's side margin itself.
    column->addSpacing(20);
    column->addWidget(new HeaderWithDescriptionText(header, description));
    return column;
}

void SignInPage::addBottomButton(QBoxLayout *column, QWidget *button)
{
    // A layout of its own, so that the side margin applies to the button and not to the rest of
    // the column.
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    followScreenPadding(bottom);
    bottom->addWidget(new BottomContainer(button));
    column->addLayout(bottom);
}

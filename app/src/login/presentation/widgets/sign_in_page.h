#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLayout;
struct PageWrapperOptions;
class QLineEdit;

// The body of the sign-in and registration pages: a press on the page outside a control
// takes the keyboard focus from whatever holds it.
class SignInPage : public QWidget {
    Q_OBJECT
public:
    explicit SignInPage(QWidget *parent = nullptr);
    ~SignInPage() override;

    // Reports every focus change of the editor while the page is alive (not the focus the
    // editor loses when the page is taken down).
    void watchFocus(QLineEdit *editor, std::function<void(bool hasFocus)> onChanged);
    static void clearFocus();

    // Runs the widget updates of a render on the next turn of the event loop. A render runs
    // inside the property system's notification; showing, hiding or restyling widgets there
    // can start animations and timers, whose states are bindable properties too, and Qt 6.4
    // breaks its observer lists when those change during another notification. So a render
    // reads the values it follows and hands the updates, with the values, to this.
    void applySoon(std::function<void()> update);

    // The page's content in a scroll area (when `scrolls`) inside the kit's page frame.
    void setFramedContent(QWidget *content, const PageWrapperOptions &options, bool scrolls = true);
    // The column of `content` that a sign-in form starts with: the app bar with its back arrow,
    // 20 of space and the page's header over its description.
    static QVBoxLayout *headedColumn(QWidget *content, const QString &header, const QString &description);
    // The page's main button at the bottom of `column`, inside the screen's side margin.
    void addBottomButton(QBoxLayout *column, QWidget *button);

    // The layout's left and right margins follow the screen's standard side margin as the
    // window is resized.
    void followScreenPadding(QLayout *layout);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QPointer<QLayout>> _padded;
    QList<QPointer<QObject>> _focusReporters;
};

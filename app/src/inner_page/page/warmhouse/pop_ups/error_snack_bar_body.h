#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// The inner page's error snack bar: the alert icon beside the message, and a small red
// "close" link at the right whose tap runs the close action. Painted on a light red card.
class ErrorSnackBarBody : public QWidget {
    Q_OBJECT
public:
    ErrorSnackBarBody(const QString &message, std::function<void()> onClose, QWidget *parent = nullptr);

    QWidget *closeLink() const { return _close; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_close;
};

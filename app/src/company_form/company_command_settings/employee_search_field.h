#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

// The search box of the staff page: 36 high, a border that turns black while it has the
// focus, the hint and the search icon; every edit reports the whole text.
class EmployeeSearchField : public QWidget {
    Q_OBJECT
public:
    EmployeeSearchField(const QString &text, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    QLineEdit *editor() const { return _editor; }
    // Follows the controller's text (the other layout may have changed it).
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *_editor;
    std::function<void(const QString &)> _onChanged;
};

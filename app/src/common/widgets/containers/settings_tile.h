#pragma once

#include <QWidget>

#include <functional>

class StyledLabel;

// A row of the profile page: picture and title at the left; the current value and a
// closed chevron at the right. A tap anywhere on the row runs the action.
class SettingsTile : public QWidget {
    Q_OBJECT
public:
    SettingsTile(const QString &iconAssetPath, const QString &title, QWidget *value, std::function<void()> onTap,
                 double verticalPadding = 8, QWidget *parent = nullptr);

    QWidget *value() const { return _value; }
    QWidget *chevron() const { return _chevron; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *_value;
    QWidget *_chevron;
    std::function<void()> _onTap;
    bool _pressed = false;
};

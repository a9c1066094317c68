#pragma once

#include "common/widgets/containers/tap_area.h"

class StyledLabel;

// A row of the profile page: picture and title at the left; the current value and a
// closed chevron at the right. A tap anywhere on the row runs the action.
class SettingsTile : public TapArea {
    Q_OBJECT
public:
    SettingsTile(const QString &iconAssetPath, const QString &title, QWidget *value, std::function<void()> onTap,
                 double verticalPadding = 8, QWidget *parent = nullptr);

    QWidget *value() const { return _value; }
    QString title() const;
    // A new title text, for a language switch.
    void setTitle(const QString &title);
    QWidget *chevron() const { return _chevron; }

private:
    StyledLabel *_title;
    QWidget *_value;
    QWidget *_chevron;
};

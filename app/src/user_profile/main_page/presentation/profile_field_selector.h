#pragma once

#include <QWidget>

class ClampedText;
class CupertinoSelectionFieldIconUpDown;
class FieldFrame;
class FlagPicture;
class StyledLabel;

// A label above a framed field that opens a drop-down menu on a tap: the wide profile's
// language and region choices. The frame is black while the menu is open, grey otherwise;
// subclasses tell what it shows and open their controller's menu.
class ProfileFieldSelector : public QWidget {
    Q_OBJECT
public:
    StyledLabel *label() const { return _label; }
    ClampedText *value() const { return _value; }
    FlagPicture *flag() const { return _flag; }
    FieldFrame *field() const { return _field; }
    bool showsOpen() const { return _open; }

    // The room a menu opened under this selector may take: from 12 below its bottom edge
    // down to 8 above the window's bottom. 220 before the selector is laid out.
    double _availableDropdownHeight() const;

protected:
    explicit ProfileFieldSelector(QWidget *parent = nullptr);

    // The label, the value text, the flag (none: no flag) and whether the menu is open.
    void setState(const QString &label, const QString &value, const QString &flagPath, bool open);
    virtual void openDropdown() = 0;

private:
    StyledLabel *_label;
    FlagPicture *_flag;
    ClampedText *_value;
    CupertinoSelectionFieldIconUpDown *_chevron;
    FieldFrame *_field;
    bool _open = false;
};

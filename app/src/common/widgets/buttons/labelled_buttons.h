#pragma once

#include "common/widgets/buttons/kit_button.h"

// The kit's text buttons. Each differs in when it takes taps and in its colours; the
// table of their states is in docs/ui-kit.md.

// A text button whose one label style a screen may replace.
class SingleStyleButton : public KitButton {
    Q_OBJECT
public:
    void setTextStyle(const TextStyle &style);

protected:
    SingleStyleButton(ButtonOptions options, TextStyle style, QWidget *parent);
    const TextStyle &textStyle() const { return _style; }

private:
    TextStyle _style;
};

// A text button with one label style while active and another while not, both of which a
// screen may replace.
class DualStyleButton : public KitButton {
    Q_OBJECT
public:
    void setTextStyles(const TextStyle &active, const TextStyle &inactive);

protected:
    DualStyleButton(ButtonOptions options, TextStyle active, TextStyle inactive, QWidget *parent);
    const TextStyle &stateStyle() const { return isActive() ? _activeStyle : _inactiveStyle; }
    // Purple, darker under the pointer, grey when inactive; white dots.
    Look purpleDoneLook() const;

private:
    TextStyle _activeStyle;
    TextStyle _inactiveStyle;
};

// Black (or `color`) when active, grey with a grey label when not; white dots.
class BlackButton : public DualStyleButton {
    Q_OBJECT
public:
    explicit BlackButton(ButtonOptions options, QWidget *parent = nullptr);
    void setColor(const QColor &color);
    void setHorizontalPadding(qreal padding);

protected:
    Look look() const override;

private:
    QColor _color;
};

// Light grey with a black label; paler when inactive; black dots.
class WhiteButton : public SingleStyleButton {
    Q_OBJECT
public:
    explicit WhiteButton(ButtonOptions options, QWidget *parent = nullptr);

protected:
    Look look() const override;
};

// A full-width white button 48 high inside the screen margin at the sides and 12 above;
// only loading stops it.
class WhiteButtonConstrainted : public KitButton {
    Q_OBJECT
public:
    explicit WhiteButtonConstrainted(ButtonOptions options, QWidget *parent = nullptr);
    bool takesTaps() const override { return !isLoading(); }

protected:
    Look look() const override;
    void resizeEvent(QResizeEvent *event) override;
};

// A white button around a component; it always takes taps and never loads.
class WhiteButtonWithChild : public KitButton {
    Q_OBJECT
public:
    WhiteButtonWithChild(ButtonOptions options, QWidget *child, QWidget *parent = nullptr);
    bool takesTaps() const override { return true; }

protected:
    Look look() const override;
    bool hasDots() const override { return false; }
};

// A 34-high white or lavender button around a component; only loading stops it.
class WhiteButtonLight : public KitButton {
    Q_OBJECT
public:
    WhiteButtonLight(ButtonOptions options, QWidget *child, QWidget *parent = nullptr);
    bool takesTaps() const override { return !isLoading(); }

protected:
    Look look() const override;
};

class PurpleButtonLight : public KitButton {
    Q_OBJECT
public:
    PurpleButtonLight(ButtonOptions options, QWidget *child, QWidget *parent = nullptr);
    bool takesTaps() const override { return !isLoading(); }

protected:
    Look look() const override;
};

// Lavender with a purple label; only loading stops it.
class PurpleButton : public SingleStyleButton {
    Q_OBJECT
public:
    explicit PurpleButton(ButtonOptions options, QWidget *parent = nullptr);
    bool takesTaps() const override { return !isLoading(); }

protected:
    Look look() const override;
};

// The confirming purple button: darker under the pointer on wide windows, grey when
// inactive; while loading the label keeps its place and white dots cover it.
class DonePurpleButton : public DualStyleButton {
    Q_OBJECT
public:
    explicit DonePurpleButton(ButtonOptions options, QWidget *parent = nullptr);
    void setContentPadding(qreal horizontal, qreal vertical);

protected:
    Look look() const override { return purpleDoneLook(); }
    bool tracksHighlight() const override { return true; }
};

// Destructive red when active, grey when not; the label stays white.
class RedButton : public SingleStyleButton {
    Q_OBJECT
public:
    explicit RedButton(ButtonOptions options, QWidget *parent = nullptr);

protected:
    Look look() const override;
};

// The small purple "done" button with its own hover and press shade on wide windows.
class DoneButtonSmall : public DualStyleButton {
    Q_OBJECT
public:
    explicit DoneButtonSmall(ButtonOptions options, QWidget *parent = nullptr);

protected:
    Look look() const override { return purpleDoneLook(); }
    bool tracksHighlight() const override { return true; }
};

// A large one-line button of a given colour; it shades only purple and light grey, and
// only when it has an action.
class ForwardBlackButtonLarge : public KitButton {
    Q_OBJECT
public:
    ForwardBlackButtonLarge(ButtonOptions options, QColor color, QWidget *parent = nullptr);
    bool takesTaps() const override { return !isLoading() && hasAction(); }

protected:
    Look look() const override;
    bool tracksHighlight() const override { return true; }

private:
    QColor _color;
};

// A black button floating over a form while the on-screen keyboard is open: always
// active, at least 88 wide and at most 36 high; hidden (taking no space) when not visible.
class KeyboardButton : public BlackButton {
    Q_OBJECT
public:
    KeyboardButton(std::function<void()> onPressed, const QString &label, bool isVisible, int minWidth = 88,
                   QWidget *parent = nullptr);
    // Where it stands in its page: 20 from the right and 12 from the bottom edge.
    static QRect placement(const QRect &page, QSize size);
};

// The two-line purple button of the copy dialog: the label above a small second line.
class OldPurpleButtonWithAdditionalText : public KitButton {
    Q_OBJECT
public:
    OldPurpleButtonWithAdditionalText(ButtonOptions options, QString additionalText, QWidget *parent = nullptr);
    void setLabelStyle(const TextStyle &style);
    void setContentPadding(qreal horizontal, qreal vertical);
    QString additionalText() const { return _additionalText; }

protected:
    Look look() const override;
    bool tracksHighlight() const override { return true; }
    void paintContent(QPainter &painter, const QRectF &contentRect) override;

private:
    QString _additionalText;
    TextStyle _labelStyle;
};

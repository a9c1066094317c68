#pragma once

#include "common/styles/text_style.h"
#include "common/widgets/containers/tinted_container.h"

class StyledLabel;

// A tinted box holding one text.
class TextContainer : public TintedContainer {
    Q_OBJECT
public:
    TextContainer(const QString &text, const TextStyle &style, Look look, std::function<void()> onTap = {},
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, QWidget *parent = nullptr);

    StyledLabel *label() const { return _label; }
    QString text() const;

private:
    StyledLabel *_label;
};

// A purple text on lavender: the link that asks for the code again.
class PurpleContainer : public TextContainer {
    Q_OBJECT
public:
    PurpleContainer(const QString &text, std::function<void()> onTap, const TextStyle &textStyle,
                    QWidget *parent = nullptr);
};

class PurpleClickableTextContainer : public TextContainer {
    Q_OBJECT
public:
    PurpleClickableTextContainer(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);
};

// A red centred text on pale red: an error the user can tap.
class AlertClickableTextContainer : public TextContainer {
    Q_OBJECT
public:
    AlertClickableTextContainer(const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);
};

// A text link within a grey outline.
class GrayBorderedTextContainer : public TextContainer {
    Q_OBJECT
public:
    GrayBorderedTextContainer(const QString &text, std::function<void()> onTap, double horizontalPadding = 16,
                              double verticalPadding = 8, const TextStyle &textStyle = lightBlack14(),
                              QWidget *parent = nullptr);

    static TextStyle lightBlack14();
};

// A grey text box that turns a shade darker under the pointer and while pressed, on wide
// windows only (narrow windows have no pointer hover to speak of).
class GrayContainer : public TextContainer {
    Q_OBJECT
public:
    GrayContainer(const QString &text, std::function<void()> onTap, double horizontalPadding = 12,
                  double verticalPadding = 8, const TextStyle &textStyle = GrayBorderedTextContainer::lightBlack14(),
                  QWidget *parent = nullptr);

    bool isHovered() const { return _isHovered; }
    bool isPressed() const { return _isPressed; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _setState(bool hovered, bool pressed);

    bool _isHovered = false;
    bool _isPressed = false;
};

// A static lavender box with a black text.
class PurpleTextContainer : public TextContainer {
    Q_OBJECT
public:
    explicit PurpleTextContainer(const QString &text, QWidget *parent = nullptr);
};

// A full-width lavender box with an explanation.
class AdditionalInfoTextContainers : public TextContainer {
    Q_OBJECT
public:
    AdditionalInfoTextContainers(const QString &text,
                                 const TextStyle &textStyle = GrayBorderedTextContainer::lightBlack14(),
                                 QWidget *parent = nullptr);
};

// The pale orange banner of the offline state: "You are in offline mode." in orange, then
// the page's own description.
class OfflineInfoContainer : public TintedContainer {
    Q_OBJECT
public:
    explicit OfflineInfoContainer(const QString &description, QWidget *parent = nullptr);

    // The paragraph as rich text (the description escaped, so it is shown as written).
    static QString paragraph(const QString &header, const QString &description);
};

#pragma once

#include "common/styles/text_style.h"
#include "platform/state/effect.h"

#include <QWidget>

#include <optional>

class StyledLabel;

// A title followed, while the application is offline, by a small orange dot. Only the dot
// follows the connection mode; the page around it is not rebuilt.
class OfflineAppBarTitle : public QWidget {
    Q_OBJECT
public:
    explicit OfflineAppBarTitle(const QString &text, std::optional<TextStyle> style = std::nullopt,
                                QWidget *parent = nullptr);

    StyledLabel *label() const { return _label; }
    bool showsDot() const;

private:
    StyledLabel *_label;
    QWidget *_gap;
    QWidget *_dot;
    Effect _effect;
};

// "Offline mode" in orange while the application is offline; nothing otherwise.
class OfflineTitle : public QWidget {
    Q_OBJECT
public:
    explicit OfflineTitle(QWidget *parent = nullptr);

    StyledLabel *label() const { return _label; }

private:
    StyledLabel *_label;
    Effect _effect;
};

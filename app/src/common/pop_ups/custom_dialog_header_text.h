#pragma once

#include <QWidget>

class QVBoxLayout;
class StyledLabel;

// A dialog's title (24 regular) over its description (16 light), left-aligned and
// wrapping, padded 18 at the left and right.
class CustomDialogHeaderText : public QWidget {
    Q_OBJECT
public:
    CustomDialogHeaderText(const QString &title, const QString &description, QWidget *parent = nullptr);

    StyledLabel *title() const { return _title; }
    StyledLabel *description() const { return _description; }
    int gap() const;

protected:
    CustomDialogHeaderText(const QString &title, const QString &description, double horizontalPadding,
                           QWidget *parent);
    void setGap(int gap);

private:
    StyledLabel *_title;
    StyledLabel *_description;
    QVBoxLayout *_layout;
};

// The same header with its own side padding and, on wide windows, its own gap between
// title and description (8 on other windows).
class CustomDialogHeaderTextLargeScreen : public CustomDialogHeaderText {
    Q_OBJECT
public:
    CustomDialogHeaderTextLargeScreen(const QString &title, const QString &description, double horizontalPadding = 18,
                                      double wideGap = 12, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyGap();
    double _wideGap;
};

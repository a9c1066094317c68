#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

// The explanations behind an indicator's information icon. They compute nothing; every text
// comes from the translation table. On wide windows they open as framed dialogs, on narrow
// ones as bottom sheets (with a drag handle).

// The width of the wide information dialog for a window width: 48 less, within 320..640.
int indicatorInformationDialogWidth(int windowWidth);

// Opens the information of an indicator code: a framed dialog on wide windows, a bottom
// sheet of at most 80 % of the height on narrow ones. Nothing opens without a navigator.
void showIndicatorInformation(const QString &indicator);

// The title and explanation of one indicator ("go" closes it); the narrow form carries the
// chart button of the indicator.
class IndicatorInstructionBottomSheet : public QWidget {
    Q_OBJECT
public:
    IndicatorInstructionBottomSheet(const QString &indicator, bool wide, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _wide;
};

// What the vapour-pressure deficit means, with the link to its formulas and the note that
// the map names no norm for it.
class FormulaNoValueBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit FormulaNoValueBottomSheet(bool wide, QWidget *parent = nullptr);

    QWidget *formulaLink() const { return _link; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _wide;
    QWidget *_link;
};

// The formulas the deficit is calculated with, written out as text.
class FormulaBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit FormulaBottomSheet(bool wide, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _wide;
};

#pragma once

#include "login/presentation/widgets/sign_in_page.h"

#include <QProperty>

#include <functional>
#include <memory>

class BlackButton;
class Effect;
class EnterSubmitScope;
class PurposesSelection;
class QGridLayout;
class QScrollArea;
class QVBoxLayout;

// One option row: its radio or check box and its text; the whole row takes the tap.
class PurposeElement : public QWidget {
    Q_OBJECT
public:
    PurposeElement(QString title, bool multiSelect, bool isLast, std::function<void()> onTap, QWidget *parent = nullptr);
    void setSelected(bool selected);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *_mark;
    bool _multiSelect;
    std::function<void()> _onTap;
};

// A questionnaire page: header, options and "Next". The options stand in one column on
// narrow windows (with dividers) and up to 780 px, in two columns above.
class PurposesPage : public SignInPage {
    Q_OBJECT
public:
    struct Setup {
        QString headerKey;
        // Options in the left column of the two-column form.
        int leftColumnCount = 0;
        bool showBack = false;
        std::function<void()> onNext;
        // The button shows its dots (the second page's request).
        std::function<bool()> isLoading = [] { return false; };
        // Runs at every build of the page: its first showing and each resize.
        std::function<void()> onBuilt = {};
    };

    PurposesPage(PurposesSelection &selection, Setup setup, QWidget *parent = nullptr);
    ~PurposesPage() override;

    BlackButton *nextButton() const { return _next; }
    // 1 or 2 columns, and whether rows carry dividers.
    int columnCount() const { return _columns; }
    bool hasDividers() const { return _dividers; }
    // Content width for the window width.
    static double contentWidth(double windowWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _buildList();

    PurposesSelection &_selection;
    Setup _setup;
    QWidget *_content;
    QVBoxLayout *_listBox;
    QWidget *_list = nullptr;
    QList<PurposeElement *> _rows;
    BlackButton *_next;
    QWidget *_bottom;
    EnterSubmitScope *_enter;
    int _columns = 0;
    bool _dividers = false;
    std::unique_ptr<Effect> _effect; // last
};

class PurposesForRegistrationReasonsPageController;
class PurposesForRegistrationFunctionalityPageController;

// "Select the scale of your farm": one answer.
class PurposesForRegistrationReasonsPage : public PurposesPage {
    Q_OBJECT
public:
    explicit PurposesForRegistrationReasonsPage(PurposesForRegistrationReasonsPageController &controller,
                                                QWidget *parent = nullptr);
};

// "Which features do you want to use?": any number of answers.
class PurposesForRegistrationFunctionalityPage : public PurposesPage {
    Q_OBJECT
public:
    explicit PurposesForRegistrationFunctionalityPage(PurposesForRegistrationFunctionalityPageController &controller,
                                                      QWidget *parent = nullptr);
};

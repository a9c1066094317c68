#pragma once

#include "common/widgets/page_frames/adaptive_frame.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CompanyDeleteConfirmPageController;
class InputField;
class KitButton;
class QScrollArea;
class QVBoxLayout;
class StyledLabel;

// The line under the code field: the countdown, the request-again link or the wrong-code
// text, by the controller's helper state. The link and the error text ask for a new code.
class DeleteCodeHelperText : public QWidget {
    Q_OBJECT
public:
    explicit DeleteCodeHelperText(CompanyDeleteConfirmPageController &controller, QWidget *parent = nullptr);

    QString text() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CompanyDeleteConfirmPageController &_controller;
    StyledLabel *_label;
    bool _tappable = false;
    std::unique_ptr<Effect> _effect; // last
};

// The page's content: the header with the e-mail, the code field with its helper line and
// the delete bar. Tall pages keep the delete bar at the bottom; pages of 550 px or less
// scroll, the bar under the field.
class CompanyConfirmationCodeLayout : public AdaptiveFrame {
    Q_OBJECT
public:
    explicit CompanyConfirmationCodeLayout(CompanyDeleteConfirmPageController &controller, QWidget *parent = nullptr);

    enum Presentation { fixedPresentation = 0, scrollingPresentation = 1 };

    InputField *codeField() const { return _code; }
    DeleteCodeHelperText *helper() const { return _helper; }
    KitButton *deleteButton() const { return _delete; }

protected:
    int presentationFor() const override;
    void present(int presentation) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_content;
    QWidget *_submitBar;
    QVBoxLayout *_contentColumn;
    QVBoxLayout *_column;
    QScrollArea *_scroll;
    InputField *_code;
    DeleteCodeHelperText *_helper;
    KitButton *_delete;
    std::unique_ptr<Effect> _effect; // last
};

// "/companyConfirmationCodePage": the deletion code of a company.
class CompanyConfirmationCodePage : public QWidget {
    Q_OBJECT
public:
    explicit CompanyConfirmationCodePage(CompanyDeleteConfirmPageController &controller, QWidget *parent = nullptr);

    CompanyConfirmationCodeLayout *layout() const { return _layout; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    CompanyConfirmationCodeLayout *_layout;
};

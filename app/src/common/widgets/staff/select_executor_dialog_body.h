#pragma once

#include "common/models/company_user_model.h"
#include "common/widgets/keyed_rows.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class TextEditingController;

// The body of the executor dialogs: the title, a search field, the members (name, else
// e-mail, and a tick when selected; a loader while they load) and the cancel and confirm
// buttons. The opener decides what selected means (one person or several) and what each
// action does; update() shows a new state without losing the search field's caret.
class SelectExecutorDialogBody : public QWidget {
    Q_OBJECT
public:
    struct State {
        QList<RoleCompanyEntry> members;
        std::function<bool(const Me &)> isSelected;
        bool isLoading = false;
        bool isBusy = false;
    };
    struct Actions {
        std::function<void(const QString &)> onSearchChanged;
        std::function<void(const Me &)> onMemberTap;
        std::function<void()> onCancel;
        std::function<void()> onConfirm;
        QString cancelText;
        QString confirmText;
    };

    SelectExecutorDialogBody(TextEditingController *searchController, Actions actions, QWidget *parent = nullptr);
    ~SelectExecutorDialogBody() override;

    void update(const State &state);
    // The names (or e-mails) listed now.
    QStringList shownMembers() const { return _shown; }
    QLineEdit *searchField() const { return _search; }

private:
    // A listed member: the user, the text shown and whether it is ticked.
    struct Row {
        Me user;
        QString text;
        bool selected = false;
    };

    void tap(const QString &id);

    Actions _actions;
    QLineEdit *_search;
    QWidget *_list;
    QWidget *_loading;
    QWidget *_members;
    QWidget *_nobody = nullptr;
    QList<Row> _listed;
    std::unique_ptr<KeyedRows<Row>> _rows;
    QStringList _shown;
};

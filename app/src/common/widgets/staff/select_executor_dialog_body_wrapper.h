#pragma once

#include "common/models/company_user_model.h"
#include "platform/state/effect.h"

#include <QProperty>
#include <QWidget>

#include <functional>

class SelectExecutorDialogBody;
class TextEditingController;

// The executor body in its multi-select form over observable values that its opener owns:
// it lists the company's members that match its own search text, ticks the selected ones
// and, on a tap, takes the user out of the selection or puts it in and writes the new
// list back. It shows the new state whenever one of those values changes.
class SelectExecutorDialogBodyWrapper : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QBindable<bool> isLoading;
        QBindable<std::optional<CompanyBase>> company;
        // Read for the ticks, written with the whole new list on every tap.
        QBindable<QList<Me>> selectedMembers;
        // False once the owner of the values is gone or closed: they are then neither read
        // nor written again.
        std::function<bool()> isAlive;
        std::function<void()> onCancel;
        std::function<void()> onConfirm;
    };

    explicit SelectExecutorDialogBodyWrapper(Inputs inputs, QWidget *parent = nullptr);

    SelectExecutorDialogBody *body() const { return _body; }

private:
    bool alive() const { return !_inputs.isAlive || _inputs.isAlive(); }
    void render();
    void toggle(const Me &user);

    Inputs _inputs;
    TextEditingController *_searchController;
    QProperty<QString> _searchText;
    SelectExecutorDialogBody *_body;
    // Last, so that it goes first and no render reaches a half-destroyed wrapper.
    Effect _effect;
};

/*
 * Joins the executor dialog's body to the selection and company data behind it. render() reads the
 * inputs and the search text, filters the members and passes the body a fresh State, while typing
 * writes _searchText and a member tap goes through toggle() into selectedMembers.
 */
#include "common/widgets/staff/select_executor_dialog_body_wrapper.h"

#include "common/widgets/staff/select_executor_dialog_body.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/translations/translations.h"

#include <QSet>
#include <QVBoxLayout>

namespace {

// The search handler keeps a reference to searchText, so the property must outlive the body's use
// of it.
SelectExecutorDialogBody *makeBody(TextEditingController *searchController, QProperty<QString> &searchText,
                                   const std::function<void(const Me &)> &onMemberTap,
                                   const SelectExecutorDialogBodyWrapper::Inputs &inputs)
{
    SelectExecutorDialogBody::Actions actions;
    actions.onSearchChanged = [&searchText](const QString &text) { searchText = text; };
    actions.onMemberTap = onMemberTap;
    actions.onCancel = inputs.onCancel;
    actions.onConfirm = inputs.onConfirm;
    actions.cancelText = translate(QStringLiteral("cancel_choose_step_dialog"));
    actions.confirmText = translate(QStringLiteral("select_amount_of_greenhouses"));
    return new SelectExecutorDialogBody(searchController, std::move(actions));
}

} // namespace

SelectExecutorDialogBodyWrapper::SelectExecutorDialogBodyWrapper(Inputs inputs, QWidget *parent)
    : QWidget(parent)
    , _inputs(std::move(inputs))
    , _searchController(new TextEditingController(this))
    , _body(makeBody(_searchController, _searchText, [this](const Me &user) { toggle(user); }, _inputs))
    , _effect(this, [this] { render(); })
{
    setObjectName(QStringLiteral("SelectExecutorDialogBodyWrapper"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_body);
}

void SelectExecutorDialogBodyWrapper::render()
{
    if (!alive())
        return;
    SelectExecutorDialogBody::State state;
    state.members = membersMatching(_inputs.company.value(), _searchText.value());
    const QList<Me> picked = _inputs.selectedMembers.value();
    // The picks are copied into a set the function owns, so each row costs one hash lookup.
    state.isSelected = [selected = QSet<Me>(picked.begin(), picked.end())](const Me &user) {
        return selected.contains(user);
    };
    state.isLoading = _inputs.isLoading.value();
    state.isBusy = false;
    _body->update(state);
}

void SelectExecutorDialogBodyWrapper::toggle(const Me &user)
{
    if (!alive())
        return;
    QList<Me> picked = _inputs.selectedMembers.value();
    // With A and B picked, a tap on B leaves A, and a tap on C gives A, B and C.
    if (!picked.removeOne(user))
        picked.append(user);
    // user may belong to the body's list, which a new render rebuilds, so it must not be read
    // after this.
    _inputs.selectedMembers.setValue(picked);
}

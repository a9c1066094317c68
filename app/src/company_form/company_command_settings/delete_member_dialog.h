#pragma once

#include "common/pop_ups/confirmation_dialogs.h"
#include "platform/state/effect.h"

#include <QPointer>

class CompanyCommandPageController;

// The removal confirmation of one member: the red button runs the controller's removal and
// shows its dots (and Enter does nothing) while the request runs.
class DeleteMemberDialog : public RedButtonCustomDialog {
    Q_OBJECT
public:
    struct Member {
        QString roleTitle;
        QString userName;
        QString companyName;
        QString userId;
    };
    DeleteMemberDialog(CompanyCommandPageController &controller, Member member, QWidget *parent = nullptr);

private:
    Effect _effect;
};

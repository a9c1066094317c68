#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ZelvRadio;

// The three role cards of the invitation and the role dialogs (administrator, employee,
// expert): a radio, the title over a grey description; a tap on the card or its radio
// picks the role. The dialog decides what a pick does and sets the selection.
class RoleCards : public QWidget {
    Q_OBJECT
public:
    // The roles offered, in their order ("owner" never is).
    static const QStringList &roles();

    RoleCards(std::optional<QString> selected, std::function<void(const QString &)> onPick, QWidget *parent = nullptr);
    void setSelected(const std::optional<QString> &role);
    // Taps do nothing while locked (a request runs).
    void setLocked(bool locked) { _locked = locked; }
    QWidget *cardOf(const QString &role) const;

private:
    void pick(const QString &role);

    std::function<void(const QString &)> _onPick;
    bool _locked = false;
    QList<QWidget *> _cards;
    QList<ZelvRadio *> _radios;
};

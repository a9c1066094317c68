#pragma once

#include "common/models/registry/registry_consts/registry_value_kind.h"
#include "common/models/registry/registry_model.h"
#include "common/models/section_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QPropertyNotifier>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QLineEdit;
class QVBoxLayout;

// One editable value of a registry row.
struct RegistryEditableField
{
    QString key;
    QString title;
    bool isEditable = true;
    RegistryValueKind kind = RegistryValueKind::text;
    QString text;
};

// What the registry-data tab needs of the registry tab, which another feature owns; the
// application installs it. Without it the tab offers to set a registry up.
struct RegistryTabAccess {
    enum class Phase { setup, loading, error };
    // The registry the registry tab holds, none before its load.
    std::function<std::optional<RegistryModel>()> registry;
    // What the tab shows while the registry is not the open area's.
    std::function<Phase()> phase;
    std::function<QString()> errorText;
    // Calls `changed` whenever the registry or the phase changes, while the notifiers live.
    std::function<std::vector<QPropertyNotifier>(std::function<void()> changed)> watch;
    // A row saved here reaches the registry tab.
    std::function<QCoro::Task<>(RegistryModel saved)> applySavedRegistry;
    std::function<void()> openCreateSettings;

    static RegistryTabAccess &installed();
};

// The registry row of the stage dialog's section or sector, edited in place: the fields of
// the row the open area's registry holds for it, saved as one row update.
class RegisterDataTab : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString title;
        QString stageLabel;
        SectionModel section;
        std::optional<SectionSectorModel> sector;
        QString durationLabel;
    };
    enum class State { loading, setup, error, ready };

    explicit RegisterDataTab(Params params, QWidget *parent = nullptr);

    struct RowMatch {
        int index = 0;
        QJsonObject row;
    };
    // A sector's row by its "sector_id"; a whole section's by its "section_ids".
    static std::optional<RowMatch> findRegistryRow(const RegistryModel &registry, const QString &sectorId,
                                                   const QString &sectionId);
    static QList<RegistryEditableField> buildFields(const RegistryModel &registry, const QJsonObject &row);
    static QString stripTypePrefixForUi(const QString &key);
    // Blanks dropped and "," read as ".": "1 234,5" is 1234.5.
    static std::optional<double> parseNumeric(const QString &text);
    // "dd.MM.yyyy" or an ISO date-time, as "yyyy-MM-dd"; anything else none.
    static std::optional<QString> normalizeDateInput(const QString &text);
    // The row to send, or the key of the first field whose text cannot be read.
    static std::variant<QJsonObject, QString> buildRow(const QList<RegistryEditableField> &fields);

    State state() const { return _state; }
    const QList<RegistryEditableField> &fields() const { return _fields; }
    QLineEdit *fieldEditor(const QString &key) const;
    bool canSave() const;
    QCoro::Task<> save();

private:
    void sync();
    void applyRegistry(const RegistryModel &registry);
    void show(State state, const QString &error = {});
    void rebuildBody();
    void openRegistrySetup();

    Params _params;
    State _state = State::loading;
    bool _isSaving = false;
    QString _errorText;
    std::optional<QString> _registryId;
    std::optional<int> _rowIndex;
    QList<RegistryEditableField> _fields;
    QList<QPointer<QLineEdit>> _editors;
    QWidget *_body = nullptr;
    QWidget *_buttons = nullptr;
    QVBoxLayout *_bodyLayout = nullptr;
    std::vector<QPropertyNotifier> _registryWatchers;
};

#pragma once

#include "common/models/registry/registry_consts/registry_value_kind.h"
#include "common/models/registry/registry_model.h"
#include "common/models/section_model.h"

#include <QCoroTask>
#include <QHash>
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

class ClampedText;
class KitButton;
class QLineEdit;
class StyledLabel;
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
    // Whether the registry table's row numbers can address a row now: they are read again
    // after a deletion, and stay stale when that reading failed.
    enum class RowNumbers { current, reading, stale };
    // The registry the registry table holds, the registry's owner: rows added or deleted on
    // the registry tab are there first. None while no table is open.
    std::function<std::optional<RegistryModel>()> tableRegistry;
    std::function<RowNumbers()> tableRowNumbers;
    // The registry the registry tab holds, none before its load.
    std::function<std::optional<RegistryModel>()> registry;
    // What the tab shows while the registry is not the open area's.
    std::function<Phase()> phase;
    std::function<QString()> errorText;
    // Calls `changed` whenever either registry, the table's rows or the phase change, while
    // the notifiers live.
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
    // The section and sector are where the tab starts: what it shows of them is read from the
    // inner page by their ids.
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

    // The variety and the section's own name: the name alone without a variety, both when
    // the name says more than the variety, else the variety.
    static QString cultureAndRowLabel(const SectionModel &section);

    State state() const { return _state; }
    const QList<RegistryEditableField> &fields() const { return _fields; }
    QLineEdit *fieldEditor(const QString &key) const;
    // The titles the loading grid shows: those of the fields last shown, else the defaults.
    QStringList loadingTitles() const;
    bool metaShown() const;
    KitButton *cancelButton() const { return _cancel; }
    KitButton *saveButton() const { return _save; }
    bool canSave() const;
    QCoro::Task<> save();

private:
    struct FieldEditor {
        QWidget *cell = nullptr;
        StyledLabel *title = nullptr;
        QLineEdit *edit = nullptr;
        QString registryText; // the registry's value as last shown
    };

    void sync();
    void applyRegistry(const RegistryModel &registry);
    void show(State state, const QString &error = {});
    void showFields(const QList<RegistryEditableField> &fields);
    void showLoadingGrid();
    void updateMeta();
    void updateButtons();
    void openRegistrySetup();

    Params _params;
    State _state = State::loading;
    bool _isSaving = false;
    QString _errorText;
    std::optional<QString> _registryId;
    std::optional<int> _rowIndex;
    QList<RegistryEditableField> _fields;
    QStringList _loadingTitles;
    // One editor per field key, kept while its field stays: a registry change never takes
    // away the field being typed in.
    QHash<QString, FieldEditor> _editors;
    QWidget *_meta = nullptr;
    ClampedText *_cultureLabel = nullptr;
    ClampedText *_areaLabel = nullptr;
    ClampedText *_sectorLabel = nullptr;
    QWidget *_loadingGrid = nullptr;
    QWidget *_setup = nullptr;
    QWidget *_error = nullptr;
    StyledLabel *_errorLabel = nullptr;
    QWidget *_fieldsGrid = nullptr;
    QWidget *_buttons = nullptr;
    KitButton *_cancel = nullptr;
    KitButton *_save = nullptr;
    // The registry's owners and the section's: the tab follows both while it lives.
    std::vector<QPropertyNotifier> _registryWatchers;
};

#pragma once

#include "household_registry/application/household_registry_page_controller.h"

#include "common/domain/registry/registry_repository.h"
#include "common/models/registry/registry_consts/registry_object_type.h"
#include "common/models/registry/registry_consts/registry_section_schema.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QHash>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

// The registry settings page: which columns of which object type the registry has, the
// grower's own columns, and in edit mode the grouping's name and count. In create mode
// "Next" hands the choice to the grouping step; in edit mode it saves the changes in a fixed
// sequence of requests (columns, sector type, rows) and returns to the table.
class HouseholdRegistrySettingsPageController : public Controller {
    Q_OBJECT

public:
    static constexpr int maxCount = 1000;

    struct TypeEntry {
        RegistryObjectType type;
        const char *keyPrefix; // begins the keys of the grower's own columns of the type
        const char *titleKey;
    };
    // The eight object types in the order the page lists them.
    static const std::array<TypeEntry, 8> &displayTypes();

    // One laid-out entry of the type list, its edges as fractions of the viewport height.
    struct ItemEdges {
        int index = 0;
        double leading = 0;
        double trailing = 0;
    };

    explicit HouseholdRegistrySettingsPageController(std::optional<RegistryRepository> repository = std::nullopt);

    QProperty<QString> sectorType;
    QProperty<int> sectorCount{0};
    QProperty<bool> isSaving{false};
    // What the grouping inputs hold.
    QProperty<QString> sectorTypeText;
    QProperty<QString> sectorCountText;
    QProperty<int> activeTypeIndex{0};
    // Chosen column keys in order of choice.
    QProperty<QStringList> selectedKeys;
    // The grower's own column keys per type (keyed by the type's display position).
    QProperty<QHash<int, QStringList>> customKeysByType;
    QProperty<QHash<QString, QString>> customLabels;
    // Display positions of the types whose new-column input is open.
    QProperty<QList<int>> draftTypes;

    RegistrySettingsMode mode() const;
    bool isEditFromTable() const { return mode() == RegistrySettingsMode::editFromTable; }
    // The name of the area the inner page shows now.
    QString growingAreaName() const;

    static bool shouldShowFieldInUi(const QString &key);
    // The type's sections with the columns the page offers.
    static QList<RegistrySectionSchema> sectionsForType(RegistryObjectType type);
    bool isSelected(const QString &key) const;
    void toggleField(const QString &key, bool chosen);
    QStringList customKeysForType(int typePosition) const;
    QString customLabelForKey(const QString &key) const;

    void startAddCustomParamForType(int typePosition);
    bool hasDraft(int typePosition) const { return draftTypes.value().contains(typePosition); }
    // Enter in the input or its focus loss; a second commit of the same input does nothing.
    void commitCustomParamDraftForType(int typePosition, const QString &text, bool checked = false);

    void setSectorTypeText(const QString &text);
    // Keeps a typed number within 0 and the largest allowed count.
    void setSectorCountText(const QString &text);
    // The row count to save: the typed number, or the current one when nothing is typed.
    int desiredSectorCount() const;
    // A registry with more rows than 1000 may keep them.
    int maxAllowedCount() const;
    bool hasAnyDangerousChanges() const;

    void syncUiFromCurrentMode();
    void backToTableIfFromTable();
    QCoro::Task<> onNext();
    QCoro::Task<> confirmSaveAfterDialog();

    // The choice as sent: trimmed, without blanks and the keys never sent.
    static QStringList keysToSend(const QStringList &selected);
    // Schema columns and "staff" go as registry columns, everything else as user columns.
    static std::pair<QStringList, QStringList> splitColumns(const QStringList &keys);
    // The largest row numbers first, so many that the target count remains.
    static QList<int> indicesToDeleteToReachCount(const RegistryModel &registry, int target);
    // "  Leaf   colour " → "Leaf colour".
    static QString normalizeUserKey(const QString &text);
    static QString stripKnownTypePrefix(const QString &key);
    // The type block that counts as active for the reported item edges.
    static std::optional<int> activeTypeFromEdges(QList<ItemEdges> edges);
    void syncActiveTypeFromEdges(const QList<ItemEdges> &edges);

signals:
    // Edit mode with removed columns or fewer rows: the page asks before saving.
    void saveChangesDialogRequested();

protected:
    void onInit() override;

private:
    // One edit save: what it started from and the registry as the steps left it.
    struct EditSave {
        RegistryModel previous;
        QStringList previousColumns;
        RegistryModel current;
        QStringList keysToSend;
        QString newSectorType;
        int targetRows = 0;
    };

    QCoro::Task<> performSave();
    // The requests of an edit save, one after another: the columns, the grouping's name when
    // it changed, the rows up or down to the count. The first failure's message ends them.
    QCoro::Task<std::optional<QString>> sendEditSteps(HouseholdRegistryPageController &tab, EditSave &save);
    // Whether the inner page still shows the registry's area.
    static bool showsRegistryArea(const RegistryModel &registry);
    QCoro::Task<> handleEditSaveFailure(QString message, RegistryModel previous, QStringList previousColumns,
                                        QString areaId);
    void hydrateCustomKeysFromRegistry(const RegistryModel &registry);
    std::optional<RegistryModel> latestRegistryForEdit() const;
    int currentRowCount() const;
    void captureInitialSnapshot();

    RegistryRepository _repository;
    QStringList _initialSelectedKeys;
    int _initialRowsCount = 0;
    bool _isSnapshotReady = false;
};

#pragma once

#include "inner_page/monitoring_table/application/use_cases/monitoring_table_use_cases.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class MonitoringTableController;
class TextEditingController;

struct MonitoringSettingsSection
{
    QString id;
    QString title;
    QStringList keys;
    bool isKeyDates = false;
};

// Where an item of the settings list stands in its viewport (fractions of its height).
struct MonitoringSettingsItemPosition
{
    int index = 0;
    double leadingEdge = 0;
    double trailingEdge = 0;
};

// What the table tracks: the settings page's selections of parameters and key dates, the
// drafts of custom ones, and the save that creates the section's table or changes it. The
// selections and drafts are the controller's observable values; this keeps their rules and
// owns the save's reply.
class MonitoringConfiguration {
public:
    MonitoringConfiguration(MonitoringTableController &owner, std::optional<RetryOptions> retryOptions);
    ~MonitoringConfiguration();
    MonitoringConfiguration(const MonitoringConfiguration &) = delete;
    MonitoringConfiguration &operator=(const MonitoringConfiguration &) = delete;

    TextEditingController &customParameterDraftText() { return *_customParameterDraftText; }
    TextEditingController &customKeyDateDraftText() { return *_customKeyDateDraftText; }

    QStringList availableParameters() const;
    QStringList availableKeyDates() const;
    QList<MonitoringSettingsSection> settingsSections() const;
    void toggleParameterSelection(const QString &key, bool selected);
    void toggleKeyDateSelection(const QString &key, bool selected);
    void startCustomDraft(bool parameter);
    // Commits the custom parameter draft (or the custom key-date draft): a new key in the
    // custom list, selected as the draft's tick says; a label that exists already is refused.
    void commitCustomDraft(bool parameter);
    void cancelCustomDraft(bool parameter);
    // An open draft commits when its field loses the focus.
    void customDraftFocusLost(bool parameter);
    void syncActiveSettingsCategory(const QList<MonitoringSettingsItemPosition> &positions);

    // The selections and custom keys of a table that became the shown one.
    void showTable(const MonitoringTableModel &table);
    // With `keepSelections` the custom keys of the selections stay; else everything goes.
    void reset(bool keepSelections);
    // Nothing selected, no custom keys, no draft: a section without a table.
    void clearSelections();

    void openCreateSettings();
    void openSettingsDialog();
    void backFromSettings();
    bool canSubmitSettings() const;
    QCoro::Task<> saveSettingsFromPage();
    QCoro::Task<> updateMonitoringConfiguration(QStringList keyDateKeys, QStringList parameterKeys);

private:
    bool hasLabelConflict(const QString &text, const QStringList &available) const;
    // Asks for the draft field's focus right after the current event.
    void requestFocusLater(bool parameter);

    MonitoringTableController &_owner;
    CreateMonitoringTableUseCase _createUseCase;
    UpdateMonitoringTableParametersUseCase _updateParametersUseCase;
    std::unique_ptr<TextEditingController> _customParameterDraftText;
    std::unique_ptr<TextEditingController> _customKeyDateDraftText;
};

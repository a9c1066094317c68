#pragma once

#include "common/widgets/wrappers/busy_form_lock.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class MonitoringDateTextField;
class MonitoringTableController;
class QBoxLayout;
class QLabel;
class QLineEdit;
class KitButton;
class TextEditingController;

// What the monitoring dialogs share: Cancel and Save below the fields, one save at a time, and
// `finished` once the dialog is cancelled or its save went through.
class MonitoringDialogContent : public QWidget {
    Q_OBJECT
public:
    KitButton *cancelButton() const { return _cancel; }
    bool isSaving() const { return _saving; }

signals:
    void finished(bool saved);

protected:
    MonitoringDialogContent(MonitoringTableController &controller, QWidget *parent);

    // Makes Cancel and Save, side by side or (`stacked`) one above the other; Save runs `onSave`.
    QBoxLayout *cancelAndSave(std::function<void()> onSave, bool stacked);
    // Sends one save with the dialog's busy look on, and finishes the dialog once it is saved;
    // when it was not, the dialog takes input again.
    QCoro::Task<> saveAndFinish(std::function<QCoro::Task<bool>(MonitoringTableController &)> send);
    // The busy look while a save runs; sets `_saving`.
    virtual void setSaving(bool saving) = 0;

    QPointer<MonitoringTableController> _controller;
    KitButton *_cancel = nullptr;
    KitButton *_save = nullptr;
    bool _saving = false;
};

// The manual value of one cell: typed over a calculated value, or first entered from the
// chart. Numbers may be negative here; times and ranges are checked before anything is sent.
class MonitoringManualValueContent : public MonitoringDialogContent {
    Q_OBJECT
public:
    MonitoringManualValueContent(MonitoringTableController &controller, QString parameterKey, QDate day,
                                 bool openedFromChart, QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }
    QString errorText() const;

    // The kind of value the dialog asks for.
    static MonitoringCellKind kindFor(const QString &parameterKey);
    // What the field starts with: the stored text (or number) in its editing form.
    static QString startText(MonitoringCellKind kind, const std::optional<MonitoringValue> &value);
    // The stored form of a typed text, or the key of the message that refuses it.
    struct Checked
    {
        std::optional<QString> value;
        QString errorKey;
    };
    static Checked check(MonitoringCellKind kind, const QString &text);

    QCoro::Task<> save();

private:
    // While a save runs the field and Cancel take nothing and Save shows that it works.
    void setSaving(bool saving) override;

    QString _parameterKey;
    QDate _day;
    MonitoringCellKind _kind;
    QLineEdit *_field;
    QLabel *_error;
};

// All key dates of the table, each on an editing copy of its text: cancelling leaves the
// header's fields as they were; saving sends every field's text at once.
class MonitoringAllDatesContent : public MonitoringDialogContent {
    Q_OBJECT
public:
    MonitoringAllDatesContent(MonitoringTableController &controller, double windowWidth, QWidget *parent = nullptr);
    ~MonitoringAllDatesContent() override;

    QList<MonitoringDateTextField *> fields() const { return _fields; }
    static int columnsFor(double windowWidth, double dialogWidth);
    QCoro::Task<> save();

private:
    void setSaving(bool saving) override;

    QStringList _keys;
    QList<TextEditingController *> _copies;
    QList<MonitoringDateTextField *> _fields;
    std::optional<BusyFormLock> _fieldsLock;
};

namespace MonitoringDialogs {

// The 48-high bordered one-line field of the monitoring dialogs.
QLineEdit *borderedField(QWidget *parent);

// Completes with whether a value was saved.
QCoro::Task<bool> openManualValue(MonitoringTableController &controller, const QString &parameterKey,
                                  const QDate &day, bool openedFromChart = false);
void openAllDates(MonitoringTableController &controller);

} // namespace MonitoringDialogs

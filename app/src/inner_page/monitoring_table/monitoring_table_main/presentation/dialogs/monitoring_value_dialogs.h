#pragma once

#include "common/widgets/wrappers/busy_form_lock.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class MonitoringDateTextField;
class MonitoringTableController;
class QLabel;
class QLineEdit;
class KitButton;
class TextEditingController;

// The manual value of one cell: typed over a calculated value, or first entered from the
// chart. Numbers may be negative here; times and ranges are checked before anything is sent.
class MonitoringManualValueContent : public QWidget {
    Q_OBJECT
public:
    MonitoringManualValueContent(MonitoringTableController &controller, QString parameterKey, QDate day,
                                 bool openedFromChart, QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }
    KitButton *cancelButton() const { return _cancel; }
    QString errorText() const;
    bool isSaving() const { return _saving; }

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

signals:
    void finished(bool saved);

private:
    // While a save runs the field and Cancel take nothing and Save shows that it works.
    void setSaving(bool saving);

    QPointer<MonitoringTableController> _controller;
    QString _parameterKey;
    QDate _day;
    MonitoringCellKind _kind;
    QLineEdit *_field;
    QLabel *_error;
    KitButton *_cancel;
    KitButton *_save;
    bool _saving = false;
};

// All key dates of the table, each on an editing copy of its text: cancelling leaves the
// header's fields as they were; saving sends every field's text at once.
// (Its save and saving state read like the value dialog's: two dialogs that save different things.)
class MonitoringAllDatesContent : public QWidget {
    Q_OBJECT
public:
    MonitoringAllDatesContent(MonitoringTableController &controller, double windowWidth, QWidget *parent = nullptr);
    ~MonitoringAllDatesContent() override;

    QList<MonitoringDateTextField *> fields() const { return _fields; }
    KitButton *cancelButton() const { return _cancel; }
    static int columnsFor(double windowWidth, double dialogWidth);
    QCoro::Task<> save();

signals:
    void finished(bool saved);

private:
    void setSaving(bool saving);

    QPointer<MonitoringTableController> _controller;
    QStringList _keys;
    QList<TextEditingController *> _copies;
    QList<MonitoringDateTextField *> _fields;
    std::optional<BusyFormLock> _fieldsLock;
    KitButton *_cancel;
    KitButton *_save;
    bool _saving = false;
};

namespace MonitoringDialogs {

// The 48-high bordered one-line field of the monitoring dialogs.
QLineEdit *borderedField(QWidget *parent);

// Completes with whether a value was saved.
QCoro::Task<bool> openManualValue(MonitoringTableController &controller, const QString &parameterKey,
                                  const QDate &day, bool openedFromChart = false);
void openAllDates(MonitoringTableController &controller);

} // namespace MonitoringDialogs

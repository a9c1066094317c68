#pragma once

#include <QObject>

class ModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // JSON reading helpers
    void textFormOfValues_data();
    void textFormOfValues();
    void requiredReadersRefuseWrongTypes_data();
    void requiredReadersRefuseWrongTypes();
    void optionalReadersTakeNullAsAbsent();
    void decimalTexts_data();
    void decimalTexts();
    void wireEnumTable();
    void resultHoldsValueOrFailure();
};

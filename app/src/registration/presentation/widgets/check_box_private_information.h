#pragma once

#include <QWidget>

#include <functional>

class CustomCheckBox;

// The consent to the processing of personal data. The box keeps its own state from the
// value it was made with and reports every toggle; only the link opens the policy page.
class CheckBoxPrivateInformation : public QWidget {
    Q_OBJECT
public:
    CheckBoxPrivateInformation(bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    bool isChecked() const { return _isChecked; }
    CustomCheckBox *box() const { return _box; }
    void toggle();

private:
    bool _isChecked;
    std::function<void(bool)> _onChanged;
    CustomCheckBox *_box;
};

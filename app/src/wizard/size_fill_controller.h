#pragma once

#include "wizard/autosaving_step_controller.h"

#include <QString>

#include <array>
#include <optional>

class TextEditingController;

// The sizes step: length, width, height and area. The area follows length times width
// whenever both are given and may be typed by hand otherwise. From the route a changed
// size is stored once and the step returns to the settings page; embedded in the settings
// dialog the sizes are stored by the shared autosave rule, and each untouched field (the area
// too) follows the stored record.
class SizeFillController : public AutosavingStepController {
    Q_OBJECT
public:
    enum class Field { length, width, height, area };
    static constexpr const char *routeTag = "fill_sizes_route";

    explicit SizeFillController(StepOptions options = {}, QObject *parent = nullptr);
    ~SizeFillController() override;

    TextEditingController &textController(Field field) const { return *_texts[std::size_t(field)]; }

    std::optional<double> lengthValue, widthValue, heightValue, areaValue;
    std::optional<double> savedLength, savedWidth, savedHeight, savedArea;
    QProperty<bool> isKeyboardNextVisible{true};
    bool areaSetByProgram = true;
    bool focusMovedByNext = true;

    // The user's edits (not texts the step sets itself).
    void onLengthChanged(const QString &text);
    void onWidthChanged(const QString &text);
    void onHeightChanged(const QString &text);
    void onAreaChanged(const QString &text);
    // Every focus change of a field.
    void focusChanged(Field field, bool hasFocus);
    std::optional<Field> focusedField() const { return _focused; }

    // The Next button above the keyboard.
    void focusNextField();
    void trySubmit();
    void warmhouseUpdateRequest();
    void moveToNext();
    bool isChange() const;

    void setLength(std::optional<double> value);
    void setWidth(std::optional<double> value);
    void setHeight(std::optional<double> value);
    void setArea(std::optional<double> value);

    // The shortest text that reads back as the number; whole numbers end in ".0".
    static QString numberText(double value);
    // A field's text as a number ("," read as "."); no number for an empty or unreadable text.
    static std::optional<double> readNumber(const QString &text);

signals:
    // The view moves the keyboard focus; none takes it away.
    void focusRequested(std::optional<SizeFillController::Field> field);

protected:
    void onInit() override;
    void onClose() override;
    bool canAutosaveNow() const override;
    void writeFieldIntoDraft() override;
    FieldCopy stepFields() const override;
    void recordSaved(const GrowingAreaModel &stored, const GrowingAreaDraftModel &sent) override;
    void moveOnAfterSave(const GrowingAreaModel &stored) override;
    QList<FollowingField> followingFields() const override;
    void followedStored(const GrowingAreaModel &stored) override;

private:
    void onSideChanged(Field field, const QString &text);
    void setField(Field field, std::optional<double> value);
    void syncDraftSizeFields();
    std::optional<double> &valueOf(Field field);
    std::optional<double> &savedOf(Field field);
    // The stored size as its field shows it: the field's own text when it reads as that
    // number ("10" for 10.0), else the number's text; empty for none.
    QString storedText(Field field, const GrowingAreaModel &stored) const;

    std::array<TextEditingController *, 4> _texts{};
    std::optional<Field> _focused;
    // The sizes typed in this step (the area too when worked out from a typed side): only they
    // go onto the stored record, so a step opened while another's sizes were on their way
    // does not send back the ones it opened with.
    std::array<bool, 4> _typed{};
    SharedDraft _owner;
};

#pragma once

#include "common/models/techmap_model.h"
#include "common/models/variety_model.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class ClockTimer;
struct KindSignsEdit;
struct KindSignsSaveState;
template<typename Edit, typename Reply>
class SaveLane;
class TechmapFailure;
template<typename T, typename F>
class Result;

// The yield forecast of a map (lower and upper value) and its unit.
//
// In the wide side sheet ("kindRedactor") it saves by itself 700 ms after the last change;
// on the page "/changeKindSignsPage" ({"techmap", "autoSave"}) only through save(), which
// closes it. One save runs at a time and an edit made meanwhile follows it; closing sends an
// edit still waiting. A published map is copied first. A reply refills the fields only when
// nothing was typed since its request left.
class ChangeKindSignsPageController : public Controller {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds autosaveDebounce{700};
    static constexpr std::chrono::milliseconds savedStatusDuration{2000};
    static inline const QString sheetId = QStringLiteral("kindRedactor");

    explicit ChangeKindSignsPageController(std::optional<TechmapModel> techmap = std::nullopt, bool autoSave = false,
                                           RetryOptions retryOptions = {});
    ~ChangeKindSignsPageController() override;

    QProperty<QString> minText;
    QProperty<QString> maxText;
    QProperty<YieldUnit> unit{YieldUnit::kgBr};
    QProperty<bool> isSaving{false};
    QProperty<bool> isSavedVisible{false};
    QProperty<bool> isErrorVisible{false};
    QProperty<bool> isUnitPickerOpen{false};

    bool isValid() const { return _state != nullptr; }
    bool isAutoSave() const { return _autoSave; }
    const TechmapModel &techmap() const;

    // The shortest text that reads back as the value, whole numbers with ".0" (5 → "5.0").
    static QString formatNullableDouble(std::optional<double> value);
    // Trimmed, "," as "."; empty or unreadable is none.
    static std::optional<double> parseNullableDouble(const QString &text);
    // What a yield field keeps of a typed text: digits and one point (a comma is one); else,
    // and for an edit that would drop a letter or a sign from a number, `previous` stays.
    static QString filterInput(const QString &previous, const QString &typed);

    // The fields' edits.
    void setMinText(const QString &text);
    void setMaxText(const QString &text);
    void setUnit(YieldUnit value);

    // Whether the values differ from the map's (read as numbers: "5" and "5.0" are one).
    // A field holds text that is no number (a lone "."): nothing can be saved yet.
    bool hasUnreadableNumber() const;
    bool hasChanges() const;

    // The page's Save: back without a change, else save and close on success.
    QCoro::Task<> save();
    // The sheet's "retry" after a failed save: sends the form at once when it holds a change
    // and no save runs.
    void retrySave();
    void back();

signals:
    void closeRequested();

protected:
    void onInit() override;
    void onClose() override;

private:
    struct Values {
        std::optional<double> min;
        std::optional<double> max;
        YieldUnit unit = YieldUnit::kgBr;
        friend bool operator==(const Values &, const Values &) = default;
    };
    Values _values() const;
    void _fillFrom(const TechmapModel &map);
    void _onEdited();
    // The form becomes the autosave that waits; none when it holds nothing to send.
    void _queueAutosave();
    KindSignsEdit _edit() const;
    // The saving state after a reply; a failure shows (a cancelled request does not). True
    // when it saved.
    bool _tookReply(const Result<TechmapModel, TechmapFailure> &saved);
    void _autosaveAnswered(const Result<TechmapModel, TechmapFailure> &saved);
    // The page's save, then the page closes.
    QCoro::Task<> _saveAndClose();
    void _close();

    std::optional<TechmapModel> _ctorTechmap;
    bool _autoSave = false;
    RetryOptions _retryOptions;
    std::shared_ptr<KindSignsSaveState> _state;
    // The sheet's autosave: one save at a time, the form waiting behind it.
    std::shared_ptr<SaveLane<KindSignsEdit, Result<TechmapModel, TechmapFailure>>> _lane;
    quint64 _editRevision = 0;
    quint64 _revisionInFlight = 0;
    bool _filling = false;
    std::unique_ptr<ClockTimer> _savedTimer;
};

/*
 * Keeps one flag for the pop-ups opened through showPopup, so that several refused requests in a
 * row raise a single dialog. The role and the dialog's builder come from two installed callbacks,
 * and showNoAccessForThisRole does nothing until both are set. The flag goes up before the dialog
 * is built and comes down when its layer closes or when opening fails.
 */
#include "common/pop_ups/popup_manager.h"

#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "platform/overlay/overlay_entry.h"

#include <QVBoxLayout>
#include <QWidget>

bool PopupManager::_isPopupShown = false;

namespace {

PopupManager::RoleSource &roleSource()
{
    static PopupManager::RoleSource source;
    return source;
}

PopupManager::NoAccessDialog &noAccessDialog()
{
    static PopupManager::NoAccessDialog builder;
    return builder;
}

} // namespace

void PopupManager::setSelectedRoleSource(RoleSource source)
{
    roleSource() = std::move(source);
}

void PopupManager::setNoAccessDialog(NoAccessDialog builder)
{
    noAccessDialog() = std::move(builder);
}

void PopupManager::showNoAccessForThisRole()
{
    const std::optional<QString> role = roleSource() ? roleSource()() : std::nullopt;
    // An installed source may still return no role; an empty role string counts as one.
    if (!role || !noAccessDialog())
        return;
    const QString roleType = *role;
    showPopup([roleType] { return noAccessDialog()(roleType); });
}

void PopupManager::showPopup(const std::function<QWidget *()> &dialog)
{
    if (_isPopupShown)
        return;
    // Raised before building, so a showPopup call made while the dialog is being built returns at
    // once.
    _isPopupShown = true;
    OverlayEntry *entry = nullptr;
    try {
        entry = showKitDialog([dialog]() -> DialogFrame * {
            QWidget *built = dialog();
            if (auto *frame = qobject_cast<DialogFrame *>(built))
                return frame;
            // Any other view stands in a plain frame's card.
            auto *frame = new DialogFrame({});
            frame->card()->body()->addWidget(built);
            return frame;
        });
    } catch (...) {
        // Without this reset a throwing builder would block later pop-ups for good.
        _isPopupShown = false;
        throw;
    }
    if (!entry) {
        _isPopupShown = false;
        return;
    }
    QObject::connect(entry, &OverlayEntry::closed, [] { _isPopupShown = false; });
}
